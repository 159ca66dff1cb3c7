#include "platform/core/Time.h"

#include <chrono>
#include <utility>

namespace nv {

namespace {
std::function<double()>& realClock() {
  static std::function<double()> clock;
  return clock;
}

double steadySeconds() {
  static const auto started = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}
}  // namespace

double Time::realTime() { return realClock() ? realClock()() : steadySeconds(); }

void Time::setRealClock(std::function<double()> clock) { realClock() = std::move(clock); }

}  // namespace nv
