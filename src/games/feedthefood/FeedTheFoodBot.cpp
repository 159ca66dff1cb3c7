#include "games/feedthefood/FeedTheFoodBot.h"

#include <string>
#include <vector>

#include "games/feedthefood/ButtonClick.h"
#include "games/feedthefood/FeedTheFoodGame.h"
#include "games/feedthefood/TapFoodControl.h"
#include "platform/core/GameObject.h"

namespace {
constexpr double kThinkSeconds = 0.25;  // after a tap on a panel or a tutorial page
// A child's time from one serve to the next tap: long enough that even one who never errs runs
// out of time now and then, as the time bonus is meant to be won only by the quick.
constexpr double kReactMinSeconds = 0.8;
constexpr double kReactMaxSeconds = 1.6;
constexpr double kLookSeconds = 0.1;  // when there is nothing to do yet
constexpr int kVideoTries = 3;        // a video that will not show, then "No thanks"
constexpr const char* kBasket = "OnItemClick(-1)";

// The kind of a queued item still in play; -1 for anything else.
int kindOf(const nv::GameObject* item) {
  return item && !item->isDestroyed() ? TapFoodControl::KindOf(item) : -1;
}
}  // namespace

FeedTheFoodBot::FeedTheFoodBot(double skill, std::uint32_t seed)
    : GameBot(skill, seed, {.lookSeconds = kLookSeconds, .thinkSeconds = kThinkSeconds}),
      timeup_({.kind = "timeup",
               .video = "playbtn",
               .decline = "nothnksbtn",
               .tries = kVideoTries,
               .oncePerRound = true}) {}

void FeedTheFoodBot::serve(int front, int kinds, nv::BotHands& hands) {
  // The targets on screen: the food buttons this round shows, by their kind, and the basket.
  nv::GameObject* basket = nv::botview::find(kBasket);
  nv::GameObject* right = front >= kinds - 1 ? basket : nullptr;
  std::vector<nv::GameObject*> targets;
  if (basket) targets.push_back(basket);
  if (nv::GameObject* buttons = nv::botview::find("clickerbtns"))
    for (int c = 0; c < buttons->childCount(); ++c) {
      nv::GameObject* button = buttons->child(c);
      const ButtonClick* click = button->getComponent<ButtonClick>();
      // Hidden buttons are shrunk to nothing; one mid-press is at half its size.
      if (!click || button->localScale().x <= 0 || !nv::botview::screen(button)) continue;
      targets.push_back(button);
      if (click->id == front) right = button;
    }
  if (targets.empty()) {
    look(hands);
    return;
  }
  nv::GameObject* target = right && dice_.chance(skill_) ? right : dice_.oneOf(targets);
  hands.tap(target);
  hands.wait(nv::framesFor(dice_.between(kReactMinSeconds, kReactMaxSeconds)));
}

void FeedTheFoodBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  const TapFoodControl* game = playing<TapFoodControl>(TapFoodControl::kType, hands, stats);
  if (!game) return;
  int kinds = game->maxitemindex;
  stats.reached(FeedTheFoodGame::kScene, kinds);

  nv::GameObject* timeup = nv::botview::find("timeup");
  // The panel went away: the video brought time, or the result panel took its place.
  if (timeup_.showing() && !timeup) timeup_.closed(game->gamerunning, stats);
  if (nv::botview::find("complete")) {
    playAgain("complete", "OnPlayAgainClick", hands, stats);
    return;
  }
  if (timeup) {
    answer(timeup_, hands, stats);
    return;
  }
  // The tutorial: one press anywhere per page.
  if (nv::GameObject* help = nv::botview::find("helpref")) {
    if (!hands.tap(help)) look(hands);
    think(hands);
    return;
  }
  // The countdown, a serve under way or the wrong-tap hold: nothing to tap yet.
  int front = kindOf(game->frontItem());
  if (!game->gamerunning || !game->actclick || game->gameholdwithouttimer || front < 0) {
    look(hands);
    return;
  }
  serve(front, kinds, hands);
}
