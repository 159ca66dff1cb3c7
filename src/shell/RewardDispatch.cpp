/*
 * Finds the handler for a reward code, an override before the game table's own, and passes its
 * answer back.
 */
#include "shell/RewardDispatch.h"

#include <map>

#include "shell/GameTable.h"

namespace RewardDispatch {

namespace {
std::map<std::uint8_t, std::function<bool()>>& overrides() {
  static std::map<std::uint8_t, std::function<bool()>> table;
  return table;
}
}  // namespace

bool Deliver(std::uint8_t code) {
  auto it = overrides().find(code);
  // An override's answer is final: when it returns false, the game's own handler is not tried.
  if (it != overrides().end()) return it->second();
  const GameRow* game = GameTable::ForReward(code);
  return game && game->deliverReward && game->deliverReward();
}

void OverrideForTests(std::uint8_t code, std::function<bool()> handler) {
  if (handler) overrides()[code] = std::move(handler);
  else overrides().erase(code);
}

}  // namespace RewardDispatch
