/*
 * Polls the play clock on each update, so lifting the limit is enough to bring the menu back.
 */
#include "shell/TimeToRest.h"

#include "platform/core/Scene.h"
#include "shell/ParentalGate.h"
#include "shell/PlayClock.h"
#include "shell/SceneNames.h"

void TimeToRest::update() {
  if (!PlayClock::TimeIsUp()) nv::Scenes::load(SceneNames::Menu);
}

void TimeToRest::OnGrownUpClick() {
  ParentalGate::Ask([] { PlayClock::Lift(); });
}
