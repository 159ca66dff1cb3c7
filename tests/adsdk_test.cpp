/*
 * Plays the simulated ad network frame by frame, headless and as in a window, and checks what the
 * game would hear, see and record. Handlers for the interstitial and video events write short
 * strings into one shared list, which tests compare whole, so order and duplicates count. The
 * fixture resets the world, the SDK, the input and that list before a test, and tests with several
 * cases do the same between them. Events reach the game only when its own frames run, so a test
 * that waits for an ad to close steps one frame more before it reads the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/simulated/SimulatedAdNetwork.h"
#include "platform/app/Subsystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"

namespace nv {
namespace {

constexpr double kStep = 1.0 / 60;
// The recording test expects this key masked down to its last two characters, and drops the last
// character to get a key that is refused. Change the key and those expectations together.
constexpr const char* kKey = "0a1b2c3d";

// A function's static, so handlers can reach the list without holding a pointer to a fixture that
// gtest destroys after its test.
std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

void listenToEverything() {
  // The lambdas keep only the pointer they are given, so pass string literals, which live as long
  // as the program.
  auto note = [](const char* what) { return [what] { heard().push_back(what); }; };
  auto noteError = [](const char* what) {
    return [what](const AdError& e) { heard().push_back(std::string(what) + " " + e.text()); };
  };
  auto& i = AdSdk::interstitialEvents();
  i.ready.add(note("i.ready"));
  i.loadFailed.add(noteError("i.loadFailed"));
  i.opened.add(note("i.opened"));
  i.shown.add(note("i.shown"));
  i.showFailed.add(noteError("i.showFailed"));
  i.closed.add(note("i.closed"));
  auto& v = AdSdk::rewardedVideoEvents();
  v.opened.add(note("v.opened"));
  v.closed.add(note("v.closed"));
  v.availabilityChanged.add([](bool on) { heard().push_back(on ? "v.available 1" : "v.available 0"); });
  v.started.add(note("v.started"));
  v.ended.add(note("v.ended"));
  v.rewarded.add([](const AdPlacement&) { heard().push_back("v.rewarded"); });
  v.showFailed.add(noteError("v.showFailed"));
  v.clicked.add([](const AdPlacement&) { heard().push_back("v.clicked"); });
}

// Keeps the whole sequence of pause calls, not just the last state: {true, false} proves one pause
// and one resume, where a flag would hide repeats. The update count shows whether scenes were
// stepped meanwhile.
class PauseWatcher : public ComponentOf<PauseWatcher> {
 public:
  static constexpr const char* kType = "PauseWatcher";
  std::vector<bool> pauses;
  int updates = 0;
  void onApplicationPause(bool paused) override { pauses.push_back(paused); }

 protected:
  void update() override { ++updates; }
};

// Builds a fresh draw list and takes the text of the whole screen, not of the ad alone. Looking
// for "Ad" works because the tests put no text of their own in the world.
std::vector<std::string> overlayTexts() {
  std::vector<std::string> out;
  for (auto& item : DrawList::build().items)
    if (item.kind == DrawItem::Kind::Text) out.push_back(item.text);
  return out;
}

// Matches whole strings: "5" is not found in a text such as "15".
bool has(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

class AdSdkTest : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  void SetUp() override {
    installSubsystems();
    restart();
  }
  void TearDown() override { teardown(); }

  // The order matters: listeners are added after AdSdk::reset, and the lists are emptied after the
  // world and the SDK are reset, so nothing those steps emit counts for the test. Static, like
  // start, as it touches only process-wide state.
  static void restart() {
    Engine::get().resetWorld();
    AdSdk::reset();
    Input::clear();
    PlatformEvents::setRecording(true);
    PlatformEvents::clear();
    heard().clear();
    listenToEverything();
  }

  // Initialised, first interstitial and video loaded, their events heard and forgotten.
  static void start() {
    AdSdk::init(kKey);
    AdSdk::loadInterstitial();
    // Load events arrive on the next frame. Without this step they would land in the list after
    // the clear and show up in the test's own expectations.
    frame();
    heard().clear();
  }
  static void set(const std::vector<std::string>& words) {
    std::string error;
    EXPECT_TRUE(AdSdk::applySetting(words, error)) << error;
  }
  static PauseWatcher* watcher() { return GameObject::create("watcher")->addComponent<PauseWatcher>(); }
  // Taps are given in window pixels while the button's centre is in canvas pixels. The result
  // depends on the screen size, so ask for it after any setSize.
  static Vec2 closeButton() { return Screen::canvasToWindow(SimulatedAdNetwork::kCloseCenter); }
};

TEST_F(AdSdkTest, EventsArriveOnALaterFrameInTheOrderTheyHappened) {
  AdSdk::init(kKey);
  AdSdk::loadInterstitial();
  EXPECT_TRUE(AdSdk::isInterstitialReady()) << "headless loads fill at once";
  EXPECT_TRUE(heard().empty()) << "nothing is delivered inside the call";
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"v.available 1", "i.ready"}));

  // A handler that loads again, as the game does on a failure, hears the outcome a frame later.
  heard().clear();
  set({"interstitial-load-fails", "42", "No", "fill"});
  // This handler loads from inside the delivery of the failure. The failure setting covers one
  // load only, so the retry succeeds, and its "i.ready" must not join the frame that is still
  // delivering.
  AdSdk::interstitialEvents().loadFailed.add([](const AdError&) { AdSdk::loadInterstitial(); });
  AdSdk::loadInterstitial();
  EXPECT_FALSE(AdSdk::isInterstitialReady());
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"i.loadFailed 42 : No fill"}));
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"i.loadFailed 42 : No fill", "i.ready"}));
}

// Covers the two ways a subscription ends: by its token, before anything fires, and by the death
// of its owner. The owner hears the first ready event, which shows that the later silence comes
// from its destruction.
TEST_F(AdSdkTest, RemovedAndTornDownSubscribersAreNeverCalled) {
  auto& ready = AdSdk::interstitialEvents().ready;
  int removedCalls = 0, ownedCalls = 0;
  AdSubscription removed = ready.add([&] { ++removedCalls; });
  PauseWatcher* owner = watcher();
  ready.add([&] { ++ownedCalls; }, owner);
  ready.remove(removed);
  start();
  EXPECT_EQ(ownedCalls, 1);

  GameObject::destroy(owner->gameObject());
  Engine::get().frame(kStep);
  set({"interstitial-ready", "0"});
  set({"interstitial-ready", "1"});
  // Turning ready off and on again makes a second ready event without a load. The list still
  // receives it, so only the ended subscriptions went quiet.
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"i.ready"}));
  EXPECT_EQ(ownedCalls, 1) << "the owner was torn down";
  EXPECT_EQ(removedCalls, 0);
}

TEST_F(AdSdkTest, HeadlessVideoPausesTheGameForOneSecondThenRewards) {
  PauseWatcher* game = watcher();
  start();
  ASSERT_TRUE(AdSdk::isRewardedVideoAvailable());
  int updates = game->updates;

  AdSdk::showRewardedVideo();
  ASSERT_TRUE(AdSdk::fullScreenShowing());
  // At 60 frames a second the video lasts 60 frames: it still shows after 59 and is gone after the
  // next.
  frames(59);
  EXPECT_TRUE(AdSdk::fullScreenShowing());
  EXPECT_EQ(game->pauses, (std::vector<bool>{true}));
  frame();
  EXPECT_FALSE(AdSdk::fullScreenShowing()) << "1 s of frames";
  EXPECT_EQ(game->pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(game->updates, updates) << "the scenes get no frame steps behind the ad";
  EXPECT_TRUE(heard().empty()) << "events reach the game when it runs again";

  // The game's first frame after the ad delivers the whole backlog at once, in the order it
  // happened. Availability drops as the video is used and returns after the close.
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"v.opened", "v.available 0", "v.started", "v.ended",
                                               "v.rewarded", "v.closed", "v.available 1"}));
  EXPECT_TRUE(AdSdk::isRewardedVideoAvailable()) << "the next video is fetched by itself";
}

TEST_F(AdSdkTest, VideoLengthAndOutcomeFollowTheSettings) {
  struct Case {
    std::vector<std::vector<std::string>> settings;
    // Seconds times 60, so 2.5 s gives 150. A length of zero still occupies one frame.
    int framesShown;
    bool rewarded;
  };
  const Case cases[] = {
      {{}, 60, true},
      {{{"video-outcome", "closed"}}, 60, false},
      {{{"video-seconds", "2.5"}}, 150, true},
      {{{"video-seconds", "0"}, {"video-outcome", "rewarded"}}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.framesShown << " frames, rewarded " << c.rewarded);
    restart();
    start();
    for (auto& s : c.settings) set(s);
    AdSdk::showRewardedVideo();
    frames(c.framesShown - 1);
    EXPECT_TRUE(AdSdk::fullScreenShowing());
    // The first of these frames ends the ad; the second lets the game run and hear the events.
    frames(2);
    EXPECT_FALSE(AdSdk::fullScreenShowing());
    EXPECT_EQ(has(heard(), "v.rewarded"), c.rewarded);
    EXPECT_EQ(has(heard(), "v.ended"), c.rewarded);
    EXPECT_TRUE(has(heard(), "v.closed"));
  }
}

TEST_F(AdSdkTest, VideoCountsDownFiveSecondsInAWindow) {
  AdSdk::setInteractive(true);
  start();
  AdSdk::showRewardedVideo();
  // Each pass reads the digit on the first frame of its second, then runs the other 59. Five
  // passes make 300 frames, after which the ad must have closed itself.
  for (const char* digit : {"5", "4", "3", "2", "1"}) {
    frame();
    auto texts = overlayTexts();
    EXPECT_TRUE(has(texts, digit)) << digit;
    EXPECT_TRUE(has(texts, "Ad"));
    frames(59);
  }
  EXPECT_FALSE(AdSdk::fullScreenShowing());
  frame();
  EXPECT_TRUE(has(heard(), "v.rewarded"));
}

TEST_F(AdSdkTest, ClosingAVideoEarlyForfeitsTheReward) {
  enum class Way { BackKey, Tap, ReleaseOfAPressBeforeTheAd };
  struct Case {
    const char* what;
    Way way;
    // Where the press and the release land, in window pixels. Closing needs both on the button: a
    // press there released on the card neither closes the ad nor counts as a click.
    Vec2 down, up;
    bool closes;
    bool clicked;
  };
  // 400 canvas pixels below the centre: on the card, clear of the close button.
  Vec2 body = Screen::canvasToWindow({0, -400});
  const Case cases[] = {
      {"back key", Way::BackKey, {}, {}, true, false},
      {"tap on close", Way::Tap, closeButton(), closeButton(), true, false},
      {"press on close, release away", Way::Tap, closeButton(), body, false, false},
      {"tap on the card", Way::Tap, body, body, false, true},
      {"press before the ad, release on it", Way::ReleaseOfAPressBeforeTheAd, body, body, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    PauseWatcher* game = watcher();
    start();
    if (c.way == Way::ReleaseOfAPressBeforeTheAd) {
      // The press is used up by a game frame before the ad opens, so the ad sees a release without
      // its press and must ignore it.
      Input::queue(Input::EventKind::PointerDown, c.down);
      Engine::get().frame(kStep);
    }
    AdSdk::showRewardedVideo();
    frame();
    if (c.way == Way::BackKey) {
      Input::queue(Input::EventKind::BackKey);
      frame();
    } else if (c.way == Way::Tap) {
      tap(c.down, c.up);
    } else {
      Input::queue(Input::EventKind::PointerUp, c.up);
      frame();
    }
    EXPECT_EQ(AdSdk::fullScreenShowing(), !c.closes);
    // Events wait for the game to run again, as the game's loop is paused behind the ad.
    frames(60);
    frame();
    EXPECT_EQ(has(heard(), "v.rewarded"), !c.closes) << "a video left open plays out and rewards";
    EXPECT_TRUE(has(heard(), "v.closed"));
    EXPECT_EQ(has(heard(), "v.clicked"), c.clicked);
    EXPECT_EQ(game->pauses, (std::vector<bool>{true, false}));
  }
}

TEST_F(AdSdkTest, InterstitialClosesItselfHeadlessButWaitsForAPersonInAWindow) {
  PauseWatcher* game = watcher();
  start();
  AdSdk::showInterstitial();
  EXPECT_FALSE(AdSdk::isInterstitialReady()) << "an interstitial shows once";
  // Headless, the interstitial closes after the same 60 frames as a video. In the window case
  // below, 600 frames pass and it is still open until it is tapped.
  frames(60);
  EXPECT_FALSE(AdSdk::fullScreenShowing());
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"i.opened", "i.shown", "i.closed"}));
  EXPECT_EQ(game->pauses, (std::vector<bool>{true, false}));

  restart();
  AdSdk::setInteractive(true);
  start();
  AdSdk::showInterstitial();
  frames(600);
  ASSERT_TRUE(AdSdk::fullScreenShowing());
  EXPECT_TRUE(has(overlayTexts(), "Ad"));
  tap(closeButton());
  EXPECT_FALSE(AdSdk::fullScreenShowing());

  // One switch: its press closes a house ad, never a video (that would forfeit its reward).
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "video" : "interstitial");
    restart();
    AdSdk::setInteractive(true);
    start();
    video ? AdSdk::showRewardedVideo() : AdSdk::showInterstitial();
    frame();
    Input::queueKey(Input::Key::Space);
    frame();
    // `video` doubles as the expected answer: the interstitial must be gone after the key, the
    // video still there.
    EXPECT_EQ(AdSdk::fullScreenShowing(), video);
  }
}

// Relative luminance contrast of two opaque colours (1 to 21).
double contrast(Color a, Color b) {
  auto lum = [](Color c) {
    // Undoes the sRGB curve of a channel, with the straight part near black. The weights below add
    // up to 1, so white has luminance 1 and black 0.
    auto ch = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
  };
  double la = lum(a), lb = lum(b);
  // The brighter colour goes on top, so the order of the arguments does not matter. White against
  // black gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(AdSdkTest, TheCloseButtonIsBigClearAndInsideTheCard) {
  // A window smaller than the design canvas, so the drawn sizes must be divided by the canvas
  // scale before they are compared with 120 canvas pixels.
  Screen::setSize(540, 960);
  AdSdk::setInteractive(true);
  start();
  AdSdk::showInterstitial();
  frame();
  ASSERT_TRUE(AdSdk::fullScreenShowing());
  DrawList list = DrawList::build();
  float k = Screen::canvasScale();
  // These point into `list`, which must stay alive and unchanged while they are used. The last
  // match wins if a sprite is drawn more than once.
  const DrawItem* card = nullptr;
  const DrawItem* close = nullptr;
  for (auto& item : list.items) {
    if (item.kind == DrawItem::Kind::Sprite && item.sprite == "panel") card = &item;
    if (item.kind == DrawItem::Kind::Sprite && item.sprite == "circle") close = &item;
  }
  ASSERT_NE(card, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_GE(close->rect.w / k, 120);
  EXPECT_GE(close->rect.h / k, 120);
  // Inside the card, so it never lies over the game's own badges at the top of the screen.
  EXPECT_GE(close->rect.x, card->rect.x);
  EXPECT_GE(close->rect.y, card->rect.y);
  EXPECT_LE(close->rect.x + close->rect.w, card->rect.x + card->rect.w);
  EXPECT_GE(contrast(close->color, card->color), 7.0);
  // The contrast above ignores alpha, so its figure holds only for an opaque button.
  EXPECT_EQ(close->color.a, 1.0f);
  tap(closeButton());
  EXPECT_FALSE(AdSdk::fullScreenShowing());
}

// Two kinds of failure: one arranged by a setting, with its own code and its words joined by
// spaces, and one the SDK reports itself when nothing is loaded.
TEST_F(AdSdkTest, ShowingWithNothingLoadedFailsWithoutPausing) {
  PauseWatcher* game = watcher();
  start();
  set({"video-show-fails", "7", "Not", "today"});
  AdSdk::showRewardedVideo();
  EXPECT_FALSE(AdSdk::fullScreenShowing());
  set({"interstitial-ready", "0"});
  AdSdk::showInterstitial();
  frame();
  // The exact list also shows that no opened, closed or availability event came with the failures.
  EXPECT_EQ(heard(), (std::vector<std::string>{"v.showFailed 7 : Not today",
                                               "i.showFailed 2 : No interstitial loaded"}));
  EXPECT_TRUE(game->pauses.empty());
  EXPECT_TRUE(AdSdk::isRewardedVideoAvailable()) << "a failed show keeps the video";
  AdSdk::showRewardedVideo();
  EXPECT_TRUE(AdSdk::fullScreenShowing()) << "the failure was for the next show only";
}

TEST_F(AdSdkTest, ReadyAndAvailableSettingsHoldUntilChanged) {
  start();
  set({"interstitial-ready", "0"});
  set({"video-available", "0"});
  EXPECT_FALSE(AdSdk::isInterstitialReady());
  EXPECT_FALSE(AdSdk::isRewardedVideoAvailable());
  AdSdk::loadInterstitial();
  AdSdk::loadDemandOnlyRewardedVideo("0");
  frames(30);
  // Losing the interstitial makes no event, unlike losing the video. The two loads stay pending:
  // they neither succeed nor fail while the settings hold.
  EXPECT_EQ(heard(), (std::vector<std::string>{"v.available 0"})) << "loads wait for fill";

  set({"interstitial-ready", "1"});
  set({"video-available", "1"});
  EXPECT_TRUE(AdSdk::isInterstitialReady());
  EXPECT_TRUE(AdSdk::isRewardedVideoAvailable());
  frame();
  // The list was not cleared in between, so the first entry is the one checked above.
  EXPECT_EQ(heard(), (std::vector<std::string>{"v.available 0", "i.ready", "v.available 1"}));
}

TEST_F(AdSdkTest, BadSettingsAreRefusedWithAReason) {
  // Covers missing, unknown and surplus words, values out of range, and numbers that do not parse
  // as a whole ("4x2", " 2") or are not finite ("1e999", "nan").
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"no-such-setting", "1"},
      {"interstitial-ready"},
      {"interstitial-ready", "2"},
      {"video-available", "1", "0"},
      {"interstitial-load-fails", "42"},
      {"interstitial-load-fails", "4x2", "No fill"},
      {"video-show-fails", "", "No"},
      {"video-outcome", "maybe"},
      {"video-seconds", "-1"},
      {"video-seconds", "abc"},
      {"video-seconds", "1e999"},
      {"video-seconds", "nan"},
      {"video-seconds", " 2"},
      {"fill-rate", "1.5"},
  };
  start();
  for (auto& words : bad) {
    std::string error;
    EXPECT_FALSE(AdSdk::applySetting(words, error)) << (words.empty() ? "" : words[0]);
    EXPECT_FALSE(error.empty());
    // The reason must name the setting it refuses; an empty command has no name to give.
    if (!words.empty()) {
      EXPECT_NE(error.find(words[0]), std::string::npos) << error;
    }
  }
  // Nothing of them stuck: the video still plays 1 s and rewards.
  AdSdk::showRewardedVideo();
  frames(60);
  EXPECT_FALSE(AdSdk::fullScreenShowing());
  frame();
  EXPECT_TRUE(has(heard(), "v.rewarded"));
}

TEST_F(AdSdkTest, EveryCallIsRecordedAndTheKeyNeverInTheClear) {
  AdSdk::setClientSideCallbacks(true);
  AdSdk::validateIntegration();
  AdSdk::setMetaData("cache_flag", "IMAGE");
  AdSdk::init(kKey);
  AdSdk::loadInterstitial();
  AdSdk::loadDemandOnlyRewardedVideo("0");
  AdSdk::setAdaptersDebug(true);
  AdSdk::isInterstitialReady();
  AdSdk::isRewardedVideoAvailable();
  AdSdk::onApplicationPause(true);
  auto calls = PlatformEvents::take();
  const std::vector<nlohmann::json> expected = {
      {{"type", "ad"}, {"call", "setClientSideCallbacks"}, {"enabled", true}},
      {{"type", "ad"}, {"call", "validateIntegration"}},
      {{"type", "ad"}, {"call", "setMetaData"}, {"key", "cache_flag"}, {"value", "IMAGE"}},
      {{"type", "ad"}, {"call", "init"}, {"appKey", "******3d"}},
      {{"type", "ad"}, {"call", "loadInterstitial"}},
      {{"type", "ad"}, {"call", "loadDemandOnlyRewardedVideo"}, {"instanceId", "0"}},
      {{"type", "ad"}, {"call", "setAdaptersDebug"}, {"enabled", true}},
      {{"type", "ad"}, {"call", "isInterstitialReady"}, {"result", true}},
      {{"type", "ad"}, {"call", "isRewardedVideoAvailable"}, {"result", true}},
      {{"type", "ad"}, {"call", "onApplicationPause"}, {"paused", true}},
  };
  // Compares the whole record in order, so a missing call or an extra one fails. The two readiness
  // questions are recorded with their answers, which makes asking them an event too.
  EXPECT_EQ(calls, expected);

  AdSdk::reset();
  AdSdk::init("0a1b2c3");  // one short: refused
  std::string everything = nlohmann::json(PlatformEvents::take()).dump();
  // The refused key is also the start of kKey, so this one search would find either of them in the
  // clear.
  EXPECT_EQ(everything.find("0a1b2c3"), std::string::npos) << everything;
  EXPECT_NE(everything.find("\"log\""), std::string::npos) << "a refused key is logged, masked";
}

TEST_F(AdSdkTest, LoadsWaitForInitAndABadKeyLeavesAdsOff) {
  AdSdk::loadInterstitial();
  frames(5);
  EXPECT_TRUE(heard().empty());
  AdSdk::init(kKey);
  // The load asked for before init was kept, not dropped: init alone brings its ready event.
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"v.available 1", "i.ready"}));

  restart();
  AdSdk::init("not a key");
  AdSdk::loadInterstitial();
  frames(5);
  EXPECT_TRUE(heard().empty()) << "no failure to retry, so no retry loop";
  EXPECT_FALSE(AdSdk::isInterstitialReady());
}

TEST_F(AdSdkTest, LoadTimeAndFillComeFromTheSettings) {
  AdSdk::setLoadSeconds(2);
  AdSdk::init(kKey);
  AdSdk::loadInterstitial();
  // Two seconds are 120 frames. The checks at 110 and 130 leave ten frames on either side, so they
  // do not hang on the exact frame of arrival.
  frames(110);
  EXPECT_FALSE(AdSdk::isInterstitialReady());
  EXPECT_TRUE(heard().empty());
  frames(20);
  EXPECT_TRUE(AdSdk::isInterstitialReady());
  EXPECT_EQ(heard(), (std::vector<std::string>{"i.ready", "v.available 1"}));

  restart();
  AdSdk::setFillRate(0);
  start();
  // start() has already had one failed load and forgotten it, so the list below holds only this
  // second one. No availability event appears, as the video found no fill either.
  AdSdk::loadInterstitial();
  frame();
  EXPECT_EQ(heard(), (std::vector<std::string>{"i.loadFailed 1 : No fill"}));
  AdSdk::loadBanner(AdSdk::BannerSize::Standard, AdSdk::BannerPosition::Bottom);
  EXPECT_FALSE(AdSdk::state().bannerShowing);
}

TEST_F(AdSdkTest, BannerIsShownAndDestroyedOnce) {
  AdSdk::loadBanner(AdSdk::BannerSize::Standard, AdSdk::BannerPosition::Bottom);
  EXPECT_FALSE(AdSdk::state().bannerShowing) << "waits for init";
  AdSdk::init(kKey);
  EXPECT_TRUE(AdSdk::state().bannerShowing);
  frame();
  EXPECT_TRUE(has(overlayTexts(), "Ad"));
  AdSdk::destroyBanner();
  // The second call must do nothing; the record below would otherwise hold two destroyed entries.
  AdSdk::destroyBanner();
  EXPECT_FALSE(has(overlayTexts(), "Ad"));

  std::vector<nlohmann::json> banners;
  // The init call is recorded as well, under another type, so only the banner entries are kept for
  // the comparison.
  for (auto& e : PlatformEvents::take())
    if (e["type"] == "banner") banners.push_back(e);
  EXPECT_EQ(banners, (std::vector<nlohmann::json>{{{"type", "banner"}, {"state", "shown"}},
                                                  {{"type", "banner"}, {"state", "destroyed"}}}));
}

}  // namespace
}  // namespace nv
