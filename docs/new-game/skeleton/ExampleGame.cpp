/*
 * Gathers what the shell needs to offer the game into one row; the best-taps key is marked as only
 * rising, which ShowComplete respects by storing the larger value.
 */
#include "games/example/ExampleGame.h"

#include <climits>

#include "games/example/ExampleBot.h"
#include "games/example/ExampleContent.h"
#include "games/example/ExampleControl.h"
#include "games/example/ExampleScene.h"

GameRow ExampleGame::Row() {
  return {.scene = kScene,
          .build = buildExampleScene,
          .tile = {"OnExampleClick", "Example", "button_pink", "cookie"},
          .keys = {{.key = ExampleControl::kBestKey, .max = INT_MAX, .onlyUp = true}},
          .registerContent = registerExampleContent,
          .prompt = kPrompt,
          .makeBot = makeBotOf<ExampleBot>};
}
