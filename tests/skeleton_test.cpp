// The new-game guide's skeleton (docs/new-game/skeleton/), built in as a game no list shows: what
// the guide tells a new game to write must build, play and be reset like the listed games.
#include <gtest/gtest.h>

#include <string>

#include "fresh_process.h"
#include "game_driver.h"
#include "games/example/ExampleControl.h"
#include "games/example/ExampleGame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/automation/Bot.h"
#include "platform/components/Text.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/Bots.h"
#include "shell/GameTable.h"
#include "shell/SayOnStart.h"
#include "shell/SceneNames.h"

namespace {

// Plays the unlisted game straight from its own row. open() makes a new start, so a test may call
// it again for each table case; pointers got from game() or find() belong to one start and must be
// fetched again after the next.
class NewGameSkeleton : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override { open(); }
  // A fresh process with the row's content and scene, booted (for the ads the round end shows)
  // and in the game.
  void open() {
    // The reset comes first so that it cannot wipe what is registered below; the scene must be
    // added before loadNow() can find it by name.
    nv::testing::freshProcess();
    row_ = ExampleGame::Row();
    GameTable::RegisterContentOf(row_);
    nv::Scenes::add(row_.scene, row_.build);
    nv::Engine::get().loadNow(SceneNames::Boot);
    frames(2);
    nv::Engine::get().loadNow(row_.scene);
    frames(1);
  }
  void TearDown() override { teardown(); }

  // Null when no object of that name exists, as after leaving for the menu, so callers assert on
  // it before reading fields.
  static ExampleControl* game() {
    nv::GameObject* o = nv::GameObject::find(ExampleControl::kType);
    return o ? o->getComponent<ExampleControl>() : nullptr;
  }
  // Runs a tenth of a second, six frames, past the round's length so that the end does not hang on
  // how the last frame rounds.
  static void tapAndRunOut(int taps) {
    for (int k = 1; k <= taps; ++k) press("OnFoodClick");
    seconds(ExampleControl::kRoundSeconds + 0.1);
  }

  GameRow row_;
};

TEST_F(NewGameSkeleton, ARoundCountsItsTapsAndItsResultStoresTheCoinsAndOnlyABetterBest) {
  struct Case {
    const char* name;
    int storedBest, storedCoins, taps;
    int wantBest, wantCoins;
  };
  // The wanted coins are the stored ones plus one a tap: 40 + 2 = 42, 7 + 4 = 11. The wanted best
  // is the larger value: 5 against 2 stays 5, 1 against 4 becomes 4.
  const Case cases[] = {{"a first round", 0, 0, 3, 3, 3},
                        {"a worse round keeps the best", 5, 40, 2, 5, 42},
                        {"a better round raises it", 1, 7, 4, 4, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    // Seeded after the scene has started, so the case holds only if the round end reads the store
    // then and not a copy taken at the start.
    nv::Prefs::setInt(ExampleControl::kBestKey, c.storedBest);
    Controller::Coins(c.storedCoins);
    ASSERT_NE(game(), nullptr);
    for (int k = 1; k <= c.taps; ++k) press("OnFoodClick");
    EXPECT_EQ(game()->taps->text, std::to_string(c.taps));
    EXPECT_FALSE(game()->complete->activeSelf());
    EXPECT_EQ(nv::Prefs::getInt(ExampleControl::kBestKey, 0), c.storedBest) << "stored at the round end";

    // Cleared so that the ad counts below cover this round's end and nothing recorded while
    // booting.
    nv::PlatformEvents::clear();
    seconds(ExampleControl::kRoundSeconds + 0.1);
    ASSERT_TRUE(game()->complete->activeSelf());
    EXPECT_EQ(game()->score->text, std::to_string(c.taps));
    EXPECT_EQ(game()->highscore->text, std::to_string(c.wantBest));
    EXPECT_EQ(game()->coins->text, std::to_string(c.taps * ExampleControl::kCoinsPerTap));
    EXPECT_EQ(nv::Prefs::getInt(ExampleControl::kBestKey, 0), c.wantBest);
    EXPECT_EQ(Controller::Coins(), c.wantCoins);
    // Taps after the clock ran out count for nothing.
    press("OnFoodClick");
    EXPECT_EQ(game()->count, c.taps);
    // The interstitial follows the panel, not with it.
    EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 0);
    // Going 0.05 s past the delay and wanting exactly one also catches an interstitial that is
    // called twice.
    seconds(ExampleControl::kAdDelay + 0.05);
    EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 1);
  }
  // Its stored key keeps the rule its row gives: a best never goes down.
  EXPECT_EQ(StoredKeyRules::CheckWrite(row_.keys, ExampleControl::kBestKey, 3, 4), "");
  // CheckWrite answers an allowed write with an empty string and a refused one with some text: 3
  // to 4 passes, 3 to 2 must not.
  EXPECT_NE(StoredKeyRules::CheckWrite(row_.keys, ExampleControl::kBestKey, 3, 2), "");
}

TEST_F(NewGameSkeleton, TheResultPanelPlaysAgainOrGoesBackToTheListAndHomeLeaves) {
  struct Case {
    const char* button;
    const char* wantScene;
  };
  const Case cases[] = {{"OnPlayAgainClick", ExampleGame::kScene}, {"OnMiniGamesClick", SceneNames::Menu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    open();
    tapAndRunOut(2);
    seconds(1);  // the buttons pop in
    nv::GameObject* button = nv::GameObject::find(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->rectSize().y, 120);
    press(c.button);
    frames(2);
    EXPECT_EQ(nv::Scenes::activeName(), c.wantScene);
    // Play again leads to the scene already active, so the name alone cannot tell a new round from
    // a dead button; the count falling from 2 to 0 and the running clock can.
    if (std::string(c.wantScene) == row_.scene) {
      ASSERT_NE(game(), nullptr);
      EXPECT_EQ(game()->count, 0) << "play again starts a fresh round";
      EXPECT_TRUE(game()->running);
    }
  }

  open();
  nv::GameObject* home = nv::GameObject::find("OnHomeClick");
  ASSERT_NE(home, nullptr);
  EXPECT_GE(home->rectSize().x, 120);
  press("OnHomeClick");
  frames(2);
  EXPECT_EQ(nv::Scenes::activeName(), SceneNames::Menu);
}

TEST_F(NewGameSkeleton, ItsOwnTunePlaysFromTheStartAndItsRowsPromptIsSaid) {
  nv::GameObject* music = nv::GameObject::find("source1");
  ASSERT_NE(music, nullptr);
  auto* source = music->getComponent<nv::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, "music_example");
  EXPECT_TRUE(source->loop);
  frames(30);
  EXPECT_TRUE(source->isPlaying()) << "a registered tune that never plays is a dead piece";

  // The prompt its row declares is registered with its content and spoken by its scene.
  EXPECT_TRUE(nv::AudioClips::exists(row_.prompt.clip)) << row_.prompt.clip;
  nv::GameObject* prompt = nv::GameObject::find("prompt");
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(prompt->getComponent<SayOnStart>(), nullptr);
  EXPECT_EQ(prompt->getComponent<SayOnStart>()->line, row_.prompt.clip);
}

TEST_F(NewGameSkeleton, ItsBotPlaysThroughTheRealInputAndPlaysAgainFromTheResult) {
  auto bot = row_.makeBot(1, 3);
  nv::BotHands hands;
  nv::BotStats stats;
  // The time spent on the result panels comes out of the same three round lengths, so two finished
  // rounds and a third begun are what can be asked for.
  const int threeRounds = static_cast<int>(3 * ExampleControl::kRoundSeconds * 60);
  for (int frame = 0; frame < threeRounds; ++frame) {
    // The bot decides only when its hands have finished the last move; beforeFrame() then has to
    // come ahead of the frame that is to see the input.
    if (!hands.busy()) bot->act(hands, stats);
    hands.beforeFrame();
    frames(1);
  }
  EXPECT_GE(stats.results["complete"], 2) << "each round ends on the result panel";
  EXPECT_GE(stats.rounds, 3) << "and the bot plays again from it";
  EXPECT_GE(hands.moves(), 10);
  EXPECT_GE(stats.levels[ExampleGame::kScene], 10);
  EXPECT_GE(nv::Prefs::getInt(ExampleControl::kBestKey, 0), 10);
}

TEST_F(NewGameSkeleton, ItsStaticsAreResetWithoutAnyListNamingThem) {
  tapAndRunOut(1);
  // Checked first so that the 0 below is known to be a reset and not a value that was never
  // changed.
  ASSERT_EQ(ExampleControl::bestTaps, 1);
  nv::testing::freshProcess();
  EXPECT_EQ(ExampleControl::bestTaps, 0);
}

// new-game.sh: skeleton only, from here (a game made from it is listed)
TEST_F(NewGameSkeleton, ItsRowIsCompleteAndUnlisted) {
  EXPECT_TRUE(nv::hasSprite(row_.tile.sprite)) << row_.tile.sprite;
  EXPECT_TRUE(nv::hasSprite(row_.tile.picture)) << row_.tile.picture;
  EXPECT_EQ(GameTable::Find(row_.scene), nullptr);
  EXPECT_FALSE(Bots::Has(row_.scene));
  for (const StoredKeyRules::Rule& rule : GameTable::KeyRules())
    EXPECT_NE(std::string(rule.key), ExampleControl::kBestKey);
}
// new-game.sh: skeleton only, to here

}  // namespace
