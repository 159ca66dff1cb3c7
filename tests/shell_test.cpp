/*
 * Plays the shell around the games inside the test process: boot, menu and list, back and home
 * buttons, ads and rewards, shares and store links, the grown-up gate, and the table that names
 * the games. ShellTest clears process-wide state before each of its tests, boot brings the
 * services up and ends on the menu, and the tests then press buttons or call the services and step
 * frames. Results are read from the objects in the scene and from the recorded platform events.
 * Where only later events matter the record is cleared first, so the place of each clear decides
 * what a count means.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/RMediationManager.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "games/matchingcards/MatchCardController.h"
#include "games/matchingcards/MatchingCardsGame.h"
#include "platform/ads/AdSdk.h"
#include "platform/app/Subsystems.h"
#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Config.h"
#include "platform/storage/Prefs.h"
#include "platform/system/desktop/DesktopBridge.h"
#include "platform/text/Translation.h"
#include "progress/Controller.h"
#include "progress/GameSwitches.h"
#include "progress/StoredKeyRules.h"
#include "shell/AdsManager.h"
#include "shell/ExitPopup.h"
#include "shell/GameScenes.h"
#include "shell/GameTable.h"
#include "shell/HomeButton.h"
#include "shell/IdleMotion.h"
#include "shell/Languages.h"
#include "shell/Loader.h"
#include "shell/MiniGamer.h"
#include "shell/Navigation.h"
#include "shell/ParentSettings.h"
#include "shell/ParentalGate.h"
#include "shell/RewardDispatch.h"
#include "shell/SceneNames.h"
#include "shell/Words.h"

namespace {

using nv::Engine;
using nv::GameObject;

// Boots the real game: the boot scene, then the menu, with every process-wide state fresh. The
// engine's frame runs under a full-screen ad too, so the ad windows count in frame time.
class ShellTest : public ::testing::Test, protected nv::testing::GameDriver<nv::testing::FrameRuns::Engine> {
 protected:
  void SetUp() override { nv::testing::freshProcess(); }
  void TearDown() override {
    // Tests build these two functions around their own local variables, which are gone by now.
    // Both are let go before teardown so that nothing can call into them.
    RewardDispatch::OverrideForTests(3, {});
    nv::Time::setRealClock(nullptr);
    teardown();
  }

  void boot() {
    Engine::get().loadNow("Boot");
    frames(2);
    // A failed ASSERT returns from boot only, not from the test that called it. The two frames
    // take the boot scene up and on to the menu.
    ASSERT_EQ(nv::Scenes::activeName(), "Menu");
  }
  static void backKey() {
    nv::Input::queue(nv::Input::EventKind::BackKey);
    frames(1);
  }
  static bool shown(const char* name) { return GameObject::find(name) != nullptr; }
  static AdsManager* ads() { return AdsManager::Instance.get(); }
  // Looked up anew on each call, since an answer, the back key or the close button can take the
  // gate away; null means none is open.
  static ParentalGate* gate() {
    GameObject* o = GameObject::find("ParentalGate");
    return o ? o->getComponent<ParentalGate>() : nullptr;
  }
  // Answers the open grown-up gate: its sum typed on the pad.
  static void passGate() {
    ParentalGate* g = gate();
    ASSERT_NE(g, nullptr) << "no gate is open";
    answerGate(g->answer);
  }
  // Types `n` on the open grown-up gate's pad and presses its tick.
  static void answerGate(int n) {
    // A sum of 17 presses the keys for 1 and 7 and then the tick. The pad stops at three digits,
    // so a longer number would be cut off without notice.
    for (char d : std::to_string(n)) press("ParentalGateDigit(" + std::string(1, d) + ")");
    press("ParentalGateAnswer");
  }
  // Shares the game, then the score, each past the gate; returns the intents sent.
  static std::vector<nlohmann::json> shareBothWays() {
    nv::PlatformEvents::clear();
    ads()->Share();
    passGate();
    ads()->NativeShare();
    passGate();
    return eventsOf("intent");
  }
  static std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (auto& e : eventsOf("toast")) out.push_back(e["text"]);
    return out;
  }
};

TEST_F(ShellTest, BootKeepsTheServicesAndOpensTheTitleMenu) {
  boot();
  EXPECT_TRUE(shown("menu"));
  EXPECT_FALSE(shown("minilist"));
  EXPECT_FALSE(shown("popup"));
  ASSERT_NE(ads(), nullptr);
  ASSERT_TRUE(RMediationManager::Instance);
  nv::Scenes::load("SandwitchTower");
  frames(1);
  // The instance is compared with the object found in the new scene, so a manager that died with
  // the menu, or a different one in its place, would show. The record has not been cleared since
  // the boot, so the count of 1 also rules out a second start of the ad network.
  EXPECT_EQ(ads(), GameObject::find("AdsManager")->getComponent<AdsManager>()) << "the services survive";
  EXPECT_EQ(countEvents("ad", "call", "init"), 1);
}

TEST_F(ShellTest, TheTitleMenuAndTheListMoveGentlyWhileTheirButtonsStayPut) {
  // Foods bob, clouds drift, the play arrow breathes, the tiles' pictures bob; every target of a
  // finger stays where it is, and the same frames look the same in every run.
  auto watch = [this](bool list) {
    // Each call starts over, which lets two calls with the same argument be compared float for
    // float at the end. The motion may therefore depend on frame time but not on the clock or on
    // unseeded chance.
    nv::testing::freshProcess();
    boot();
    if (list) press("OnPlayClick");
    const std::string tile = GameTable::Games().front().tile.handler;
    std::vector<std::string> moving = list ? std::vector<std::string>{"cloud1", tile + "/icon"}
                                           : std::vector<std::string>{"apple", "cloud2", "OnPlayClick/icon"};
    std::vector<std::string> still = list ? std::vector<std::string>{tile, "OnHomeClick"}
                                          : std::vector<std::string>{"OnPlayClick", "OnSoundClick(false)"};
    // Only the part before the slash is looked up; the part after it is a label for the reader, as
    // the first child is taken whatever it is called.
    auto find = [](const std::string& path) {
      size_t slash = path.find('/');
      GameObject* o = GameObject::find(path.substr(0, slash));
      return slash == std::string::npos || !o ? o : o->child(0);
    };
    std::vector<float> seen;
    std::vector<nv::Vec3> first;
    // Position and scale are added into one vector so that bobbing, drifting and breathing are all
    // caught by the same comparison.
    for (const std::string& m : moving) first.push_back(find(m)->localPosition() + find(m)->localScale());
    std::vector<nv::Vec3> places;
    for (const std::string& b : still) places.push_back(GameObject::find(b)->position());
    nv::DrawList before = nv::DrawList::build();
    std::vector<bool> moved(moving.size(), false);
    for (int f = 0; f < 120; ++f) {
      frames(1);
      for (size_t i = 0; i < moving.size(); ++i) {
        nv::Vec3 now = find(moving[i])->localPosition() + find(moving[i])->localScale();
        nv::Vec3 d = now - first[i];
        // Once set, a flag stays set: something that swings may be back at its start on the very
        // last frame. A change of a thousandth is the least that counts.
        moved[i] = moved[i] || std::fabs(d.x) + std::fabs(d.y) > 1e-3f;
        EXPECT_LT(std::fabs(d.x) + std::fabs(d.y), 300) << moving[i] << " stays near its place";
        seen.push_back(now.x + now.y);
      }
      for (size_t i = 0; i < still.size(); ++i) EXPECT_EQ(GameObject::find(still[i])->position(), places[i]);
    }
    for (size_t i = 0; i < moving.size(); ++i) EXPECT_TRUE(moved[i]) << moving[i];
    EXPECT_FALSE(nv::DrawList::build() == before);
    return seen;
  };
  for (bool list : {false, true}) {
    SCOPED_TRACE(list ? "list" : "title menu");
    std::vector<float> once = watch(list);
    EXPECT_EQ(watch(list), once);
  }
}

TEST_F(ShellTest, AMenuLeftAloneSettlesAndStandsStillUntilTheNextTouch) {
  // A still screen draws nothing: the idle motion rests once nobody has touched the menu a while.
  boot();
  GameObject* apple = GameObject::find("apple");
  ASSERT_NE(apple, nullptr);
  const nv::Vec3 built{-370, 230, 0};  // where the title menu puts it
  auto atRest = [&] {
    return std::fabs(apple->localPosition().x - built.x) + std::fabs(apple->localPosition().y - built.y) <
           1e-3f;
  };
  // A second short of the limit it must still move. The next step goes that second further and
  // adds the time to settle, with a tenth of a second to spare.
  seconds(IdleMotion::kRestAfterSeconds - 1);
  EXPECT_FALSE(atRest()) << "it moves while a child may be looking";
  seconds(1 + IdleMotion::kSettleSeconds + 0.1);
  EXPECT_TRUE(atRest()) << "it settles where it was built";
  nv::DrawList still = nv::DrawList::build();
  seconds(5);
  EXPECT_TRUE(nv::DrawList::build() == still) << "nothing left to draw";
  // Any touch, even on no button, wakes it; and it rests again after the same while.
  nv::Vec2 sky = nv::Screen::canvasToWindow({0, 880});
  nv::Input::queue(nv::Input::EventKind::PointerDown, sky);
  frames(1);
  nv::Input::queue(nv::Input::EventKind::PointerUp, sky);
  seconds(1);
  EXPECT_FALSE(atRest());
  EXPECT_FALSE(nv::DrawList::build() == still);
  seconds(IdleMotion::kRestAfterSeconds + IdleMotion::kSettleSeconds + 0.1);
  EXPECT_TRUE(atRest());
}

TEST_F(ShellTest, PanelsAndTheirButtonsGrowIntoPlaceWhenShown) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> parts;
  };
  std::vector<std::string> tiles;
  for (const GameRow& game : GameTable::Games()) tiles.push_back(game.tile.handler);
  const Case cases[] = {
      {"exit popup", [] { backKey(); }, {"panel", "ExitClick(true)", "ExitClick(false)"}},
      {"list", [] { press("OnPlayClick"); }, tiles},
      {"grown-up gate",
       [] {
         press("OnPlayClick");
         seconds(1);
         press("OnTinfallDownload");
       },
       {"pad", "question", "Close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nv::testing::freshProcess();
    boot();
    c.open();
    for (const std::string& part : c.parts) {
      GameObject* o = GameObject::find(part);
      ASSERT_NE(o, nullptr) << part;
      // Checked right after opening, with only the frames that open itself runs gone by; a part
      // shown at once at full size would fail here. The later check wants exactly one, so the
      // growth has to end on its target and not merely near it.
      EXPECT_LT(o->localScale().y, 0.999f) << part << " is on its way in";
    }
    seconds(1);  // each of the list's tiles follows the one before a moment later
    for (const std::string& part : c.parts)
      EXPECT_EQ(GameObject::find(part)->localScale(), nv::Vec3::one()) << part << " in place";
  }
  // Shown again while a press still springs back: it grows to its own size, not to the spring's.
  nv::testing::freshProcess();
  boot();
  backKey();
  seconds(0.5);
  press("ExitClick(false)");
  backKey();
  seconds(1);
  EXPECT_EQ(GameObject::find("ExitClick(false)")->localScale(), nv::Vec3::one());

  // Not at the scene's start: the menu opens with its play button at full size.
  nv::testing::freshProcess();
  boot();
  EXPECT_EQ(GameObject::find("OnPlayClick")->localScale(), nv::Vec3::one());
}

TEST_F(ShellTest, BackKeyInAGameOpensTheTitleMenuAndInTheMenuTogglesThePopup) {
  boot();
  nv::Scenes::load("BurgerMake");
  frames(1);
  backKey();
  frames(1);
  EXPECT_EQ(nv::Scenes::activeName(), "Menu");
  EXPECT_TRUE(shown("menu"));
  EXPECT_FALSE(shown("minilist"));
  EXPECT_FALSE(shown("popup"));

  backKey();
  EXPECT_EQ(nv::Scenes::activeName(), "Menu") << "the menu's back key does not reload it";
  EXPECT_TRUE(shown("popup"));
  backKey();
  EXPECT_FALSE(shown("popup"));
  backKey();
  // The handler is called directly here. The answer false means stay and only closes the popup;
  // true, at the end of the test, asks the program to quit.
  GameObject::find("ExitPopup")->getComponent<ExitPopup>()->ExitClick(false);
  EXPECT_FALSE(shown("popup"));
  backKey();
  EXPECT_TRUE(shown("popup")) << "after the stay answer the next back key shows it again";
  EXPECT_FALSE(nv::quitRequested());
  GameObject::find("ExitPopup")->getComponent<ExitPopup>()->ExitClick(true);
  EXPECT_TRUE(nv::quitRequested());
}

TEST_F(ShellTest, BackToTheListOpensTheListWithTheStoredStarsAndClearsTheFlag) {
  // The last row holds stored values outside what the list can draw: 9 lights 5 stars and -3
  // lights none. The clamping is for display only, so the stored 9 is still read back unchanged.
  struct Case {
    int feed, pack;
    int litFeed, litPack;
  } cases[] = {{0, 0, 0, 0}, {5, 2, 5, 2}, {9, -3, 5, 0}};
  for (auto& c : cases) {
    boot();
    Controller::G1Stars(c.feed);
    Controller::G2Stars(c.pack);
    nv::Scenes::load("FoodPacker");
    frames(1);
    // BackToList sets the flag and asks for the menu, and the menu clears it once it has opened
    // the list. Left set, it would send the next visit to the list as well.
    Navigation::BackToList();
    EXPECT_TRUE(Loader::directmini);
    frames(2);
    EXPECT_FALSE(Loader::directmini) << "the menu used the flag";
    EXPECT_TRUE(shown("minilist"));
    EXPECT_FALSE(shown("menu"));
    auto* list = GameObject::find("minilist")->getComponent<MiniGamer>();
    int feedLit = 0, packLit = 0;
    for (auto* img : list->feedthefoodstarcount) feedLit += img->sprite == list->enabledstarref;
    for (auto* img : list->servethefood) packLit += img->sprite == list->enabledstarref;
    EXPECT_EQ(feedLit, c.litFeed) << c.feed;
    EXPECT_EQ(packLit, c.litPack) << c.pack;
    EXPECT_EQ(Controller::G1Stars(), c.feed) << "the list writes nothing back";

    list->OnHomeClick();
    frames(1);
    EXPECT_TRUE(shown("menu"));
    // The services outlive scenes, so the world is emptied before the next row boots again.
    Engine::get().resetWorld();
  }
}

TEST_F(ShellTest, ReplayReloadsTheActiveSceneFromScratch) {
  boot();
  nv::Scenes::load("SandwitchTower");
  frames(1);
  // A weak reference: the fresh controller may well reuse the freed one's address.
  nv::Ref<GameObject> before = GameObject::find("TowerController");
  ASSERT_TRUE(before);
  Navigation::Replay();
  frames(1);
  EXPECT_EQ(nv::Scenes::activeName(), "SandwitchTower");
  EXPECT_NE(GameObject::find("TowerController"), nullptr);
  // A weak reference turns null when its object is destroyed, which separates a rebuilt scene from
  // one that was left in place. The list flag has to stay unset, or leaving the game later would
  // open the list.
  EXPECT_FALSE(before) << "the old controller was torn down";
  EXPECT_FALSE(Loader::directmini);
}

TEST_F(ShellTest, SoundOffLastsAcrossScenesButIsNotStored) {
  boot();
  nv::Scenes::load("MatchingCards");
  frames(1);
  // The volume belongs to the listener, not to a scene, so it outlives the load and the menu shows
  // the icon that matches it. With no stored entry, a new start of the program has nothing to
  // restore.
  nv::AudioListener::setVolume(0);
  nv::Scenes::load("Menu");
  frames(2);
  EXPECT_EQ(nv::AudioListener::volume(), 0);
  EXPECT_TRUE(shown("sound_off"));
  EXPECT_FALSE(shown("sound_on"));
  EXPECT_TRUE(nv::Prefs::entries().empty());
}

TEST_F(ShellTest, InterstitialPacingWindowSpansScenesInFrameTime) {
  boot();
  frames(2);  // the first interstitial has loaded
  RMediationManager* adapter = RMediationManager::Instance.get();
  ASSERT_TRUE(nv::AdSdk::state().interstitialReady);
  adapter->ShowInterstiatialAd();
  EXPECT_FALSE(AdsManager::isreadytoshow);
  EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 1);
  // From here the events count only what follows the first show. The running time is 3.1 s after
  // the first step, 33.1 s after the second, 59.1 s after the third and 60.1 s after the last,
  // when the 60 s window has passed and the ad loaded at 3 s may be shown.
  nv::PlatformEvents::clear();

  seconds(3.1);  // the ad closes itself headless; the next one loads 3 s after the show
  EXPECT_EQ(countEvents("ad", "call", "loadInterstitial"), 1);
  nv::Scenes::load("FeedTheFood");
  seconds(30);
  adapter->ShowInterstiatialAd();
  EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 0) << "a second one within 60 s is refused";
  seconds(26);  // 59.1 s after the show
  EXPECT_FALSE(AdsManager::isreadytoshow);
  seconds(1);
  EXPECT_TRUE(AdsManager::isreadytoshow);
  EXPECT_FLOAT_EQ(ads()->adtimedelay, 60);
  adapter->ShowInterstiatialAd();
  EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 1);
}

TEST_F(ShellTest, RequestWithNoInterstitialReadyLeavesTheWindowOpen) {
  boot();
  std::string error;
  ASSERT_TRUE(nv::AdSdk::applySetting({"interstitial-ready", "0"}, error)) << error;
  frames(1);
  // A request that shows nothing must not use up the minute: the flag stays open and the countdown
  // untouched, so the next request need not wait. Nor is the child told about it.
  RMediationManager::Instance->ShowInterstiatialAd();
  frames(1);
  EXPECT_TRUE(AdsManager::isreadytoshow);
  EXPECT_FLOAT_EQ(ads()->adtimedelay, 60);
  EXPECT_TRUE(toasts().empty());
}

TEST_F(ShellTest, RewardIsDispatchedOnceWithOneToastAndTheCodeKept) {
  int delivered = 0;
  // Returning true says the reward was taken, which is what the toast depends on; the next test
  // covers the case where nobody takes it. The counter is a local, so TearDown has to remove this
  // function.
  RewardDispatch::OverrideForTests(3, [&] {
    ++delivered;
    return true;
  });
  boot();
  AdsManager::rewardtype = 3;
  RMediationManager::Instance->ShowRewardVideo();
  seconds(2);
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"Reward Successfull"}));
  EXPECT_EQ(AdsManager::rewardtype, 3);
  EXPECT_FALSE(ads()->isrewarded);

  // Two reward events before the next step collapse into one dispatch.
  ads()->isrewarded = true;
  // The flag has no count: setting it twice before a frame is the same as once, so three frames
  // deliver one more reward and the total is 2.
  ads()->isrewarded = true;
  frames(3);
  EXPECT_EQ(delivered, 2);
}

TEST_F(ShellTest, RewardCodesWithoutALiveGameCallNothingAndShowNothing) {
  boot();
  for (int code : {0, 1, 2, 3, 7, 200}) {
    AdsManager::rewardtype = static_cast<std::uint8_t>(code);
    ads()->isrewarded = true;
    frames(1);
    // The flag is dropped even though nobody took the reward. If it stayed up, a game opened later
    // could be paid for a video watched before it.
    EXPECT_FALSE(ads()->isrewarded) << code;
  }
  EXPECT_TRUE(toasts().empty()) << "no game took the reward, so none is claimed";
}

TEST_F(ShellTest, ResumeDetectionGrantsOnlyAfterAnAbsenceOfThreeHundredthsOfASecond) {
  boot();
  int delivered = 0;
  RewardDispatch::OverrideForTests(3, [&] { return ++delivered > 0; });
  AdsManager::rewardtype = 3;
  // The clock is a variable that only this test moves, so an absence of ten minutes costs no time.
  // Nothing is granted for the first absence of a second because no video had been asked for.
  double now = 100;
  nv::Time::setRealClock([&] { return now; });

  // The usual case: nothing armed, a resume changes nothing.
  Engine::get().notifyPause(true);
  now += 1;
  Engine::get().notifyPause(false);
  frames(1);
  EXPECT_EQ(delivered, 0);

  // Away means no frames run (a minimised window): only the real clock moves.
  struct Case {
    double secondsAway;
    int expected;
  } cases[] = {{0.02, 0}, {0.05, 1}, {600, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.secondsAway);
    delivered = 0;
    // This call arms the check, and the resume then weighs how long the program was away: 0.02 s
    // is under the 0.03 s limit and grants nothing, 0.05 s is over it, and 600 s still grants. The
    // resume disarms whether it granted or not, so one request cannot pay twice.
    ads()->ShowRewardVideo();
    Engine::get().notifyPause(true);
    now += c.secondsAway;
    Engine::get().notifyPause(false);
    EXPECT_EQ(AdsManager::callbackpausetime, -1) << "disarmed either way";
    frames(1);
    EXPECT_EQ(delivered, c.expected);
  }
}

TEST_F(ShellTest, VideoNotReadyAndSdkFailuresReachThePlayerAsToasts) {
  boot();
  std::string error;
  ASSERT_TRUE(nv::AdSdk::applySetting({"video-available", "0"}, error)) << error;
  frames(1);
  AdsManager::rewardtype = 3;
  RMediationManager::Instance->ShowRewardVideo();
  // Video is made available again first, since otherwise the not-ready answer would come before
  // the show could fail. The words after the code are joined by a space into the description,
  // giving "RV:7 : no fill".
  ASSERT_TRUE(nv::AdSdk::applySetting({"video-available", "1"}, error)) << error;
  ASSERT_TRUE(nv::AdSdk::applySetting({"video-show-fails", "7", "no", "fill"}, error)) << error;
  frames(2);
  RMediationManager::Instance->ShowRewardVideo();
  frames(2);
  ASSERT_TRUE(nv::AdSdk::applySetting({"interstitial-load-fails", "509", "Network", "down"}, error)) << error;
  RMediationManager::Instance->LoadNextInterstial();
  frames(2);
  EXPECT_EQ(toasts(), (std::vector<std::string>{"Video not Ready!", "RV:7 : no fill",
                                                "Faild errcode:509 : Network down"}));
  EXPECT_EQ(AdsManager::rewardtype, 3) << "the code stays set";
}

TEST_F(ShellTest, LoadingTheBootSceneAgainKeepsOneSetOfServicesAndOneRetry) {
  boot();
  // The services survive each load, so without a guard three more boots would leave four sets
  // behind, each listening for the same ad events and each starting its own retry.
  for (int i = 0; i < 3; ++i) {
    nv::Scenes::load("Boot");
    frames(2);
    ASSERT_EQ(nv::Scenes::activeName(), "Menu") << "the boot scene goes on to the menu";
  }
  EXPECT_EQ(Engine::get().findAll<RMediationManager>().size(), 1u);
  EXPECT_EQ(Engine::get().findAll<AdsManager>().size(), 1u);
  EXPECT_EQ(nv::AdSdk::interstitialEvents().loadFailed.size(), 1u) << "one adapter listens";

  // A show schedules the next load; failures meanwhile replace that call instead of adding theirs.
  std::string error;
  ASSERT_TRUE(nv::AdSdk::applySetting({"fill-rate", "0"}, error)) << error;
  RMediationManager* adapter = RMediationManager::Instance.get();
  adapter->ShowInterstiatialAd();
  frames(1);
  adapter->LoadNextInterstial();
  frames(2);
  adapter->LoadNextInterstial();
  frames(2);
  // Everything before this is cleared, so the two minutes hold only what the adapter does by
  // itself. The lower bound of 1 shows that the retries have not simply stopped, and the empty
  // toast list that repeated failures stay silent.
  nv::PlatformEvents::clear();
  seconds(120);
  int loads = countEvents("ad", "call", "loadInterstitial");
  EXPECT_GE(loads, 1);
  EXPECT_LE(loads, 6) << "retries wait, doubling up to a minute";
  EXPECT_TRUE(toasts().empty()) << "the failure toast came once, before";
}

TEST_F(ShellTest, RepeatedInterstitialLoadFailuresBackOffAndToastOnce) {
  boot();
  std::string error;
  ASSERT_TRUE(nv::AdSdk::applySetting({"fill-rate", "0"}, error)) << error;
  RMediationManager::Instance->LoadNextInterstial();
  // Clearing comes after the direct call, and with a fill rate of 0 each load fails, so the ten
  // seconds show how the adapter retries on its own.
  nv::PlatformEvents::clear();
  seconds(10);
  EXPECT_EQ(toasts().size(), 1u);
  EXPECT_LE(countEvents("ad", "call", "loadInterstitial"), 4) << "no load every frame";
}

TEST_F(ShellTest, ToastAndShareTextsGoThroughTheBridgeExactly) {
  boot();
  ads()->ToastMessage("Reward Successfull");
  auto& log = nv::DesktopBridge::get().callLog();
  ASSERT_FALSE(log.empty());
  std::string all;
  for (auto& line : log) all += line + "\n";
  EXPECT_NE(all.find("android.widget.Toast.LENGTH_LONG"), std::string::npos) << all;
  EXPECT_NE(all.find("makeText"), std::string::npos) << all;
  EXPECT_NE(all.find(".show()"), std::string::npos) << all;

  std::vector<nlohmann::json> intents = shareBothWays();
  ASSERT_EQ(intents.size(), 2u);
  EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"],
            "Hey.. Challenge This Game 'Roadlark'. It is quite intresting to Play!\n"
            "https://play.google.com/store/apps/details?id=com.nomvia.roadlark");
  EXPECT_TRUE(intents[0]["chooser"].is_null());
  EXPECT_EQ(
      intents[1]["extras"]["android.intent.extra.TEXT"],
      "I Challenge to beat my score:\n\nhttps://play.google.com/store/apps/details?id=com.nomvia.pulpreign");
  EXPECT_EQ(intents[1]["extras"]["android.intent.extra.SUBJECT"], "Beat Me!");
  EXPECT_EQ(intents[1]["chooser"], "Share Game Via..");
  EXPECT_EQ(intents[1]["action"], "android.intent.action.SEND");
  EXPECT_EQ(intents[1]["mimeType"], "text/plain");
}

TEST_F(ShellTest, ShareTextsAreInThePlayersLanguageWithTheLinkAsItIs) {
  boot();
  languages::Install();
  ASSERT_TRUE(nv::Translation::choose("de"));
  // passGate reads the sum from the gate itself and not from its question, so it works in any
  // language. Choosing German has to succeed first, or the English texts would be sent.
  std::vector<nlohmann::json> intents = shareBothWays();
  ASSERT_EQ(intents.size(), 2u);
  EXPECT_EQ(intents[0]["extras"]["android.intent.extra.TEXT"],
            "Hallo! Probier mal das Spiel „Roadlark“. Es macht richtig Spaß!\n"
            "https://play.google.com/store/apps/details?id=com.nomvia.roadlark");
  EXPECT_EQ(intents[1]["extras"]["android.intent.extra.TEXT"],
            "Schaffst du mehr Punkte als "
            "ich?\n\nhttps://play.google.com/store/apps/details?id=com.nomvia.pulpreign");
  EXPECT_EQ(intents[1]["extras"]["android.intent.extra.SUBJECT"], "Schlag mich!");
  EXPECT_EQ(intents[1]["chooser"], "Spiel teilen über");
}

TEST_F(ShellTest, NothingLeavesAKiosksGameWhateverCallsForIt) {
  // With the gate switched off it is the kiosk setting alone that stops these calls from reaching
  // the outside. They are made directly because hiding the buttons would not be enough.
  nv::Config::set("kiosk", 1.0);
  nv::Config::set("parental_gate", 0.0);
  boot();
  nv::Scenes::load("Menu");
  frames(1);
  nv::PlatformEvents::clear();
  auto* popup = GameObject::find("ExitPopup")->getComponent<ExitPopup>();
  popup->OnTinfallDownload();
  ads()->Share();
  ads()->NativeShare();
  ads()->ShowMoreGames();
  popup->ExitClick(true);
  frames(1);
  EXPECT_EQ(countEvents("url"), 0);
  EXPECT_TRUE(eventsOf("intent").empty());
  EXPECT_FALSE(nv::quitRequested());
}

TEST_F(ShellTest, StoreLinksOpenTheSamePagesAndRefuseAnythingButHttps) {
  nv::Config::set("store.tinfall_url", "https://example.org/tinfall");
  nv::Config::set("store.pulpreign_url", "http://example.org/pulpreign");
  boot();
  nv::Scenes::load("Menu");
  frames(1);
  auto* popup = GameObject::find("ExitPopup")->getComponent<ExitPopup>();
  nv::PlatformEvents::clear();
  popup->OnTinfallDownload();
  passGate();
  // This address is plain http, so it is refused even after a right answer and leaves no url
  // event. The count of 2 at the end is the first link plus the one from ShowMoreGames.
  popup->OnPulpreignDownload();
  passGate();
  std::vector<std::string> urls;
  for (auto& e : eventsOf("url")) urls.push_back(e["url"]);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://example.org/tinfall"}));
  ads()->ShowMoreGames();
  passGate();
  EXPECT_EQ(countEvents("url"), 2);
}

// Ads fit for children ----------------------------------------------------------------------------

TEST_F(ShellTest, AdStartUpAndKindsFollowTheSwitches) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, double>> settings;
    const char* childDirected;
    const char* nonPersonalised;
    bool debug, interstitials, banners;
  } cases[] = {
      {"defaults", {}, "true", "true", false, true, true},
      {"flags off",
       {{"ads.child_directed", 0}, {"ads.non_personalised", 0}},
       "false",
       "false",
       false,
       true,
       true},
      {"debug on", {{"ads.debug", 1}}, "true", "true", true, true, true},
      {"no interstitials", {{"ads.interstitials", 0}}, "true", "true", false, false, true},
      {"no banners", {{"ads.banners", 0}}, "true", "true", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nv::testing::freshProcess();
    for (auto& [key, value] : c.settings) nv::Config::set(key, value);
    boot();
    std::map<std::string, std::string> meta;
    // It starts as true so that the cases expecting false fail if the call is never made.
    bool debug = true;
    bool metaBeforeInit = false;
    for (auto& e : eventsOf("ad")) {
      if (e["call"] == "setMetaData") meta[e["key"]] = e["value"];
      if (e["call"] == "setAdaptersDebug") debug = e["enabled"];
      // Events are walked in the order they happened, so only keys already seen when init comes up
      // count; setting them afterwards would leave this false.
      if (e["call"] == "init")
        metaBeforeInit = meta.count("child_directed") && meta.count("non_personalised");
    }
    EXPECT_TRUE(metaBeforeInit) << "the network knows before it serves anything";
    EXPECT_EQ(meta["child_directed"], c.childDirected);
    EXPECT_EQ(meta["non_personalised"], c.nonPersonalised);
    EXPECT_EQ(debug, c.debug);
    EXPECT_EQ(countEvents("ad", "call", "loadInterstitial") > 0, c.interstitials);
    EXPECT_EQ(countEvents("ad", "call", "loadDemandOnlyRewardedVideo"), 1)
        << "videos stay, the child's choice";

    nv::PlatformEvents::clear();
    nv::Scenes::load("MatchingCards");
    frames(2);
    EXPECT_EQ(countEvents("ad", "call", "loadBanner"), c.banners ? 1 : 0);
    nv::PlatformEvents::clear();
    RMediationManager::Instance->ShowInterstiatialAd();
    EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), c.interstitials ? 1 : 0);
  }
}

TEST_F(ShellTest, ABadSwitchIsNamedOnceWithItsDefault) {
  // The text "true" is a valid value, while 2.0, "maybe" and "yes" are not. The messages follow
  // the order in which the switches are checked, not the one in which they are set here, and each
  // names the default that takes over.
  nv::Config::set("ads.banners", "maybe");
  nv::Config::set("parental_gate", 2.0);
  nv::Config::set("ads.debug", "true");
  nv::Config::set("gentle_play", "yes");
  nv::PlatformEvents::clear();
  GameSwitches::Validate();
  std::vector<std::string> logs;
  for (auto& e : eventsOf("log")) logs.push_back(e["text"]);
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "setting \"parental_gate\": must be true or false; using the default, true",
                      "setting \"ads.banners\": must be true or false; using the default, true",
                      "setting \"gentle_play\": must be true or false; using the default, false",
                  }));
  EXPECT_FALSE(ParentSettings::GentlePlay()) << "a bad value plays as usual";
  EXPECT_TRUE(GameSwitches::On(GameSwitches::kBanners));
  EXPECT_TRUE(GameSwitches::On(GameSwitches::kParentalGate));
  EXPECT_TRUE(GameSwitches::On(GameSwitches::kAdsDebug));
}

// The grown-up gate ------------------------------------------------------------------------------

TEST_F(ShellTest, NothingLeavesTheGameUnlessTheGrownUpGateIsAnsweredRight) {
  enum class Answer { Right, Wrong, BackKey, Close };
  struct Case {
    const char* name;
    Answer answer;
    bool fromPopup;  // the exit popup's link, where the back key also toggles the popup
    int urls;
    bool stillOpen;
  } cases[] = {
      {"right answer", Answer::Right, false, 1, false}, {"wrong answer", Answer::Wrong, false, 0, true},
      {"back key", Answer::BackKey, false, 0, false},   {"close button", Answer::Close, false, 0, false},
      {"right, popup", Answer::Right, true, 1, false},  {"back key, popup", Answer::BackKey, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nv::testing::freshProcess();
    boot();
    // Both places offer the same link. From the popup, a back key that reached past the gate would
    // close the popup as well, which the last check would notice.
    if (c.fromPopup) backKey();
    else press("OnPlayClick");
    nv::PlatformEvents::clear();
    press("OnTinfallDownload");
    ParentalGate* g = gate();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(countEvents("url"), 0) << "nothing leaves before the answer";
    EXPECT_EQ(g->answer, g->first + g->second);
    // A sum of one digit could be found with a single lucky key. Spelling the question in words
    // keeps a child who knows only the figures from reading it.
    EXPECT_GE(g->answer, 10) << "two digits at least";
    ASSERT_NE(g->question, nullptr);
    EXPECT_EQ(g->question->text, "What is " + words::sum(g->first, g->second) + "?");
    EXPECT_EQ(g->question->text.find_first_of("0123456789+"), std::string::npos) << "in words only";
    switch (c.answer) {
      case Answer::Right:
        answerGate(g->answer);
        break;
      case Answer::Wrong:
        answerGate(g->answer + 1);
        break;
      case Answer::BackKey:
        backKey();
        break;
      case Answer::Close:
        press("Close");
        break;
    }
    frames(1);
    EXPECT_EQ(gate() != nullptr, c.stillOpen);
    EXPECT_EQ(countEvents("url"), c.urls);
    EXPECT_EQ(nv::Scenes::activeName(), "Menu");
    EXPECT_EQ(shown("popup"), c.fromPopup) << "the gate's back key is its own";
  }
}

TEST_F(ShellTest, TheGatesPadTypesErasesAndTakesAtMostThreeDigits) {
  boot();
  press("OnPlayClick");
  press("OnTinfallDownload");
  ASSERT_NE(gate(), nullptr);
  for (const char* key :
       {"ParentalGateDigit(4)", "ParentalGateDigit(0)", "ParentalGateDigit(7)", "ParentalGateDigit(9)"})
    press(key);
  // The fourth key, 9, is ignored because three digits are already there. Erasing takes the last
  // one, so 407 becomes 40, and a wrong answer empties the field.
  EXPECT_EQ(gate()->typed, "407");
  EXPECT_EQ(GameObject::find("display")->getComponent<nv::Text>()->text, "407");
  press("ParentalGateErase");
  EXPECT_EQ(gate()->typed, "40");
  nv::PlatformEvents::clear();
  press("ParentalGateAnswer");  // not the sum: 40 is below the smallest
  EXPECT_EQ(gate()->typed, "");
  EXPECT_EQ(ParentalGate::wronganswers, 1);
  EXPECT_NE(gate()->question->text.find("Not quite"), std::string::npos);
  bool wrongHeard = false;
  for (auto& e : nv::PlatformEvents::pending()) wrongHeard = wrongHeard || e.value("clip", "") == "wrong";
  EXPECT_TRUE(wrongHeard);
}

TEST_F(ShellTest, ThreeWrongAnswersLockTheGateForAMinuteEvenWhenOpenedAgain) {
  boot();
  press("OnPlayClick");
  nv::PlatformEvents::clear();
  press("OnTinfallDownload");
  for (int i = 0; i < ParentalGate::kTriesBeforeLock; ++i) answerGate(gate()->answer + 1);
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(ParentalGate::Locked());
  EXPECT_FALSE(GameObject::find("pad")) << "no keys while locked";
  EXPECT_EQ(gate()->question->text, "Try again in a minute");
  press("Close");
  seconds(30);
  press("OnTinfallDownload");
  ASSERT_NE(gate(), nullptr);
  EXPECT_FALSE(GameObject::find("pad")) << "still locked after closing and opening again";
  // There are no keys to press, so the handler is called directly; it must open nothing while
  // locked. The lock belongs to the class and not to the open gate, which is why closing it does
  // not help. After 30 + 31 s the minute is over and the pad returns without reopening the gate.
  gate()->ParentalGateAnswer();
  EXPECT_EQ(countEvents("url"), 0);
  seconds(31);
  EXPECT_FALSE(ParentalGate::Locked());
  ASSERT_TRUE(GameObject::find("pad")) << "a fresh sum once the minute is over";
  answerGate(gate()->answer);
  frames(1);
  EXPECT_EQ(countEvents("url"), 1);
}

TEST_F(ShellTest, PressingTheGatesKeysAtRandomPassesLessThanOnceInAHundred) {
  // A child who cannot read presses keys at random until the tick, over and over; the lock is
  // lifted after each try, so only the guessing is measured.
  boot();
  press("OnPlayClick");
  // The fixed seed makes the guesses repeat from run to run. There are 12 keys to hit: ten digits,
  // erase and tick.
  std::mt19937 child(12345);
  const std::vector<std::string> keys = {
      "ParentalGateDigit(0)", "ParentalGateDigit(1)", "ParentalGateDigit(2)", "ParentalGateDigit(3)",
      "ParentalGateDigit(4)", "ParentalGateDigit(5)", "ParentalGateDigit(6)", "ParentalGateDigit(7)",
      "ParentalGateDigit(8)", "ParentalGateDigit(9)", "ParentalGateErase",    "ParentalGateAnswer"};
  int passed = 0;
  constexpr int kTries = 3000;
  int urls = 0;
  for (int t = 0; t < kTries; ++t) {
    ParentalGate::resetForTests();
    ParentalGate::Ask([&urls] { ++urls; });
    // The weak reference turns null as soon as the gate is gone, which is how a right guess is
    // recognised; a raw pointer could be left dangling by the last click.
    nv::Ref<ParentalGate> g = gate();
    ASSERT_TRUE(g);
    bool answered = false;
    while (g && !answered) {
      const std::string& key = keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(child)];
      // Decided before the click, because the click may destroy the gate. A tick with nothing
      // typed is no answer, so the child just goes on pressing.
      answered = key == "ParentalGateAnswer" && !g->typed.empty();
      GameObject::find(key)->getComponent<nv::Button>()->click();
    }
    if (!g) ++passed;
    if (ParentalGate* open = gate()) open->Close();
    frames(1);
  }
  // The action must run once for every gate passed and for nothing else. The limit is 3000 / 100 =
  // 30, so at most 29 passes are allowed.
  EXPECT_EQ(urls, passed);
  EXPECT_LT(passed, kTries / 100) << passed << " of " << kTries;
}

TEST_F(ShellTest, TheGrownUpGateAsksANewQuestionEachTime) {
  boot();
  press("OnPlayClick");
  std::set<std::pair<int, int>> asked;
  for (int i = 0; i < 6; ++i) {
    press("OnTinfallDownload");
    ASSERT_NE(gate(), nullptr);
    asked.insert({gate()->first, gate()->second});
    EXPECT_GE(gate()->first, ParentalGate::kMinFirst);
    EXPECT_LE(gate()->first, ParentalGate::kMaxFirst);
    EXPECT_GE(gate()->second, ParentalGate::kMinSecond);
    EXPECT_LE(gate()->second, ParentalGate::kMaxSecond);
    backKey();
    frames(1);
  }
  // Numbers drawn at random may repeat, so the test asks only that six openings are not all alike.
  EXPECT_GT(asked.size(), 1u);
}

TEST_F(ShellTest, WithTheGateSwitchedOffLinksAndSharesLeaveAtOnce) {
  nv::Config::set("parental_gate", 0.0);
  boot();
  press("OnPlayClick");
  nv::PlatformEvents::clear();
  press("OnTinfallDownload");
  ads()->Share();
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(countEvents("url"), 1);
  EXPECT_EQ(countEvents("intent"), 1);
}

// The table of games ---------------------------------------------------------------------------

TEST_F(ShellTest, EveryGameOfTheTableIsARegisteredSceneOpenedByItsTileOnTheList) {
  boot();
  for (const GameRow& game : GameTable::Games()) {
    SCOPED_TRACE(game.scene);
    EXPECT_TRUE(nv::Scenes::has(game.scene));
    // Comparing addresses works because Games returns a reference to one lasting table and Find
    // points into it; a copied row would fail.
    EXPECT_EQ(GameTable::Find(game.scene), &game);
    press("OnPlayClick");
    ASSERT_TRUE(shown("minilist"));
    GameObject* tile = GameObject::find(game.tile.handler);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->parent(), GameObject::find("minilist"));
    EXPECT_EQ(tile->getComponent<nv::Button>()->handler, game.tile.handler);
    EXPECT_EQ(tile->child(1)->getComponent<nv::Text>()->text, game.tile.label);
    press(game.tile.handler);
    frames(1);
    EXPECT_EQ(nv::Scenes::activeName(), game.scene);
    Engine::get().loadNow(SceneNames::Menu);
    frames(1);
  }
}

TEST_F(ShellTest, RewardCodesComeFromTheTableAndAnUnknownOneDeliversNothing) {
  std::set<int> codes;
  for (const GameRow& game : GameTable::Games()) {
    SCOPED_TRACE(game.scene);
    if (game.rewardCode == 0) continue;
    EXPECT_TRUE(codes.insert(game.rewardCode).second) << "two games share a reward code";
    EXPECT_NE(game.deliverReward, nullptr);
    EXPECT_EQ(GameTable::ForReward(game.rewardCode), &game);
  }
  EXPECT_FALSE(codes.empty());
  // No row may use these: 0 stands for no reward, and 255 is the largest value the code's type
  // holds. A new game given code 4 would need this list changed.
  for (int code : {0, 4, 99, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(GameTable::ForReward(static_cast<std::uint8_t>(code)), nullptr);
    EXPECT_FALSE(RewardDispatch::Deliver(static_cast<std::uint8_t>(code)));
  }
}

// The rules come from progress and from each game's row: a key ruled twice, or a row that lost its
// keys, would let a bot run pass a bad write or a second game's progress be lost at a merge.
TEST(GameTableRules, EveryStoredKeyHasOneRuleWhoseAbsentValueIsInRangeAndJoinsByIt) {
  // The rules have to be installed before mergeRule is asked below. String keys are passed over
  // after the check for doubles, as a numeric range does not apply to them.
  StoredKeyRules::InstallMergeRules(GameTable::KeyRules());
  std::set<std::string> keys;
  for (const StoredKeyRules::Rule& rule : GameTable::KeyRules()) {
    SCOPED_TRACE(rule.key);
    EXPECT_TRUE(keys.insert(rule.key).second) << "two rules for one key";
    if (rule.isString) continue;
    EXPECT_TRUE(rule.fallback >= rule.min && rule.fallback <= rule.max) << "an absent key reads out of range";
    EXPECT_NE(nv::Prefs::mergeRule(rule.key), nv::MergeRule::Replace);
  }
  // Naming some keys outright makes a lost set of rules show, which the loop above would not
  // notice: it can only judge the rules that are there.
  for (const char* key :
       {Controller::kCoins, Controller::kG2Stars, Controller::kItemHelpCount, Controller::kMatchingCardLevel,
        Controller::kBurgerLevel, Controller::kFoodPackerHelp})
    EXPECT_EQ(keys.count(key), 1u) << key;
}

TEST_F(ShellTest, AButtonsColourAndPictureNeverSayOpposites) {
  // Green means go on, red means stop: a green cross or a red tick tells a child two things.
  std::vector<std::string> scenes = {"Menu"};
  for (const GameRow& row : GameTable::Games()) scenes.push_back(row.scene);
  int buttons = 0;
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    Engine::get().loadNow(scene);
    frames(1);
    for (nv::Button* b : Engine::get().findAll<nv::Button>()) {
      auto* face = b->gameObject()->getComponent<nv::Image>();
      if (!face) continue;
      for (int c = 0; c < b->gameObject()->childCount(); ++c) {
        auto* picture = b->gameObject()->child(c)->getComponent<nv::Image>();
        if (!picture) continue;
        SCOPED_TRACE(b->handler + ": " + face->sprite + " with " + picture->sprite);
        bool green = face->sprite.find("green") != std::string::npos;
        bool red = face->sprite.find("red") != std::string::npos;
        EXPECT_FALSE(green && picture->sprite == "cross");
        EXPECT_FALSE(red && picture->sprite == "tick");
        ++buttons;
      }
    }
  }
  // What is counted is pictures on buttons, so a button with two counts twice. The lower bound
  // keeps the test from passing because nothing was found to compare.
  EXPECT_GT(buttons, 20);
}

// In every game screen the home button and the back key lead to the same place, from either
// state of the list flag.
TEST_F(ShellTest, TheHomeButtonOfEveryGameDoesWhatTheBackKeyDoes) {
  enum class Way { Home, Back };
  for (const GameRow& game : GameTable::Games())
    for (bool toList : {false, true}) {
      // Slot 0 keeps where the home button led and slot 1 where the back key did. Each of the four
      // combinations per game boots afresh, so neither way out inherits the other's flag or scene.
      std::string where[2];
      for (Way way : {Way::Home, Way::Back}) {
        SCOPED_TRACE(std::string(game.scene) + (toList ? " list flag set " : " ") +
                     (way == Way::Home ? "home button" : "back key"));
        boot();
        Engine::get().loadNow(game.scene);
        frames(2);
        ASSERT_EQ(nv::Scenes::activeName(), game.scene);
        // Set only after the game has opened, because a menu on the way there would use it up.
        Loader::directmini = toList;
        GameObject* home = GameObject::find("OnHomeClick");
        ASSERT_NE(home, nullptr);
        EXPECT_GE(home->rectSize().x, 120);
        EXPECT_GE(home->rectSize().y, 120);
        EXPECT_LT(home->position().x, -300) << "left";
        EXPECT_GT(home->position().y, 700) << "top";
        if (way == Way::Home) press("OnHomeClick");
        else backKey();
        frames(2);
        EXPECT_EQ(nv::Scenes::activeName(), SceneNames::Menu);
        where[way == Way::Home ? 0 : 1] = shown("minilist") ? "list" : shown("menu") ? "title" : "nowhere";
        Engine::get().resetWorld();
        nv::testing::freshProcess();
      }
      EXPECT_EQ(where[0], where[1]) << game.scene;
    }
}

// The home button in the corner shares the top bar with the moves and coins: on every level it
// must leave them and every card free to tap.
TEST_F(ShellTest, TheMatchingCardsHomeButtonOverlapsNothingOnAnyLevel) {
  struct Box {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely touch do not overlap: one ending at x 100
    // and one starting there are both free.
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  // The two corners may come in any order. The mapping to the window can turn the vertical axis
  // over, so the smaller and larger values are picked here again.
  auto box = [](nv::Vec2 a, nv::Vec2 b) {
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  auto canvasBox = [&](GameObject* o) {
    nv::Vec3 c = o->position();
    nv::Vec2 h = o->rectSize() * 0.5f;
    return box(nv::Screen::canvasToWindow({c.x - h.x, c.y - h.y}),
               nv::Screen::canvasToWindow({c.x + h.x, c.y + h.y}));
  };
  for (int level = 1; level <= MatchCardController::kLastLevel; ++level) {
    SCOPED_TRACE(level);
    // The scene takes its level from the store, so the level is written before the load.
    nv::Prefs::setInt(Controller::kMatchingCardLevel, level);
    Engine::get().loadNow(MatchingCardsGame::kScene);
    frames(1);
    Box home = canvasBox(GameObject::find("OnHomeClick"));
    for (const char* badge : {"stepsdisp_badge", "coins_badge"})
      EXPECT_FALSE(home.overlaps(canvasBox(GameObject::find(badge)))) << badge;
    // Levels count from 1 and the list from 0, so level 1 is mlevel[0]. The controller is fetched
    // after the load so that it belongs to the scene just opened.
    GameObject* cards = MatchCardController::instance->mlevel[static_cast<size_t>(level - 1)];
    ASSERT_GT(cards->childCount(), 0);
    for (int k = 0; k < cards->childCount(); ++k) {
      GameObject* card = cards->child(k);
      nv::Vec3 c = card->position(), h = card->getComponent<nv::BoxCollider>()->size * 0.5f;
      // Cards live in the world and the button on the canvas, so both are turned into window
      // pixels before they are compared. A card centred at x 2 with a collider 1 wide spans 1.5 to
      // 2.5 before the camera maps it.
      nv::Vec3 a = nv::Camera::main()->worldToScreen({c.x - h.x, c.y - h.y, c.z});
      nv::Vec3 b = nv::Camera::main()->worldToScreen({c.x + h.x, c.y + h.y, c.z});
      EXPECT_FALSE(home.overlaps(box({a.x, a.y}, {b.x, b.y}))) << card->name();
    }
  }
}

}  // namespace
