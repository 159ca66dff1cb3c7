#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/automation/Bot.h"
#include "platform/automation/BotDice.h"
#include "platform/automation/VideoOffer.h"
#include "platform/core/GameObject.h"

namespace nv {

// What every game's bot has: a child's skill, its own dice, the round it plays (one visit of the
// game's controller: play again loads a fresh one) and the result panels that end a round.
class GameBot : public Bot {
 protected:
  // How long the bot waits in frame time: `lookSeconds` when there is nothing to do yet (0: the
  // next frame), `thinkSeconds` after a tap on a panel.
  struct Pace {
    double lookSeconds = 0;
    double thinkSeconds = 0;
  };
  GameBot(double skill, std::uint32_t seed, Pace pace) : skill_(skill), dice_(seed), pace_(pace) {}

  void look(BotHands& hands) const;
  void think(BotHands& hands) const;

  // The game's component on its controller, the object at `path`; null, after a look, while there
  // is none. Another controller than last time begins a round: counted in the stats, its result
  // panels not yet seen, and the bot's own newRound().
  template <class Game>
  const Game* playing(const std::string& path, BotHands& hands, BotStats& stats) {
    GameObject* controller = botview::find(path);
    if (controller) startsRound(controller, stats);
    const Game* game = controller ? controller->getComponent<Game>() : nullptr;
    if (!game) look(hands);
    return game;
  }
  // What the bot knew of the last round is forgotten.
  virtual void newRound() {}
  // A result panel of `kind` ("complete", "fail") shows: counted once a round, then `button` (play
  // again) tapped once it has settled; until then the bot looks again.
  void playAgain(const std::string& kind, const std::string& button, BotHands& hands, BotStats& stats);
  // A video offer shows: answered, then a think after a tap or a look while it cannot be tapped yet.
  void answer(VideoOffer& offer, BotHands& hands, BotStats& stats);

  const double skill_;
  BotDice dice_;

 private:
  Pace pace_;
  std::weak_ptr<GameObject> round_;
  std::set<std::string> panelsSeen_;

  void startsRound(GameObject* controller, BotStats& stats);
};

}  // namespace nv
