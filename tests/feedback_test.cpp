// What a child hears: a sound for every outcome of every game, and the spoken prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "game_driver.h"
#include "games/burgermaker/BurgerMaker.h"
#include "games/feedthefood/TapFoodControl.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/matchingcards/GetCardClick.h"
#include "games/matchingcards/MatchCardController.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Config.h"
#include "shell/GameTable.h"
#include "shell/ParentalGate.h"
#include "shell/SceneNames.h"
#include "shell/VoiceLines.h"

namespace {

using nv::Engine;
using nv::GameObject;

// Turns what the platform would play into a list a test can search. Sounds are recorded as events;
// a test opens a scene, acts, lets time pass and reads the events back as clip and source.
class Feedback : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override {
    nv::testing::freshProcess();
    nv::PlatformEvents::setRecording(true);
    nv::PlatformEvents::clear();
  }
  void TearDown() override {
    // Torn down before the events are cleared, so sounds made during teardown do not reach the
    // next test.
    teardown();
    nv::PlatformEvents::clear();
    nv::PlatformEvents::setRecording(false);
  }

  static void open(const std::string& scene) {
    // The load wakes the scene outside a frame; the one frame after it lets the components start
    // before a test touches them.
    Engine::get().loadNow(scene);
    frames(1);
  }

  // "clip@source" of every sound since the last call.
  static std::vector<std::string> sounds() {
    // Taking the events also empties the record, so a call whose result is ignored serves to
    // forget what was heard so far.
    std::vector<std::string> out;
    for (const nlohmann::json& e : nv::PlatformEvents::take())
      if (e["type"] == "sound")
        out.push_back(e["clip"].get<std::string>() + "@" + e["source"].get<std::string>());
    return out;
  }
  static bool has(const std::vector<std::string>& heard, const std::string& sound) {
    return std::find(heard.begin(), heard.end(), sound) != heard.end();
  }
  static std::string joined(const std::vector<std::string>& heard) {
    std::string s;
    for (const std::string& h : heard) s += h + " ";
    return s;
  }
};

// Two open cards of different faces in Matching Cards.
void openTwoDifferentCards() {
  MatchCardController* game = MatchCardController::instance.get();
  // Levels count from 1 and the list from 0, so level 1 is entry 0.
  GameObject* root = game->mlevel[static_cast<size_t>(game->level - 1)];
  GameObject* first = root->child(0);
  // Compares names with the first card, since cards with the same face share one. With names 3, 3,
  // 5 it opens the first and the third card.
  for (int k = 1; k < root->childCount(); ++k) {
    if (root->child(k)->name() == first->name()) continue;
    first->getComponent<GetCardClick>()->RotateCard(true);
    root->child(k)->getComponent<GetCardClick>()->RotateCard(true);
    return;
  }
}

// An ingredient the current burger order does not use.
int notInOrder() {
  BurgerMaker* game = BurgerMaker::instance.get();
  // Tries 0, 1, 2 and so on until a number is not the name of any child of the order. For an order
  // made of 0, 1 and 3 it gives 2. The order is finite, so the search ends.
  for (int item = 0;; ++item) {
    bool used = false;
    for (int i = 0; i < game->itemrefsel->childCount(); ++i)
      used = used || game->itemrefsel->child(i)->name() == std::to_string(item);
    if (!used) return item;
  }
}

// Looks the controller up on each call, so no pointer is carried over from a scene that has since
// been replaced. The FeedTheFood scene must be open, as taking the front of an empty list is
// undefined.
TapFoodControl* feedTheFood() { return Engine::get().findAll<TapFoodControl>().front(); }

TEST_F(Feedback, EveryOutcomeOfEveryGameIsHeardAndEveryResultPanelSpeaks) {
  struct Case {
    const char* scene;
    const char* outcome;
    double settle;  // seconds of play before the outcome
    std::function<void()> act;
    double after;  // seconds the outcome takes to be heard in full
    std::vector<std::string> heard;
    // Empty unless a case names sounds that would be wrong, as the result panels do to tell praise
    // from the gentle ending.
    std::vector<std::string> notHeard = {};
  };
  const std::string wellDone = std::string(voice::kWellDone);
  const std::string niceTry = std::string(voice::kNiceTry);
  // A round that gained nothing is not praised.
  const std::vector<std::string> praise = {"complete@complete", wellDone + "@complete"};
  const std::vector<std::string> gentle = {"gentle@complete", niceTry + "@complete"};
  const Case cases[] = {
      {"MatchingCards",
       "wrong pair",
       MatchCardController::kPreviewSeconds,
       openTwoDifferentCards,
       0.1,
       {"wrong@source2"}},
      {"MatchingCards",
       "out of moves",
       MatchCardController::kPreviewSeconds,
       [] {
         // With one move left, the next one taken is the last, which brings up the out-of-moves
         // ending without playing the level.
         MatchCardController::instance->stepsremain = 1;
         MatchCardController::instance->DecStep();
       },
       2,
       {"timeup@fail", std::string(voice::kGoodTry) + "@fail"}},
      {"MatchingCards",
       "level complete",
       MatchCardController::kPreviewSeconds,
       [] { MatchCardController::instance->LevelComplete(); },
       1,
       {"complete@complete", wellDone + "@complete"}},
      {"FeedTheFood", "wrong tap", 0, [] { feedTheFood()->WrongClick(); }, 0.1, {"wrong@source3"}},
      {"FeedTheFood",
       "time runs out",
       0,
       [] {
         feedTheFood()->gamerunning = true;
         // Less than one 1/60 s frame, so the time runs out as soon as play goes on.
         feedTheFood()->timercount = 0.01f;
       },
       1,
       {"timeup@source2", std::string(voice::kTimesUp) + "@timeup"}},
      {"FeedTheFood", "result with nothing served", 0, [] { feedTheFood()->Continue(); }, 1, gentle, praise},
      {"FeedTheFood", "result with coins", 0,
       [] {
         // Any coins at all should choose the praise panel; the case above it reaches the same
         // panel with none.
         feedTheFood()->coinscollected = 3;
         feedTheFood()->Continue();
       },
       1, praise, gentle},
      {"FoodPacker",
       "wrong pack",
       0,
       [] {
         FoodPackController::instance->PackedItem(false, {0, 0, 0}, 0);
       },
       0.1,
       {"wrong@source3"}},
      {"FoodPacker",
       "time runs out",
       0,
       [] { FoodPackController::instance->ShowTimeup(); },
       1,
       {"timeup@source1", std::string(voice::kTimesUp) + "@timeup"}},
      {"FoodPacker", "result with nothing packed", 0, [] { FoodPackController::instance->OnContinueClick(); },
       1, gentle, praise},
      {"FoodPacker", "result with coins", 0,
       [] {
         FoodPackController::instance->gainedcoins = 2;
         FoodPackController::instance->OnContinueClick();
       },
       1, praise, gentle},
      {"SandwitchTower", "result at 0", 0, [] { TowerController::instance->ShowComplete(); }, 1, gentle,
       praise},
      {"SandwitchTower", "result with a landing", 0,
       [] {
         // A score above 0 stands for at least one landed piece, which is enough for praise.
         TowerController::instance->score = 10;
         TowerController::instance->ShowComplete();
       },
       1, praise, gentle},
      {"BurgerMake",
       "wrong pick",
       3,
       [] { BurgerMaker::instance->OnItemSelect(notInOrder()); },
       3,
       {"wrong@source2", std::string(voice::kGoodTry) + "@fail"}},
      {"BurgerMake",
       "time runs out with no burger",
       3,
       [] { BurgerMaker::instance->ShowComplete(); },
       1,
       {"timeup@source2", "gentle@complete", niceTry + "@complete"},
       praise},
      {"BurgerMake",
       "time runs out with burgers",
       3,
       [] {
         // The served count decides between the two endings. The time-up sound is expected in
         // both.
         BurgerMaker::instance->itemserve = 2;
         BurgerMaker::instance->ShowComplete();
       },
       1,
       {"timeup@source2", "complete@complete", wellDone + "@complete"},
       gentle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ": " + c.outcome);
    // Each case starts from fresh state, so a score or setting from one outcome cannot colour the
    // next. Recording is switched on again after it.
    nv::testing::freshProcess();
    nv::PlatformEvents::setRecording(true);
    open(c.scene);
    seconds(c.settle);
    // Throws away what was heard while the scene opened and settled, so that only sounds from the
    // outcome itself are searched.
    sounds();
    c.act();
    seconds(c.after);
    std::vector<std::string> heard = sounds();
    for (const std::string& expected : c.heard)
      EXPECT_TRUE(has(heard, expected)) << expected << " in " << joined(heard);
    for (const std::string& unexpected : c.notHeard)
      EXPECT_FALSE(has(heard, unexpected)) << unexpected << " in " << joined(heard);
  }
}

// Every game is tried with every combination in the table. The prompt must be heard exactly when
// it is expected, and no other spoken line may take its place.
TEST_F(Feedback, EachGameSaysWhatToDoUnlessTheSoundOrTheVoiceIsOff) {
  struct Switches {
    const char* name;
    float volume;
    double voiceSetting;  // -1: not in the config
    bool spoken;
  };
  const Switches switches[] = {{"defaults", 1, -1, true},
                               {"sound off", 0, -1, false},
                               {"voice off", 1, 0, false},
                               {"voice on", 1, 1, true}};
  for (const GameRow& g : GameTable::Games())
    for (const Switches& s : switches) {
      SCOPED_TRACE(std::string(g.scene) + ", " + s.name);
      // Stops the test here on a null clip, before strings are built from it below.
      ASSERT_NE(g.prompt.clip, nullptr) << "every game says what to do";
      nv::testing::freshProcess();
      nv::PlatformEvents::setRecording(true);
      // Volume and voice are set before the scene opens, because the prompt is spoken on opening
      // and would miss a later change.
      nv::AudioListener::setVolume(s.volume);
      // A negative value leaves the setting out of the config, so that row checks the default
      // rather than a stored value.
      if (s.voiceSetting >= 0) nv::Config::set("voice", s.voiceSetting);
      open(g.scene);
      frames(2);
      std::vector<std::string> heard = sounds();
      EXPECT_EQ(has(heard, std::string(g.prompt.clip) + "@prompt"), s.spoken) << joined(heard);
      const bool anyOtherLine = std::any_of(heard.begin(), heard.end(), [&](const std::string& h) {
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        return h.rfind("say_", 0) == 0 && h != std::string(g.prompt.clip) + "@prompt";
      });
      EXPECT_FALSE(anyOtherLine) << joined(heard);
    }
}

TEST_F(Feedback, AResultThatGainedNothingIsTitledGoodTryNotPraise) {
  struct Case {
    const char* scene;
    // Goes into the tower's score or the coins collected, depending on the scene.
    int points;
    const char* title;
  } cases[] = {{"SandwitchTower", 0, "Good try!"},
               {"SandwitchTower", 10, "Great tower!"},
               {"FeedTheFood", 0, "Good try!"},
               {"FeedTheFood", 2, "Well done!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " with " + std::to_string(c.points));
    nv::testing::freshProcess();
    open(c.scene);
    if (std::string(c.scene) == "SandwitchTower") {
      TowerController::instance->score = c.points;
      TowerController::instance->ShowComplete();
    } else {
      feedTheFood()->coinscollected = c.points;
      feedTheFood()->Continue();
    }
    frames(1);
    // Only active objects are found by name, so this also needs the panel to be showing. The title
    // is reached by position, and the name check that follows catches a change of layout before
    // the text is compared.
    GameObject* title = GameObject::find("complete")->child(1)->child(0);
    ASSERT_EQ(title->name(), "title");
    EXPECT_EQ(title->getComponent<nv::Text>()->text, c.title);
  }
}

// Buttons are taken from whatever each screen holds, so a new button is covered without being
// listed here. Each is pressed on its own rebuilt screen, since one press may change the scene or
// close a panel.
TEST_F(Feedback, EveryButtonOfEveryScreenIsHeardWhenPressed) {
  std::vector<std::string> scenes = {"Menu", SceneNames::ParentsCorner, SceneNames::TimeToRest};
  for (const GameRow& row : GameTable::Games()) scenes.push_back(row.scene);
  int pressed = 0;
  for (const std::string& scene : scenes) {
    // Each button on a fresh copy of its screen, the grown-up gate open over it.
    auto openScreen = [&scene] {
      nv::testing::freshProcess();
      nv::PlatformEvents::setRecording(true);
      open(scene);
      // Opened before the buttons are collected, so the gate's own buttons are pressed too.
      ParentalGate::Ask([] {});
      frames(1);
      return Engine::get().findAll<nv::Button>();
    };
    size_t count = openScreen().size();
    for (size_t i = 0; i < count; ++i) {
      // Pointers from the last round belong to a screen that is gone, so the button is found again
      // by its index. The equal count checks that the rebuilt screen matches.
      std::vector<nv::Button*> buttons = openScreen();
      ASSERT_EQ(buttons.size(), count);
      nv::Button* b = buttons[i];
      SCOPED_TRACE(scene + ": " + b->handler);
      sounds();
      // The panel or page it is on is shown first; then as a release over it does.
      for (GameObject* o = b->gameObject(); o; o = o->parent()) o->setActive(true);
      frames(1);
      // Showing hidden panels may make sounds of its own; they are dropped so that they cannot
      // pass for the sound of the press.
      sounds();
      b->click();
      frames(1);
      EXPECT_FALSE(sounds().empty()) << "a press makes a sound";
      ++pressed;
    }
  }
  // Guards against the loops passing because the screens turned up hardly any buttons.
  EXPECT_GT(pressed, 15);
}

TEST_F(Feedback, AResultPanelIsSilentWhenTheVoiceIsOffButKeepsItsFanfare) {
  // Set before the scene opens, like the switches above.
  nv::Config::set("voice", 0.0);
  open("SandwitchTower");
  sounds();
  // A landing picks the praise panel, whose fanfare and spoken line share one source. Only the
  // line may go missing when the voice is off.
  TowerController::instance->score = 10;
  TowerController::instance->ShowComplete();
  seconds(1);
  std::vector<std::string> heard = sounds();
  EXPECT_TRUE(has(heard, "complete@complete")) << joined(heard);
  EXPECT_FALSE(has(heard, std::string(voice::kWellDone) + "@complete")) << joined(heard);
}

}  // namespace
