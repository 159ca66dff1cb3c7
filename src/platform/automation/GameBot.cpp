#include "platform/automation/GameBot.h"

#include "platform/core/GameObject.h"

namespace nv {

bool GameBot::startsRound(GameObject* controller, BotStats& stats) {
  if (round_.lock().get() == controller) return false;
  round_ = controller->shared_from_this();
  panelsSeen_.clear();
  ++stats.rounds;
  return true;
}

bool GameBot::playAgain(const std::string& kind, const std::string& button, BotHands& hands,
                        BotStats& stats) {
  if (panelsSeen_.insert(kind).second) ++stats.results[kind];
  return hands.tapWhenSettled(botview::find(button));
}

}  // namespace nv
