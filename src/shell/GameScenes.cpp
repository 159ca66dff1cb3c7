/*
 * Fills the scene registry by name: four fixed shell scenes, then one for each row of the game
 * table, so a new row needs no change here.
 */
#include "shell/GameScenes.h"

#include "platform/core/Scene.h"
#include "shell/BootScene.h"
#include "shell/GameTable.h"
#include "shell/ParentsCornerScene.h"
#include "shell/SceneNames.h"

void registerGameScenes() {
  nv::Scenes::add(SceneNames::Boot, buildBootScene);
  nv::Scenes::add(SceneNames::Menu, buildMenuScene);
  nv::Scenes::add(SceneNames::ParentsCorner, buildParentsCornerScene);
  nv::Scenes::add(SceneNames::TimeToRest, buildTimeToRestScene);
  for (const GameRow& row : GameTable::Games()) nv::Scenes::add(row.scene, row.build);
}
