#include "shell/SceneList.h"

#include "shell/GameScenes.h"
#include "shell/GameTable.h"
#include "shell/SceneNames.h"

void registerScenes() {
  GameTable::RegisterContent();
  registerGameScenes();
}

std::string firstScene() { return SceneNames::Boot; }
