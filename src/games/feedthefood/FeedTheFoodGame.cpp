/*
 * Ties the game's scene builder, reward, stored key, content and bot together in one record, so
 * the shell can run it without knowing its classes.
 */
#include "games/feedthefood/FeedTheFoodGame.h"

#include "games/feedthefood/FeedTheFoodBot.h"
#include "games/feedthefood/FeedTheFoodContent.h"
#include "games/feedthefood/FeedTheFoodScene.h"
#include "games/feedthefood/TapFoodControl.h"
#include "progress/Controller.h"

// Initialisers must follow GameRow's declaration order, as C++ demands. The reward names
// TapFoodControl::main as a template argument, so no game has to exist when the row is made.
GameRow FeedTheFoodGame::Row() {
  return {.scene = kScene,
          .build = buildFeedTheFoodScene,
          .tile = {"OnFoodFeedClick", "Feed the Food", "button_green", "yum"},
          .rewardCode = TapFoodControl::kRewardCode,
          .deliverReward = deliverRewardTo<TapFoodControl::main, &TapFoodControl::GetExtra10SecsSuccess>,
          .keys = {{.key = Controller::kItemHelpCount,
                    .min = TapFoodControl::kMinKinds,
                    .max = TapFoodControl::kMaxKinds,
                    .fallback = Controller::kDefaultItemHelpCount,
                    .onlyUp = true}},
          .registerContent = registerFeedTheFoodContent,
          .prompt = kPrompt,
          .makeBot = makeBotOf<FeedTheFoodBot>};
}
