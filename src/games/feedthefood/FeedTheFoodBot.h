#pragma once
#include <cstdint>

#include "platform/automation/GameBot.h"
#include "platform/automation/VideoOffer.h"

// Plays Feed the Food as a child does, through taps only: it looks at the food at the front of the
// queue and taps its button, or the basket for the last kind; with a chance of 1 - `skill` it taps
// any target instead (at 0 it taps at random). It pages through the tutorial, takes the video offer
// at the first time-up of a round, says no thanks at the next, and plays again from the result.
class FeedTheFoodBot final : public nv::GameBot {
 public:
  FeedTheFoodBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  nv::VideoOffer timeup_;

  void newRound() override { timeup_.newRound(); }

  void serve(int front, int kinds, nv::BotHands& hands);
};
