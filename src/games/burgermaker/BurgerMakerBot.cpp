#include "games/burgermaker/BurgerMakerBot.h"

#include <cmath>
#include <string>
#include <vector>

#include "games/burgermaker/BClick2.h"
#include "games/burgermaker/BurgerMaker.h"
#include "games/burgermaker/BurgerMakerGame.h"
#include "games/burgermaker/Items.h"
#include "platform/core/GameObject.h"

namespace {
constexpr double kThinkSeconds = 0.45;  // between presses; longer than a layer's drop
constexpr double kLookSeconds = 0.1;    // when there is nothing to press yet
}  // namespace

BurgerMakerBot::BurgerMakerBot(double skill, std::uint32_t seed)
    : GameBot(skill, seed, {.lookSeconds = kLookSeconds, .thinkSeconds = kThinkSeconds}) {}

void BurgerMakerBot::pick(int wanted, nv::BotHands& hands) {
  // The buttons are told apart by the ingredient they carry, as a child tells them by the picture.
  std::vector<nv::GameObject*> buttons;
  nv::GameObject* right = nullptr;
  if (nv::GameObject* row = nv::botview::find("ingredients"))
    for (int k = 0; k < row->childCount(); ++k) {
      nv::GameObject* button = row->child(k);
      const BClick2* click = button->getComponent<BClick2>();
      if (!click || !nv::botview::visible(button)) continue;
      buttons.push_back(button);
      if (static_cast<int>(click->mitem) == wanted) right = button;
    }
  if (buttons.empty()) {
    look(hands);
    return;
  }
  nv::GameObject* target = right;
  // One wrong press ends a round that can run to a hundred presses, so slips are rare unless the
  // skill is low: a child who plays well (0.8) still finishes some rounds, and at 0 every press is
  // a guess.
  if (!target || dice_.chance(std::pow(1 - skill_, 3))) target = dice_.oneOf(buttons);
  hands.tap(target);
  think(hands);
}

void BurgerMakerBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  const BurgerMaker* game = playing<BurgerMaker>(BurgerMaker::kType, hands, stats);
  if (!game) return;
  stats.reached(BurgerMakerGame::kScene, BurgerMaker::Level());

  nv::GameObject* complete = nv::botview::find("complete");
  nv::GameObject* fail = nv::botview::find("fail");
  if (complete || fail) {
    playAgain(complete ? "complete" : "fail", "OnPlayAgainClick", hands, stats);
    return;
  }

  // A layer dropping, or the tray carrying a burger away: presses would be ignored.
  const nv::GameObject* layer = game->layerWanted();
  const std::string wanted = layer ? layer->name() : std::string();
  if (!game->isrunning || !game->actnxtitem || game->itemcount < 0 || wanted.empty()) {
    look(hands);
    return;
  }
  int item = -1;
  for (int k = 0; k < kItemKinds; ++k)
    if (wanted == std::to_string(k)) item = k;
  pick(item, hands);
}
