#pragma once
#include <cstdint>

#include "platform/automation/GameBot.h"

// Plays Example as a child does: taps the plate, now and then a little slower, and plays again
// from the result panel.
class ExampleBot final : public nv::GameBot {
 public:
  ExampleBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;
};
