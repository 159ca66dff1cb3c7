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
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "shell/Bots.h"
#include "shell/GameTable.h"
#include "shell/SayOnStart.h"
#include "shell/SceneNames.h"

namespace {

class NewGameSkeleton : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override {
    nv::testing::freshProcess();
    row_ = ExampleGame::Row();
    GameTable::RegisterContentOf(row_);
    nv::Scenes::add(row_.scene, row_.build);
    nv::Engine::get().loadNow(row_.scene);
    frames(1);
  }
  void TearDown() override { teardown(); }

  static ExampleControl* game() {
    nv::GameObject* o = nv::GameObject::find(ExampleControl::kType);
    return o ? o->getComponent<ExampleControl>() : nullptr;
  }

  GameRow row_;
};

TEST_F(NewGameSkeleton, TapsOnThePlateCountShowAndStoreTheBest) {
  ASSERT_NE(game(), nullptr);
  for (int k = 1; k <= 3; ++k) press("OnFoodClick");
  EXPECT_EQ(game()->count, 3);
  EXPECT_EQ(game()->taps->text, "3");
  EXPECT_EQ(ExampleControl::besttaps, 3);
  EXPECT_EQ(nv::Prefs::getInt(ExampleControl::kBestKey, 0), 3);
  // Its stored key keeps the rule its row gives: a best never goes down.
  EXPECT_EQ(StoredKeyRules::CheckWrite(row_.keys, ExampleControl::kBestKey, 3, 4), "");
  EXPECT_NE(StoredKeyRules::CheckWrite(row_.keys, ExampleControl::kBestKey, 3, 2), "");

  nv::GameObject* home = nv::GameObject::find("OnHomeClick");
  ASSERT_NE(home, nullptr);
  EXPECT_GE(home->rectSize().x, 120);
  press("OnHomeClick");
  frames(2);
  EXPECT_EQ(nv::Scenes::activeName(), SceneNames::Menu);
}

TEST_F(NewGameSkeleton, ItsOwnTunePlaysFromTheStartAndItsRowsPromptIsSaid) {
  nv::GameObject* music = nv::GameObject::find("music");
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

TEST_F(NewGameSkeleton, ItsBotPlaysThroughTheRealInput) {
  auto bot = row_.makeBot(1, 3);
  nv::BotHands hands;
  nv::BotStats stats;
  for (int frame = 0; frame < 300; ++frame) {
    if (!hands.busy()) bot->act(hands, stats);
    hands.beforeFrame();
    frames(1);
  }
  EXPECT_GE(game()->count, 10);
  EXPECT_GE(hands.moves(), game()->count);
  EXPECT_GE(stats.levels[ExampleGame::kScene], 10);
}

TEST_F(NewGameSkeleton, ItsStaticsAreResetWithoutAnyListNamingThem) {
  press("OnFoodClick");
  ASSERT_EQ(ExampleControl::besttaps, 1);
  nv::testing::freshProcess();
  EXPECT_EQ(ExampleControl::besttaps, 0);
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
