#pragma once
#include <cstdint>
#include <random>

#include "platform/automation/Bot.h"

// Plays Example as a child does: taps the plate, now and then a little slower.
class ExampleBot final : public nv::Bot {
 public:
  ExampleBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  double skill_;
  std::mt19937 random_;
};
