#include "platform/core/Subsystems.h"

#include "platform/core/Engine.h"

namespace nv {

void installSubsystems() {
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
}

// The core includes no ad header: the ad SDK answers through its detail step, like its hook.
void stepFrame(double step) {
  if (!detail::fullScreenAdStep(static_cast<float>(step))) Engine::get().frame(step);
}

}  // namespace nv
