#include "games/matchingcards/GetCardClick.h"

#include "games/matchingcards/MatchCardController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Highlight.h"
#include "platform/physics/Collider.h"

int GetCardClick::opencardcount = 0;
nv::Ref<nv::GameObject> GetCardClick::lastopened;

void GetCardClick::resetForTests() {
  opencardcount = 0;
  lastopened = nullptr;
}
const nv::TestReset resetGetCardClick(GetCardClick::resetForTests);

void GetCardClick::update() {
  if (!MatchCardController::isrunning || !isopen) return;
  timer += nv::Time::deltaTime();
  nv::GameObject* card = gameObject();

  // Matched cards stay face up whatever else is opened meanwhile.
  if (card->name() == kMatched) {
    if (nv::GameObject* tick = card->child(kTickChild)) tick->setActive(true);
    isopen = false;
    return;
  }
  // At most two unmatched cards stay open: two later openings close this one. A card of a
  // pending match is spared, or the match would mark a card lying face down.
  if (!partner && opencardcount >= 3 && opencount <= opencardcount - 2) {
    RotateCard(false);
    return;
  }
  // With one switch the child waits for the scan to come round to the other card: the first card
  // of a pair stays open until the second is picked, and then both close as they always do.
  if (nv::Highlight::scanning() && firstOfPair_ && opencount == opencardcount && !partner) timer = 0;
  if (timer >= kCloseAfter) RotateCard(false);
}

void GetCardClick::onPointerDown() {
  if (!MatchCardController::isrunning || gameObject()->name() == kMatched) return;
  // The second card of a pending match already counts as matched.
  if (isInvoking("SetTick")) return;
  RotateCard(!isopen);
  if (MatchCardController* controller = MatchCardController::instance.get()) controller->DecStep();
}

void GetCardClick::RotateCard(bool open) {
  nv::GameObject* card = gameObject();
  if (open) {
    nv::tween::rotateTo(card, nv::tween::Axes{.y = kOpenAngle}, {.time = kTurnTime});
    timer = 0;
    isopen = true;
    opencardcount += 1;
    opencount = opencardcount;
    nv::GameObject* waiting = lastopened.get();
    if (waiting && waiting != card && waiting->name() == card->name()) {
      partner = waiting;
      if (auto* other = waiting->getComponent<GetCardClick>()) other->partner = card;
      invoke("SetTick", kTickDelay, [this] { SetTick(); });
    } else {
      // A second open card with another face: the pair is wrong, and the child hears so softly.
      auto* other = waiting ? waiting->getComponent<GetCardClick>() : nullptr;
      firstOfPair_ = !(other && other->isopen && waiting != card && waiting->name() != kMatched);
      if (MatchCardController::isrunning && !firstOfPair_)
        if (MatchCardController* controller = MatchCardController::instance.get()) controller->WrongPair();
      lastopened = card;
    }
    return;
  }
  if (lastopened == card) lastopened = nullptr;
  nv::tween::rotateTo(card, nv::tween::Axes{.y = kClosedAngle}, {.time = kTurnTime});
  isopen = false;
}

void GetCardClick::SetTick() {
  nv::GameObject* card = gameObject();
  nv::GameObject* first = partner.get();
  GetCardClick* firstCard = first ? first->getComponent<GetCardClick>() : nullptr;
  partner = nullptr;
  if (firstCard) firstCard->partner = nullptr;
  // The first card was closed meanwhile (tapped again, or its time ran out): no match.
  if (!firstCard || !firstCard->isopen || first->name() == kMatched) return;

  card->setName(kMatched);
  first->setName(kMatched);
  // A matched card takes no more presses, so the keys and the switch's scan pass it by.
  for (nv::GameObject* done : {card, first})
    if (auto* box = done->getComponent<nv::BoxCollider>()) box->setEnabled(false);
  MatchCardController* controller = MatchCardController::instance.get();
  if (controller) controller->SetEff(card->position(), first->position());
  // A card opened during the pause keeps waiting for its own partner.
  if (!lastopened || lastopened == first) lastopened = card;
  if (controller) controller->CheckComplete();
}

void GetCardClick::describe(nv::Inspector& out) const {
  out.field("isopen", isopen);
  out.field("timer", timer);
  out.field("opencount", opencount);
  out.field("partner", partner.get());
  out.field("opencardcount", opencardcount);
  out.field("lastopened", lastopened.get());
}
