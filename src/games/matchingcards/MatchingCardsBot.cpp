#include "games/matchingcards/MatchingCardsBot.h"

#include <cmath>

#include "games/matchingcards/GetCardClick.h"
#include "games/matchingcards/MatchCardController.h"
#include "games/matchingcards/MatchingCardsGame.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/core/GameObject.h"

namespace {
constexpr double kThinkSeconds = 0.3;  // between taps; a card is past half way by then
constexpr double kLookSeconds = 0.1;   // when there is nothing to do yet
// At each move a remembered face slips away with this chance times (1 - skill).
constexpr double kForgetPerMove = 0.2;
constexpr int kVideoTries = 3;  // then "No thanks"
constexpr int kFaceChild = 0;
constexpr int kTickChild = 1;
constexpr float kFaceShowsPast = 90;  // degrees about y
}  // namespace

MatchingCardsBot::MatchingCardsBot(double skill, std::uint32_t seed)
    : GameBot(skill, seed, {.lookSeconds = kLookSeconds, .thinkSeconds = kThinkSeconds}),
      outOfMoves_({.kind = "fail",
                   .video = "OnWatchVidToGetStepsClick",
                   .decline = "OnNoThanksClick",
                   .tries = kVideoTries}) {}

void MatchingCardsBot::newRound() {
  memory_.clear();
  looked_.clear();
  outOfMoves_.newRound();
}

std::vector<MatchingCardsBot::Card> MatchingCardsBot::seeCards(int level) {
  std::vector<Card> cards;
  // The level's cards: "mlevel/#<level - 1>" as a script names them.
  nv::GameObject* levels = nv::botview::find("mlevel");
  if (!levels || level < 1 || level > levels->childCount()) return cards;
  nv::GameObject* root = levels->child(level - 1);
  if (root->isDestroyed() || !root->activeInHierarchy()) return cards;
  for (int k = 0; k < root->childCount(); ++k) {
    nv::GameObject* object = root->child(k);
    if (!object->activeInHierarchy()) continue;
    Card card;
    card.index = k;
    card.object = object;
    float angle = std::fmod(std::fabs(object->localRotation().y), 360.0f);
    card.faceUp = angle > kFaceShowsPast && angle < 360 - kFaceShowsPast;
    const GetCardClick* state = object->getComponent<GetCardClick>();
    card.open = state && state->isopen;
    card.openedAs = state ? state->opencount : 0;
    bool pending = state && state->partner.get();
    nv::GameObject* tick = object->childCount() > kTickChild ? object->child(kTickChild) : nullptr;
    card.matched = pending || (tick && tick->activeSelf());
    // The face picture shows from the back, which faces the camera once the card is turned.
    if (card.faceUp && object->childCount() > kFaceChild) {
      if (auto* art = object->child(kFaceChild)->getComponent<nv::SpriteRenderer>())
        card.face = art->backSprite;
    }
    cards.push_back(card);
  }

  // What a child takes in: each face once per showing, kept with a chance of the skill.
  for (const Card& card : cards) {
    if (card.matched) {
      memory_.erase(card.index);
      continue;
    }
    if (!card.faceUp) {
      looked_.erase(card.index);
      continue;
    }
    if (looked_.insert(card.index).second && dice_.chance(skill_)) memory_[card.index] = card.face;
  }
  return cards;
}

void MatchingCardsBot::choose(const std::vector<Card>& cards, nv::BotHands& hands) {
  std::vector<const Card*> down, up;
  for (const Card& card : cards) {
    if (card.matched) continue;
    if (card.open) up.push_back(&card);
    else down.push_back(&card);
  }
  if (down.empty()) {
    look(hands);
    return;
  }
  auto remembered = [this](const Card* c) -> const std::string* {
    auto it = memory_.find(c->index);
    return it == memory_.end() ? nullptr : &it->second;
  };

  const Card* target = nullptr;
  // The card opened last waits for its partner: the remembered partner, if any.
  const Card* newest = nullptr;
  for (const Card* c : up)
    if (!newest || c->openedAs > newest->openedAs) newest = c;
  if (newest && newest->faceUp && !newest->face.empty())
    for (const Card* c : down)
      if (const std::string* face = remembered(c); face && *face == newest->face) target = c;
  // Else a pair known by heart: its first card now, the partner on the next move.
  if (!target)
    for (size_t i = 0; i < down.size() && !target; ++i)
      for (size_t j = i + 1; j < down.size() && !target; ++j) {
        const std::string* a = remembered(down[i]);
        const std::string* b = remembered(down[j]);
        if (a && b && *a == *b) target = down[i];
      }
  // Else a card not seen yet, else any.
  if (!target) {
    std::vector<const Card*> unknown;
    for (const Card* c : down)
      if (!remembered(c)) unknown.push_back(c);
    const auto& from = unknown.empty() ? down : unknown;
    target = dice_.oneOf(from);
  }

  if (hands.tap(target->object)) {
    for (auto it = memory_.begin(); it != memory_.end();)
      it = dice_.chance((1 - skill_) * kForgetPerMove) ? memory_.erase(it) : std::next(it);
  }
  think(hands);
}

void MatchingCardsBot::act(nv::BotHands& hands, nv::BotStats& stats) {
  const MatchCardController* game = playing<MatchCardController>("MatchCardController", hands, stats);
  if (!game) return;
  int level = game->level;
  stats.reached(MatchingCardsGame::kScene, level);

  nv::GameObject* complete = nv::botview::find("complete");
  nv::GameObject* fail = nv::botview::find("fail");
  // The panel went away: the video brought moves (or a late match won the level).
  if (outOfMoves_.showing() && !fail) outOfMoves_.closed(game->stepsremain > 0, stats);
  if (complete) {
    playAgain("complete", "OnPlayAgainCLick", hands, stats);
    return;
  }
  if (fail) {
    answer(outOfMoves_, hands, stats);
    return;
  }
  std::vector<Card> cards = seeCards(level);
  // The preview, or a level being marked complete: nothing to tap yet.
  if (!MatchCardController::isrunning) {
    look(hands);
    return;
  }
  choose(cards, hands);
}
