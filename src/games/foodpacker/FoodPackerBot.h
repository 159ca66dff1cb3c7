#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "platform/automation/Bot.h"

namespace nv {
class GameObject;
}

// Plays Food Packer as a child does, through drags and taps only: drags the offered item to the
// box of its kind, or with a chance of 1 - `skill` to another box, takes the video offer at the
// round's first time-up and plays again from every result panel.
class FoodPackerBot final : public nv::Bot {
 public:
  static constexpr const char* kGame = "FoodPacker";

  FoodPackerBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  double skill_;
  std::mt19937 random_;
  std::weak_ptr<nv::GameObject> round_;  // the controller of the round being played
  bool sawComplete_ = false;
  bool sawTimeup_ = false;
  bool videoAsked_ = false;  // once a round

  bool chance(double p);
  int frames(double seconds) const;
  void newRound(nv::GameObject* controller, nv::BotStats& stats);
  bool pack(nv::GameObject* controller, nv::BotHands& hands);
};
