#pragma once
#include <cstdint>

#include "platform/automation/GameBot.h"
#include "platform/automation/VideoOffer.h"

class FoodPackController;

// Plays Food Packer as a child does, through drags and taps only: drags the offered item to the
// box of its kind, or with a chance of 1 - `skill` to another box, takes the video offer at the
// round's first time-up and plays again from every result panel. In gentle play every other item
// is tapped and then its box tapped, as small hands do.
class FoodPackerBot final : public nv::GameBot {
 public:
  FoodPackerBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  nv::VideoOffer timeup_;
  long long offers_ = 0;  // items taken in gentle play

  void newRound() override { timeup_.newRound(); }

  bool pack(const FoodPackController& game, nv::BotHands& hands);
};
