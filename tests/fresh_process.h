#pragma once
// Puts every process-wide state of the engine and the game back to a fresh launch, so a test can
// boot the real scenes in-process. The one reset that tests use; the game never calls it.
#include "platform/app/Subsystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/TestReset.h"
#include "shell/GameScenes.h"
#include "shell/GameTable.h"

namespace nv::testing {

inline void freshProcess() {
  installSubsystems();
  // The old scene's teardown still sees the state it ran with, so it goes before the statics.
  Engine::get().resetWorld();
  TestReset::runAll();
  Log::setQuiet(true);
  Screen::setSize(540, 960);
  Screen::setSafeArea({});
  GameTable::RegisterContent();
  registerGameScenes();
  PlatformEvents::setRecording(true);
  PlatformEvents::clear();
}

}  // namespace nv::testing
