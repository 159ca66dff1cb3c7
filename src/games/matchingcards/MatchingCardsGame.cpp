/*
 * Gathers what the shell needs to list, open, reward and automate this game into one row.
 */
#include "games/matchingcards/MatchingCardsGame.h"

#include "games/matchingcards/MatchCardController.h"
#include "games/matchingcards/MatchingCardsBot.h"
#include "games/matchingcards/MatchingCardsContent.h"
#include "games/matchingcards/MatchingCardsScene.h"
#include "progress/Controller.h"

// The key's range and fallback agree with PlayableLevel and the default that start reads. A reward
// with this code reaches OnVideoSuccess through the controller's static instance.
GameRow MatchingCardsGame::Row() {
  return {
      .scene = kScene,
      .build = buildMatchingCardsScene,
      .tile = {"OnMatchingCardsClick", "Matching Cards", "button_purple", "cherries"},
      .rewardCode = MatchCardController::kRewardCode,
      .deliverReward = deliverRewardTo<MatchCardController::instance, &MatchCardController::OnVideoSuccess>,
      .keys = {{.key = Controller::kMatchingCardLevel,
                .min = 1,
                .max = MatchCardController::kLastLevel,
                .fallback = 1}},
      .registerContent = registerMatchingCardsContent,
      .prompt = kPrompt,
      .makeBot = makeBotOf<MatchingCardsBot>};
}
