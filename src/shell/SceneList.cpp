/*
 * Fills the scene registry, with the game table's content added first, and names the boot scene as
 * the start.
 */
#include "shell/SceneList.h"

#include "shell/AppIconScene.h"
#include "shell/GameScenes.h"
#include "shell/GameTable.h"
#include "shell/SceneNames.h"

void registerScenes() {
  GameTable::RegisterContent();
  registerGameScenes();
  registerAppIconScene();
}

std::string firstScene() { return SceneNames::Boot; }
