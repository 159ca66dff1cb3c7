/*
 * Makes every choice from one seeded generator, so an added or skipped draw shifts the choices
 * after it.
 */
#include "platform/automation/BotDice.h"

namespace nv {

bool BotDice::chance(double p) {
  if (p >= 1) return true;
  if (p <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(engine_) < p;
}

// `count` must be at least 1: the distribution needs an upper end no lower than 0.
int BotDice::pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }

double BotDice::between(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(engine_);
}

float BotDice::normal(float spread) { return std::normal_distribution<float>(0, spread)(engine_); }

int BotDice::roll(int below) {
  return below <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint32_t>(below));
}

}  // namespace nv
