#include "shell/SceneList.h"

#include "shell/GameScenes.h"
#include "shell/SceneNames.h"

void registerScenes() { registerGameScenes(); }

std::string firstScene() { return SceneNames::Boot; }
