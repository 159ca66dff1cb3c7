/*
 * Turns a game's progress into stars on the bar. Each counted item leads to UpdateStarProgress,
 * which reads progress through the rules, may raise the caller's count by one, lights the slots
 * and sets the fill. A gain also starts a flight on the owner, where tweens grow the star, carry
 * it along FollowCurve to its slot and shrink it. TakeControlPoint has to run while the star still
 * rests at its parking place, because a flight moves it.
 */
#include "widgets/StarProgress.h"

#include <algorithm>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/components/Image.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"
#include "progress/Controller.h"

using nv::GameObject;
using nv::Vec3;
namespace tween = nv::tween;

// The lambdas pick the reading or the writing form of the same Controller function, so both fit
// plain function pointers.
const StarRules StarRules::FeedTheFood = {"starsgained", "starenable", &Controller::GetG1StarProgress,
                                          [] { return Controller::G1Stars(); },
                                          [](int stars) { Controller::G1Stars(stars); }};
const StarRules StarRules::FoodPacker = {"currentgaindstars", "starenableref", &Controller::GetG2StarProgress,
                                         [] { return Controller::G2Stars(); },
                                         [](int stars) { Controller::G2Stars(stars); }};

static_assert(StarProgress::kStars == Controller::kMaxStars, "one threshold per star");

// Star numbers serve directly as child indexes, from 1 to 5. Without a bar, or a parent for it,
// there is no slot and the callers skip it.
GameObject* StarProgress::slot(int index) const {
  if (!starprogressbar) return nullptr;
  GameObject* slots = starprogressbar->gameObject()->parent();
  return slots ? slots->child(index) : nullptr;
}

void StarProgress::UpdateStarProgress(nv::Component& owner, int& gained) {
  // The count is an index into the fill table: never let it leave the table, whatever happened
  // across rounds.
  gained = std::clamp(gained, 0, kStars);
  float progress = rules_->progress();
  if (progress >= 1 && gained < kStars) {
    ++gained;
    // The stored count only ever rises, so a weaker round does not lower an earlier best.
    if (rules_->storedStars() < gained) rules_->storeStars(gained);
    Controller::staritemcount = 0;
    // Read again after the reset, since the old value of 1 or more would fill the bar to the next
    // star: on the first gain 0.15 + 1 * (0.30 - 0.15) = 0.30, the second star's level.
    progress = rules_->progress();
    owner.startRoutine(AnimateStarGain(owner, gained));
  }

  // Lights all the gained slots, not just the newest, so a count carried into a new scene shows at
  // once.
  for (int k = 1; k <= gained; ++k)
    if (GameObject* s = slot(k))
      if (auto* img = s->getComponent<nv::Image>()) img->sprite = litsprite;

  if (!starprogressbar) return;
  // With five stars there is no next level, and starprogressvalue[gained] would read past the
  // table.
  if (gained >= kStars) {
    starprogressbar->fillAmount = starprogressvalue[kStars - 1];
    return;
  }
  // Progress fills the stretch between the last star's level and the next: two stars and half the
  // progress give 0.30 + 0.5 * (0.45 - 0.30) = 0.375.
  float base = gained < 1 ? 0.0f : starprogressvalue[gained - 1];
  starprogressbar->fillAmount = base + progress * (starprogressvalue[gained] - base);
}

void StarProgress::TakeControlPoint() {
  if (animstar) controlpoint = animstar->position();
}

nv::Routine StarProgress::AnimateStarGain(nv::Component& owner, const int& gained) {
  // Without a star or a start point only the flight is dropped; the gain has already been counted.
  if (!animstar || !starinitpos) co_return;

  // Grows while it spins at the start point. The spin is asked for at every flight; a second
  // flight's identical request is dropped, so the first one keeps turning.
  animstar->setActive(true);
  tween::rotateBy(
      animstar, tween::Axes{.z = 1},
      {.time = kSpinSeconds, .ease = nv::Ease::Linear, .loop = tween::Loop::Restart, .isLocal = true});
  // The previous flight shrank x and y to 0, so the full scale is set again before the star grows
  // from nothing to it.
  animstar->setLocalScale({kFlightScale, kFlightScale, kFlightScale});
  animstar->setPosition(starinitpos->position());
  tween::scaleFrom(animstar, tween::Axes{.x = 0, .y = 0}, {.time = 1});
  co_await nv::WaitSeconds{kGrowSeconds};

  // The count is captured by reference and read at every step, so if another star is gained during
  // the flight, the star heads for the newer slot.
  tween::value(
      animstar, 0, 1,
      {.ease = nv::Ease::InSine, .onUpdate = tween::onUpdate(&owner, "FollowCurve", [this, &gained](float t) {
                                   FollowCurve(t, gained);
                                 })});
  co_await nv::WaitSeconds{kTravelSeconds};

  if (source2) source2->playOneShot(starcoll);
  tween::scaleTo(animstar, tween::Axes{.x = 0, .y = 0}, {.time = 1});
  co_await nv::WaitSeconds{kShrinkSeconds};

  // Back at its resting place before it is hidden, ready for the next flight.
  animstar->setPosition(controlpoint);
  animstar->setActive(false);
}

void StarProgress::FollowCurve(float t, int gained) {
  GameObject* target = slot(gained);
  if (!animstar || !starinitpos || !target) return;
  // Not a Bezier curve: these weights are the game's own, and add up to one for every t.
  Vec3 from = starinitpos->position();
  Vec3 to = target->position();
  // World positions, as the points may have different parents. At t = 0 the star is at the start
  // and at t = 1 on the slot; at t = 0.5 the weights are 0.5, 0.25 and 0.25.
  animstar->setPosition(from * (1 - t) + controlpoint * (t * (1 - t)) + to * (t * t));
}

void StarProgress::describe(nv::Inspector& out, int gained) const {
  out.field("starprogressbar", starprogressbar);
  out.field(rules_->litSpriteField, litsprite);
  out.field("starprogressvalue",
            std::vector<float>(std::begin(starprogressvalue), std::end(starprogressvalue)));
  out.field(rules_->gainedField, gained);
  out.field("starinitpos", starinitpos);
  out.field("animstar", animstar);
  out.field("controlpoint", std::vector<float>{controlpoint.x, controlpoint.y, controlpoint.z});
  out.field("source2", source2);
  out.field("starcoll", starcoll);
}
