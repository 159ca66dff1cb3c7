#pragma once
#include <cstdint>
#include <memory>
#include <random>

#include "platform/automation/Bot.h"

namespace nv {
class GameObject;
}

// Plays Feed the Food as a child does, through taps only: it looks at the food at the front of the
// queue and taps its button, or the basket for the last kind; with a chance of 1 - `skill` it taps
// any target instead (at 0 it taps at random). It pages through the tutorial, takes the video offer
// at the first time-up of a round, says no thanks at the next, and plays again from the result.
class FeedTheFoodBot final : public nv::Bot {
 public:
  static constexpr const char* kGame = "FeedTheFood";

  FeedTheFoodBot(double skill, std::uint32_t seed);
  void act(nv::BotHands& hands, nv::BotStats& stats) override;

 private:
  double skill_;
  std::mt19937 random_;
  std::weak_ptr<nv::GameObject> round_;  // the controller of the round being played
  bool sawTimeup_ = false;
  bool sawComplete_ = false;
  bool videoAsked_ = false;  // the video button was tapped at this time-up
  bool videoTaken_ = false;  // this round has had its video
  int videoTries_ = 0;

  bool chance(double p);
  int pick(int below);
  int frames(double seconds) const;
  void newRound(nv::GameObject* controller, nv::BotStats& stats);
  void serve(int front, int kinds, nv::BotHands& hands);
};
