#include "shell/GameTable.h"

#include "content/SharedPictures.h"
#include "games/burgermaker/BurgerMaker.h"
#include "games/burgermaker/BurgerMakerBot.h"
#include "games/burgermaker/BurgerMakerContent.h"
#include "games/burgermaker/BurgerMakerScene.h"
#include "games/feedthefood/FeedTheFoodBot.h"
#include "games/feedthefood/FeedTheFoodContent.h"
#include "games/feedthefood/FeedTheFoodScene.h"
#include "games/feedthefood/TapFoodControl.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/FoodPackerBot.h"
#include "games/foodpacker/FoodPackerContent.h"
#include "games/foodpacker/FoodPackerScene.h"
#include "games/matchingcards/GetCardClick.h"
#include "games/matchingcards/MatchCardController.h"
#include "games/matchingcards/MatchingCardsBot.h"
#include "games/matchingcards/MatchingCardsContent.h"
#include "games/matchingcards/MatchingCardsScene.h"
#include "games/sandwichtower/SandwichTowerBot.h"
#include "games/sandwichtower/SandwichTowerContent.h"
#include "games/sandwichtower/SandwichTowerScene.h"
#include "games/sandwichtower/TowerController.h"
#include "shell/MenuMusic.h"
#include "shell/SceneNames.h"
#include "shell/VoiceLines.h"

namespace {

bool deliverFeedTheFoodReward() {
  TapFoodControl* food = TapFoodControl::main.get();
  if (!food) return false;
  food->GetExtra10SecsSuccess();
  return true;
}

bool deliverFoodPackerReward() {
  FoodPackController* packer = FoodPackController::instance.get();
  if (!packer) return false;
  packer->GetExtra15Secs();
  return true;
}

std::unique_ptr<nv::Bot> makeFeedTheFoodBot(double skill, std::uint32_t seed) {
  return std::make_unique<FeedTheFoodBot>(skill, seed);
}

bool deliverMatchingCardsReward() {
  MatchCardController* cards = MatchCardController::instance.get();
  if (!cards) return false;
  cards->OnVideoSuccess();
  return true;
}

std::unique_ptr<nv::Bot> makeFoodPackerBot(double skill, std::uint32_t seed) {
  return std::make_unique<FoodPackerBot>(skill, seed);
}

std::unique_ptr<nv::Bot> makeMatchingCardsBot(double skill, std::uint32_t seed) {
  return std::make_unique<MatchingCardsBot>(skill, seed);
}

std::unique_ptr<nv::Bot> makeSandwichTowerBot(double skill, std::uint32_t seed) {
  return std::make_unique<SandwichTowerBot>(skill, seed);
}

std::unique_ptr<nv::Bot> makeBurgerMakerBot(double skill, std::uint32_t seed) {
  return std::make_unique<BurgerMakerBot>(skill, seed);
}

void resetMatchingCards() {
  MatchCardController::resetForTests();
  GetCardClick::resetForTests();
}

}  // namespace

namespace GameTable {

const std::vector<GameRow>& Games() {
  static const std::vector<GameRow> rows = {
      {SceneNames::FeedTheFood,
       buildFeedTheFoodScene,
       {"OnFoodFeedClick", "Feed the Food", "button_green", "yum", {-260, 480}},
       TapFoodControl::kRewardCode,
       deliverFeedTheFoodReward,
       TapFoodControl::resetForTests,
       registerFeedTheFoodContent,
       makeFeedTheFoodBot},
      {SceneNames::FoodPacker,
       buildFoodPackerScene,
       {"OnFoodPackerClick", "Food Packer", "button_blue", "package", {260, 480}},
       FoodPackController::kRewardCode,
       deliverFoodPackerReward,
       FoodPackController::resetForTests,
       registerFoodPackerContent,
       makeFoodPackerBot},
      {SceneNames::SandwitchTower,
       buildSandwichTowerScene,
       {"OnSandwitchTowerClick", "Sandwich Tower", "button_orange", "sandwich", {-260, -20}},
       0,
       nullptr,
       TowerController::resetForTests,
       registerSandwichTowerContent,
       makeSandwichTowerBot},
      {SceneNames::MatchingCards,
       buildMatchingCardsScene,
       {"OnMatchingCardsClick", "Matching Cards", "button_purple", "cherries", {260, -20}},
       MatchCardController::kRewardCode,
       deliverMatchingCardsReward,
       resetMatchingCards,
       registerMatchingCardsContent,
       makeMatchingCardsBot},
      {SceneNames::BurgerMake,
       buildBurgerMakerScene,
       {"OnBurgerMakeClick", "Burger Maker", "button_red", "burger", {0, -470}},
       0,
       nullptr,
       BurgerMaker::resetForTests,
       registerBurgerMakerContent,
       makeBurgerMakerBot},
  };
  return rows;
}

const GameRow* Find(const std::string& scene) {
  for (const GameRow& row : Games())
    if (scene == row.scene) return &row;
  return nullptr;
}

const GameRow* ForReward(std::uint8_t code) {
  if (code == 0) return nullptr;
  for (const GameRow& row : Games())
    if (row.rewardCode == code) return &row;
  return nullptr;
}

void RegisterContent() {
  // Painters and recipes never change while the game runs; a second call would only make every
  // picture be painted again.
  static bool done = false;
  if (done) return;
  done = true;
  registerMenuMusic();
  voice::registerLines();
  registerSharedPictures();
  for (const GameRow& row : Games())
    if (row.registerContent) row.registerContent();
}

void ResetForTests() {
  for (const GameRow& row : Games())
    if (row.resetForTests) row.resetForTests();
}

}  // namespace GameTable
