/*
 * Keeps the round and result counts for game bots and paces them with waits between actions.
 */
#include "platform/automation/GameBot.h"

namespace nv {

void GameBot::startsRound(GameObject* controller, BotStats& stats) {
  // An expired round_ locks to null, so a new controller counts as a new round even at a reused
  // address.
  if (round_.lock().get() == controller) return;
  round_ = controller->shared_from_this();
  panelsSeen_.clear();
  ++stats.rounds;
  newRound();
}

void GameBot::look(BotHands& hands) const { hands.wait(framesFor(pace_.lookSeconds)); }

void GameBot::think(BotHands& hands) const { hands.wait(framesFor(pace_.thinkSeconds)); }

void GameBot::playAgain(const std::string& kind, const std::string& button, BotHands& hands,
                        BotStats& stats) {
  // insert() succeeds once per kind and round, so retrying the button does not count the panel
  // again.
  if (panelsSeen_.insert(kind).second) ++stats.results[kind];
  if (!hands.tapWhenSettled(botview::find(button))) look(hands);
}

void GameBot::answer(VideoOffer& offer, BotHands& hands, BotStats& stats) {
  if (offer.answer(hands, stats)) think(hands);
  else look(hands);
}

}  // namespace nv
