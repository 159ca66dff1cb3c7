/*
 * Registers the modules' steps with the engine, then gives each frame's time either to a
 * full-screen ad or to the engine. installSubsystems belongs before the first stepFrame, because
 * engine frames reach these modules through the hooks.
 */
#include "platform/app/Subsystems.h"

#include "platform/ads/AdSdk.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/storage/Prefs.h"

namespace nv {

void installSubsystems() {
  // Guards against registering every hook a second time.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine& e = Engine::get();
  e.addHook(Engine::Stage::Input, detail::inputFrameStep);
  e.addHook(Engine::Stage::Early, detail::adsFrameStep);
  e.addHook(Engine::Stage::Physics, detail::physicsFrameStep);
  e.addHook(Engine::Stage::Late, detail::tweenFrameStep);
  e.addHook(Engine::Stage::Late, detail::audioFrameStep);
  e.addHook(Engine::Stage::Late, detail::storageFrameStep);
  // The pause lets go of a held pointer and a pressed button.
  e.addPauseHook([](bool paused) {
    if (paused) Input::endHold();
  });
}

void stepFrame(double step) {
  // A true result means the ad used this step, so the engine's hooks, physics and tweens included,
  // do not run.
  if (!detail::fullScreenAdStep(static_cast<float>(step))) Engine::get().frame(step);
}

}  // namespace nv
