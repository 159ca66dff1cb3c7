#include "games/example/ExampleBot.h"

#include <algorithm>

#include "games/example/ExampleControl.h"
#include "games/example/ExampleGame.h"

namespace {
constexpr int kQuickFrames = 10;  // between taps at full skill
constexpr int kSlowFrames = 40;   // at none
}  // namespace

ExampleBot::ExampleBot(double skill, std::uint32_t seed) : skill_(skill), random_(seed) {}

void ExampleBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  // It looks only at what `dump` shows: the plate button and the controller's fields.
  nv::GameObject* plate = nv::botview::find("OnFoodClick");
  nlohmann::json game = nv::botview::fields(nv::botview::find(ExampleControl::kType), ExampleControl::kType);
  if (!plate || game.is_null()) {
    hands.wait(kSlowFrames);
    return;
  }
  int& best = stats.levels[ExampleGame::kScene];
  best = std::max(best, game.value("count", 0));
  bool slow = std::uniform_real_distribution<double>(0, 1)(random_) >= skill_;
  hands.tap(plate);
  hands.wait(slow ? kSlowFrames : kQuickFrames);
}
