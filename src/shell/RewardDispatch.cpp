#include "shell/RewardDispatch.h"

#include <map>

#include "games/matchingcards/MatchCardController.h"

namespace RewardDispatch {

namespace {
std::map<std::uint8_t, std::function<bool()>>& overrides() {
  static std::map<std::uint8_t, std::function<bool()>> table;
  return table;
}
}  // namespace

bool Deliver(std::uint8_t code) {
  auto it = overrides().find(code);
  if (it != overrides().end()) return it->second();
  // Each game adds its handler here as it lands.
  if (code == MatchCardController::kRewardCode) {
    MatchCardController* cards = MatchCardController::instance.get();
    if (!cards) return false;
    cards->OnVideoSuccess();
    return true;
  }
  return false;
}

void OverrideForTests(std::uint8_t code, std::function<bool()> handler) {
  if (handler)
    overrides()[code] = std::move(handler);
  else
    overrides().erase(code);
}

}  // namespace RewardDispatch
