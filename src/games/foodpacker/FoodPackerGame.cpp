/*
 * Describes the game to the shell as one row of constants and callbacks.
 */
#include "games/foodpacker/FoodPackerGame.h"

#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/FoodPackerBot.h"
#include "games/foodpacker/FoodPackerContent.h"
#include "games/foodpacker/FoodPackerScene.h"
#include "progress/Controller.h"

// The reward is bound to the static instance, not to an object, so the row can be made before a
// controller exists. Reward code and log text reuse the controller's constants to keep one
// definition of each.
GameRow FoodPackerGame::Row() {
  return {.scene = kScene,
          .build = buildFoodPackerScene,
          .tile = {"OnFoodPackerClick", "Food Packer", "button_blue", "package"},
          .rewardCode = FoodPackController::kRewardCode,
          .deliverReward = deliverRewardTo<FoodPackController::instance, &FoodPackController::GetExtra15Secs>,
          .keys = {{.key = Controller::kFoodPackerHelp, .isString = true}},
          .registerContent = registerFoodPackerContent,
          .prompt = kPrompt,
          .makeBot = makeBotOf<FoodPackerBot>,
          .expectedLog = {FoodPackController::kExtraTimeLog}};
}
