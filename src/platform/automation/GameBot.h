#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/automation/Bot.h"
#include "platform/automation/BotDice.h"

namespace nv {

class GameObject;

// What every game's bot has: a child's skill, its own dice, the round it plays (one visit of the
// game's controller: play again loads a fresh one) and the result panels that end a round.
class GameBot : public Bot {
 protected:
  GameBot(double skill, std::uint32_t seed) : skill_(skill), dice_(seed) {}

  // True when `controller` is not the one of the round being played: a new round begins, counted
  // in the stats, its result panels not yet seen.
  bool startsRound(GameObject* controller, BotStats& stats);
  // A result panel of `kind` ("complete", "fail") shows: counted once a round, then `button` (play
  // again) tapped once it has settled. False while it cannot be tapped yet.
  bool playAgain(const std::string& kind, const std::string& button, BotHands& hands, BotStats& stats);

  const double skill_;
  BotDice dice_;

 private:
  std::weak_ptr<GameObject> round_;
  std::set<std::string> panelsSeen_;
};

}  // namespace nv
