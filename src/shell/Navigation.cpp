#include "shell/Navigation.h"

#include <string>

#include "platform/core/Scene.h"
#include "shell/Loader.h"
#include "shell/SceneNames.h"

namespace Navigation {

void LeaveGame() { nv::Scenes::load(SceneNames::Menu); }

void Replay() {
  // A copy: the load replaces the active scene's name.
  std::string scene = nv::Scenes::activeName();
  nv::Scenes::load(scene);
}

void BackToList() {
  Loader::directmini = true;
  nv::Scenes::load(SceneNames::Menu);
}

}  // namespace Navigation
