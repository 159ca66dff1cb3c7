/*
 * Gathers in one row what the shell needs to list, open and play the game: scene builder, tile,
 * content registration, spoken prompt and bot factory.
 */
#include "games/sandwichtower/SandwichTowerGame.h"

#include "games/sandwichtower/SandwichTowerBot.h"
#include "games/sandwichtower/SandwichTowerContent.h"
#include "games/sandwichtower/SandwichTowerScene.h"

GameRow SandwichTowerGame::Row() {
  return {.scene = kScene,
          .build = buildSandwichTowerScene,
          .tile = {"OnSandwitchTowerClick", "Sandwich Tower", "button_orange", "sandwich"},
          .registerContent = registerSandwichTowerContent,
          .prompt = kPrompt,
          .makeBot = makeBotOf<SandwichTowerBot>};
}
