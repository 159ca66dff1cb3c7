/*
 * Describes Burger Maker in one GameRow: its scene and builder, tile, content, prompt and bot. The
 * stored level's range ends at kTopLevel, 33, the same limit that BurgerMaker::NextLevel holds to.
 */
#include "games/burgermaker/BurgerMakerGame.h"

#include "games/burgermaker/BurgerMaker.h"
#include "games/burgermaker/BurgerMakerBot.h"
#include "games/burgermaker/BurgerMakerContent.h"
#include "games/burgermaker/BurgerMakerScene.h"
#include "progress/Controller.h"

GameRow BurgerMakerGame::Row() {
  return {.scene = kScene,
          .build = buildBurgerMakerScene,
          .tile = {"OnBurgerMakeClick", "Burger Maker", "button_red", "burger"},
          .keys = {{.key = Controller::kBurgerLevel, .min = 0, .max = BurgerMaker::kTopLevel}},
          .registerContent = registerBurgerMakerContent,
          .prompt = kPrompt,
          .makeBot = makeBotOf<BurgerMakerBot>};
}
