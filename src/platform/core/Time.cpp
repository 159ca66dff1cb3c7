/*
 * Reads real and calendar time, each from a replaceable clock function or, when none is set, from
 * the system. The day number is derived from calendar time, so replacing that clock moves the day
 * too.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

namespace nv {

namespace {
std::function<double()>& realClock() {
  static std::function<double()> clock;
  return clock;
}

double steadySeconds() {
  // Counting starts at the first call, so the readings begin near 0.
  static const auto started = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}
}  // namespace

double Time::realTime() { return realClock() ? realClock()() : steadySeconds(); }

void Time::setRealClock(std::function<double()> clock) { realClock() = std::move(clock); }

namespace {
std::function<double()>& calendarClock() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace

double Time::calendarTime() {
  if (calendarClock()) return calendarClock()();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
}

// Floor, not truncation: one second before 1970 gives day -1, not 0.
long long Time::calendarDay() { return static_cast<long long>(std::floor(calendarTime() / 86400.0)); }

std::string Time::dayName(long long day) {
  // Days since 1970 to a date of the proleptic Gregorian calendar, in whole-number steps.
  long long z = day + 719468;
  // Years here start on 1 March, which puts the leap day last, and an era is 400 years of 146097
  // days. Day 0 gives era 4, yoe 369, doy 306 and mp 10, hence 1970-01-01.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  long long m = mp < 10 ? mp + 3 : mp - 9;
  long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char out[80];
  std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld", y, m, d);
  return out;
}

void Time::setCalendarClock(std::function<double()> clock) { calendarClock() = std::move(clock); }

}  // namespace nv
