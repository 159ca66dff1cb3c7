#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "platform/automation/Bot.h"

namespace nv {
class GameObject;
}

// Plays Burger Maker as a child does, through taps only: reads the layer the order wants next and
// presses its ingredient button, or with a chance of (1 - `skill`)³ presses any button at random
// (at 1 it never slips, at 0 it only guesses), and plays again from every result panel.
class BurgerMakerBot final : public nv::Bot {
 public:
  static constexpr const char* kGame = "BurgerMake";

  BurgerMakerBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  double skill_;
  std::mt19937 random_;
  std::weak_ptr<nv::GameObject> round_;  // the controller of the visit being played
  bool sawComplete_ = false;
  bool sawFail_ = false;

  bool chance(double p);
  int frames(double seconds) const;
  void pick(int wanted, nv::BotHands& hands);
};
