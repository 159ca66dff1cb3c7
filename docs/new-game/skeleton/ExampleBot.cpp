#include "games/example/ExampleBot.h"

#include "games/example/ExampleControl.h"
#include "games/example/ExampleGame.h"

namespace {
constexpr double kThinkSeconds = 1.0 / 6;  // between taps at full skill
constexpr double kLookSeconds = 2.0 / 3;   // when there is nothing to tap yet, and after a slow tap
}  // namespace

ExampleBot::ExampleBot(double skill, std::uint32_t seed)
    : GameBot(skill, seed, {.lookSeconds = kLookSeconds, .thinkSeconds = kThinkSeconds}) {}

void ExampleBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  // It looks only at what `dump` shows: the controller, the plate button and the result panel.
  const ExampleControl* game = playing<ExampleControl>(ExampleControl::kType, hands, stats);
  if (!game) return;
  stats.reached(ExampleGame::kScene, game->count);
  if (nv::botview::find("complete")) {
    playAgain("complete", "OnPlayAgainClick", hands, stats);
    return;
  }
  nv::GameObject* plate = nv::botview::find("OnFoodClick");
  if (!plate || !game->running) {
    look(hands);
    return;
  }
  hands.tap(plate);
  if (dice_.chance(skill_)) think(hands);
  else look(hands);
}
