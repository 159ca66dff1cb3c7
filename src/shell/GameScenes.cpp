#include "shell/GameScenes.h"

#include "games/matchingcards/MatchingCardsScene.h"
#include "games/sandwichtower/SandwichTowerScene.h"
#include "platform/core/Scene.h"
#include "shell/BootScene.h"
#include "shell/SceneNames.h"

void registerGameScenes() {
  nv::Scenes::add(SceneNames::Boot, buildBootScene);
  nv::Scenes::add(SceneNames::Menu, buildMenuScene);
  nv::Scenes::add(SceneNames::FeedTheFood, [] { buildComingSoonScene("Feed the Food", "yum"); });
  nv::Scenes::add(SceneNames::FoodPacker, [] { buildComingSoonScene("Food Packer", "package"); });
  nv::Scenes::add(SceneNames::SandwitchTower, buildSandwichTowerScene);
  nv::Scenes::add(SceneNames::MatchingCards, buildMatchingCardsScene);
  nv::Scenes::add(SceneNames::BurgerMake, [] { buildComingSoonScene("Burger Maker", "burger"); });
}
