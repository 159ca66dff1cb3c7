#pragma once
// Puts every process-wide state of the engine and the game back to a fresh launch, so a test can
// boot the real scenes in-process. The one reset that tests use; the game never calls it.
#include "platform/ads/AdSdk.h"
#include "platform/android/desktop/DesktopBridge.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/core/Subsystems.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/storage/Config.h"
#include "platform/storage/Prefs.h"
#include "platform/text/Translation.h"
#include "progress/Controller.h"
#include "shell/AdsManager.h"
#include "shell/GameScenes.h"
#include "shell/GameTable.h"
#include "shell/Loader.h"
#include "shell/ParentalGate.h"

namespace nv::testing {

inline void freshProcess() {
  installSubsystems();
  Engine::get().resetWorld();
  tween::detail::clearAll();
  Input::clear();
  AdSdk::reset();
  DesktopBridge::get().reset();
  Prefs::install(nullptr);
  Config::clear();
  Translation::resetForTests();
  AudioListener::setVolume(1);
  Log::setQuiet(true);
  Screen::setSize(540, 960);
  Controller::staritemcount = 0;
  AdsManager::resetForTests();
  ParentalGate::resetForTests();
  Loader::directmini = false;
  GameTable::ResetForTests();
  GameTable::RegisterContent();
  registerGameScenes();
  PlatformEvents::setRecording(true);
  PlatformEvents::clear();
}

}  // namespace nv::testing
