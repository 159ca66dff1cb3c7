#include "games/foodpacker/FoodPackerBot.h"

#include <string>
#include <vector>

#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/ObjectDragger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

namespace {
// After a drag, before looking again: a child's pace. Much quicker play earns the 5 s bonus
// faster than the clock runs and a round never ends.
constexpr double kThinkSeconds = 1.2;
constexpr double kLookSeconds = 0.1;  // when there is nothing to do yet
constexpr int kDragMoves = 20;
}  // namespace

FoodPackerBot::FoodPackerBot(double skill, std::uint32_t seed)
    : GameBot(skill, seed, {.lookSeconds = kLookSeconds, .thinkSeconds = kThinkSeconds}),
      // One video a round; the time-up panel is not a result of its own.
      timeup_({.kind = "",
               .video = "AddExtraTimeClick",
               .decline = "OnContinueClick",
               .tries = 1,
               .oncePerRound = true}) {}

// Drags the item in view, once it has grown, to a box: its own kind's, or by mistake another.
bool FoodPackerBot::pack(const FoodPackController& game, nv::BotHands& hands) {
  nv::GameObject* controller = game.gameObject();
  nv::GameObject* offered = nullptr;
  item kind = item::burger;
  for (int c = 0; c < controller->childCount() && !offered; ++c) {
    nv::GameObject* food = controller->child(c);
    const ObjectDragger* dragger = food->getComponent<ObjectDragger>();
    if (!dragger || !nv::botview::visible(food) || nv::tween::count(food) > 0) continue;
    if (food->localScale().x <= 0) continue;
    offered = food;
    kind = dragger->currentitem;
  }
  if (!offered) return false;
  const bool lifted = offered->getComponent<ObjectDragger>()->lifted();
  if (game.Gentle() && !lifted && offers_++ % 2 == 1) {
    if (auto at = nv::botview::screen(offered)) {
      hands.tap(*at);
      return true;
    }
  }

  std::vector<nv::GameObject*> right, wrong;
  nv::GameObject* packs = nv::botview::find("packs");
  for (int c = 0; packs && c < packs->childCount(); ++c) {
    nv::GameObject* box = packs->child(c);
    const CoverPack* pack = box->getComponent<CoverPack>();
    if (!pack || !nv::botview::screen(box)) continue;
    (pack->packitem == kind ? right : wrong).push_back(box);
  }
  bool err = dice_.chance(1 - skill_) && !wrong.empty();
  const auto& from = err || right.empty() ? wrong : right;
  if (from.empty()) return false;
  nv::GameObject* target = dice_.oneOf(from);
  auto start = nv::botview::screen(offered);
  auto end = nv::botview::screen(target);
  if (!start || !end) return false;
  if (lifted) hands.tap(*end);
  else hands.drag(*start, *end, kDragMoves);
  return true;
}

void FoodPackerBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  const FoodPackController* game = playing<FoodPackController>(FoodPackController::kType, hands, stats);
  if (!game) return;

  if (nv::GameObject* help = nv::botview::find("helpref")) {
    hands.tap(help);
    think(hands);
    return;
  }
  nv::GameObject* timeup = nv::botview::find("timeup");
  // The panel went away with the clock running again: the video paid out.
  if (timeup_.showing() && !timeup && FoodPackController::_gamestart) timeup_.closed(true, stats);
  if (nv::botview::find("complete")) {
    playAgain("complete", "OnPlayAgainClick", hands, stats);
    return;
  }
  if (timeup) {
    answer(timeup_, hands, stats);
    return;
  }
  if (FoodPackController::_gamestart && pack(*game, hands)) {
    think(hands);
    return;
  }
  look(hands);
}
