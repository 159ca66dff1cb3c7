#include "shell/SceneList.h"

#include "platform/Scene.h"
#include "platform/headless/TestScene.h"

void registerScenes() { nv::Scenes::add(nv::kTestSceneName, nv::buildTestScene); }

std::string firstScene() { return nv::kTestSceneName; }
