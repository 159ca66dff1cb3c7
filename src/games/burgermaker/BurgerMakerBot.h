#pragma once
#include <cstdint>

#include "platform/automation/GameBot.h"

// Plays Burger Maker as a child does, through taps only: reads the layer the order wants next and
// presses its ingredient button, or with a chance of (1 - `skill`)³ presses any button at random
// (at 1 it never slips, at 0 it only guesses), and plays again from every result panel.
class BurgerMakerBot final : public nv::GameBot {
 public:
  BurgerMakerBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  void pick(int wanted, nv::BotHands& hands);
};
