/*
 * Runs a timed round: update takes each frame's time off the clock, taps raise the count, and at
 * zero ShowComplete pays the coins, settles both bests and opens the result panel. The running
 * flag ties them together: once it is cleared, later taps and frames change nothing, so update
 * ends a round only once.
 */
#include "games/example/ExampleControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/math/Format.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"

int ExampleControl::bestTaps = 0;

// A static outlives the scene, so one test's best would otherwise reach the next.
const nv::TestReset resetExampleControl([] { ExampleControl::bestTaps = 0; });

void ExampleControl::start() { playMusic(music); }

void ExampleControl::update() {
  if (!running) return;
  timeLeft = std::max(0.0f, timeLeft - nv::Time::deltaTime());
  // Rounded up, so 9.2 seconds left shows 10 and 0 appears only when the round is over.
  if (clock) clock->text = nv::formatInt(static_cast<long long>(std::ceil(timeLeft)));
  if (timeLeft <= 0) ShowComplete();
}

void ExampleControl::OnFoodClick() {
  if (!running) return;
  ++count;
  if (taps) taps->text = std::to_string(count);
}

void ExampleControl::ShowComplete() {
  // ShowComplete doesn't test this flag itself; its callers must.
  running = false;
  if (source1) source1->stop();
  int gained = nv::addSaturated(0, static_cast<long long>(count) * kCoinsPerTap);
  Controller::Coins(nv::addSaturated(Controller::Coins(), gained));
  bestTaps = std::max(bestTaps, count);
  // The stored best only goes up, as its row's rule says.
  int best = std::max(nv::Prefs::getInt(kBestKey, 0), count);
  nv::Prefs::setInt(kBestKey, best);
  if (score) score->text = nv::formatInt(count);
  if (highscore) highscore->text = nv::formatInt(best);
  if (coins) coins->text = nv::formatInt(gained);
  if (complete) complete->setActive(true);
  RoundEnd::popIn(complete, {});
  adAfter(kAdDelay);
}

void ExampleControl::describe(nv::Inspector& out) const {
  out.field("count", count);
  out.field("bestTaps", bestTaps);
  out.field("timeLeft", timeLeft);
  out.field("running", running);
  out.field("complete", complete);
  out.field("source1", source1);
  out.field("music", music);
}
