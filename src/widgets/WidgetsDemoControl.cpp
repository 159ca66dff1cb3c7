/*
 * Plays the part of a timed game by counting frames: it raises the shared item count, passes its
 * own star count to the bar, and asks for praise on a slower beat. The rules read and store stars
 * in a static here instead of in the Controller.
 */
#include "widgets/WidgetsDemoControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "progress/Controller.h"
#include "widgets/AnimProp.h"

int WidgetsDemoControl::storedstars = 0;

const StarRules WidgetsDemoControl::Rules = {
    "currentgaindstars", "starenableref",
    [] {
      // Both sides are cast because integer division would give 0 until the threshold is reached.
      return static_cast<float>(Controller::staritemcount) /
             static_cast<float>(Controller::StarThreshold(storedstars));
    },
    [] { return storedstars; }, [](int count) { storedstars = count; }};

void WidgetsDemoControl::start() {
  // The counter is shared through Controller, so items left from before are cleared ahead of the
  // first reading.
  Controller::staritemcount = 0;
  stars.UpdateStarProgress(*this, currentgaindstars);
  stars.TakeControlPoint();
}

void WidgetsDemoControl::update() {
  ++frames_;
  if (frames_ % kFramesPerItem == 0) {
    ++Controller::staritemcount;
    stars.UpdateStarProgress(*this, currentgaindstars);
  }
  if (frames_ % kFramesPerPraise == 0 && apprtexts) apprtexts->Activate();
}

void WidgetsDemoControl::describe(nv::Inspector& out) const {
  stars.describe(out, currentgaindstars);
  out.field("staritemcount", Controller::staritemcount);
  out.field("storedstars", storedstars);
  out.field("apprtexts", apprtexts);
}
