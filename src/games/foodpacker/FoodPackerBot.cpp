#include "games/foodpacker/FoodPackerBot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/ObjectDragger.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

namespace {
// After a drag, before looking again: a child's pace. Much quicker play earns the 5 s bonus
// faster than the clock runs and a round never ends.
constexpr double kThinkSeconds = 1.2;
constexpr double kLookSeconds = 0.1;  // when there is nothing to do yet
constexpr int kDragMoves = 20;
}  // namespace

FoodPackerBot::FoodPackerBot(double skill, std::uint32_t seed) : skill_(skill), random_(seed) {}

bool FoodPackerBot::chance(double p) {
  if (p >= 1) return true;
  if (p <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

int FoodPackerBot::frames(double seconds) const {
  float step = nv::Engine::get().deltaTime();
  return std::max(1, static_cast<int>(std::lround(seconds / (step > 0 ? step : 1.0 / 60))));
}

void FoodPackerBot::newRound(nv::GameObject* controller, nv::BotStats& stats) {
  round_ = controller->shared_from_this();
  sawComplete_ = sawTimeup_ = videoAsked_ = false;
  ++stats.rounds;
}

// Drags the item in view, once it has grown, to a box: its own kind's, or by mistake another.
bool FoodPackerBot::pack(nv::GameObject* controller, nv::BotHands& hands) {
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

  std::vector<nv::GameObject*> right, wrong;
  nv::GameObject* packs = nv::botview::find("packs");
  for (int c = 0; packs && c < packs->childCount(); ++c) {
    nv::GameObject* box = packs->child(c);
    const CoverPack* pack = box->getComponent<CoverPack>();
    if (!pack || !nv::botview::screen(box)) continue;
    (pack->packitem == kind ? right : wrong).push_back(box);
  }
  bool err = chance(1 - skill_) && !wrong.empty();
  const auto& from = err || right.empty() ? wrong : right;
  if (from.empty()) return false;
  nv::GameObject* target = from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random_)];
  auto start = nv::botview::screen(offered);
  auto end = nv::botview::screen(target);
  if (!start || !end) return false;
  hands.drag(*start, *end, kDragMoves);
  return true;
}

void FoodPackerBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  nv::GameObject* controller = nv::botview::find(FoodPackController::kType);
  if (!controller) {
    hands.wait(frames(kLookSeconds));
    return;
  }
  if (round_.lock().get() != controller) newRound(controller, stats);

  if (nv::GameObject* help = nv::botview::find("helpref")) {
    hands.tap(help);
    hands.wait(frames(kThinkSeconds));
    return;
  }
  nv::GameObject* timeup = nv::botview::find("timeup");
  if (sawTimeup_ && !timeup && FoodPackController::_gamestart) {
    // The panel went away with the clock running again: the video paid out.
    if (videoAsked_) ++stats.videos;
    sawTimeup_ = false;
  }
  if (nv::botview::find("complete")) {
    if (!sawComplete_) ++stats.results["complete"];
    sawComplete_ = true;
    if (!hands.tapWhenSettled(nv::botview::find("OnPlayAgainClick"))) hands.wait(frames(kLookSeconds));
    return;
  }
  if (timeup) {
    sawTimeup_ = true;
    bool tapped = false;
    if (!videoAsked_) {
      tapped = hands.tapWhenSettled(nv::botview::find("AddExtraTimeClick"));
      videoAsked_ = tapped;
    } else {
      tapped = hands.tapWhenSettled(nv::botview::find("OnContinueClick"));
    }
    hands.wait(frames(tapped ? kThinkSeconds : kLookSeconds));
    return;
  }
  if (FoodPackController::_gamestart && pack(controller, hands)) {
    hands.wait(frames(kThinkSeconds));
    return;
  }
  hands.wait(frames(kLookSeconds));
}
