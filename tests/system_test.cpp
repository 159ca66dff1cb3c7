/*
 * Makes the Java calls the game uses for toasts and sharing, opens links and asks to quit, then
 * checks what the desktop bridge makes of it. toast() and share() build the call chains;
 * DesktopBridge turns them into a toast queue, clipboard text and a call log, and hands links and
 * texts to system handlers when some are set, while PlatformEvents records what happened as JSON.
 * Bridge and events are shared by the whole process, so SetUp() resets both and table tests clean
 * up again between cases. Toast time stands still until a test runs frames or steps a full-screen
 * ad.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game_driver.h"
#include "platform/ads/AdSdk.h"
#include "platform/app/Subsystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/system/System.h"
#include "platform/system/android/Android.h"
#include "platform/system/desktop/DesktopBridge.h"

namespace nv {
namespace {

// One frame at 60 a second, for stepping an ad by hand without the driver's frame().
constexpr double kStep = 1.0 / 60;

// As the game shows a toast.
void toast(const std::string& text) {
  // The order of these calls shows in the bridge's log, which ToastGoesThroughTheBridgeAsOnAPhone
  // compares whole: activity, length, makeText, show.
  JavaClass toastClass("android.widget.Toast");
  JavaObject activity = currentActivity();
  int length = toastClass.getStatic("LENGTH_LONG").asInt();
  toastClass.callStatic("makeText", {activity, text, length}).asObject().call("show");
}

// As the game shares: an intent with its extras, through a chooser when `chooserTitle` is given.
void share(const std::string& text, const std::string& subject, const std::string& chooserTitle) {
  JavaClass intentClass("android.content.Intent");
  JavaObject intent = JavaObject::create("android.content.Intent");
  intent.call("setAction", {intentClass.getStatic("ACTION_SEND")});
  intent.call("setType", {"text/plain"});
  // An empty subject adds no extra at all, so the recorded event then carries the text alone.
  if (!subject.empty()) intent.call("putExtra", {intentClass.getStatic("EXTRA_SUBJECT"), subject});
  intent.call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), text});
  // createChooser gives back a new intent around the first one; it takes over the variable so that
  // startActivity below launches the chooser. Without a title the plain intent goes out and its
  // event has a null chooser.
  if (!chooserTitle.empty())
    intent = intentClass.callStatic("createChooser", {intent, chooserTitle}).asObject();
  currentActivity().call("startActivity", {intent});
}

// The engine's frame always: toasts keep the system's time, ad or not.
class SystemTest : public ::testing::Test, protected testing::GameDriver<testing::FrameRuns::Engine> {
 protected:
  void SetUp() override {
    installSubsystems();
    Engine::get().resetWorld();
    AdSdk::reset();
    DesktopBridge::get().reset();
    // Recording is switched on and cleared last, so that nothing the resets above may record is
    // counted by a test.
    PlatformEvents::setRecording(true);
    PlatformEvents::clear();
  }
  // The bridge outlives the test, and handlers set on it hold references to the test's locals; the
  // reset drops them.
  void TearDown() override { DesktopBridge::get().reset(); }
  // Gives an empty string when no toast is up, which lets the tables write "none" as "".
  static std::string shownToast() {
    auto* t = DesktopBridge::get().currentToast();
    return t ? t->text : "";
  }
};

TEST_F(SystemTest, AToastIsBigEnoughToNoticeAtEveryWindowSize) {
  toast("Reward Successfull");
  frame();
  for (auto [w, h] :
       {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1200, 600}, std::pair{200, 300}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::setSize(w, h);
    // Read after setSize(), as the scale follows the window. Dividing drawn pixels by it gives
    // canvas px, the same measure at every size.
    float k = Screen::canvasScale();
    DrawList list = DrawList::build();
    // Points into `list`, which is why the built list is kept in a variable while the checks run.
    const DrawItem* text = nullptr;
    for (auto& item : list.items)
      if (item.kind == DrawItem::Kind::Text && item.text == "Reward Successfull") text = &item;
    ASSERT_NE(text, nullptr);
    // The allowance of 1 / k is one real pixel lost to rounding: at a scale of 0.5 the letters may
    // come out at 46 canvas px instead of 48.
    EXPECT_GE(text->textSize / k, 48 - 1 / k) << "letters, in canvas px";
    EXPECT_GE(text->rect.h / k, 48);
  }
  // The window size is global and SetUp() does not set it, so it is put back for the tests that
  // follow.
  Screen::setSize(540, 960);
}

// Hours of play through the bridge keep no growing history; the calls still work.
TEST_F(SystemTest, ALongSessionKeepsItsRecordsSmall) {
  constexpr int kCalls = 5000;
  for (int i = 0; i < kCalls; ++i) {
    toast("toast " + std::to_string(i));
    share("text", "subject", "Share");
  }
  const auto& log = DesktopBridge::get().callLog();
  // The two bounds leave the bridge free to trim in batches: the log may reach twice kKeptCalls,
  // but must still hold at least that many recent calls.
  EXPECT_LE(log.size(), 2 * DesktopBridge::kKeptCalls);
  EXPECT_GE(log.size(), DesktopBridge::kKeptCalls);
  // rfind() from position 0 can match only at the start, so this is a prefix test; the intent's
  // number is left out because it depends on how many objects were made before.
  EXPECT_EQ(log.back().rfind("android.app.Activity@1.startActivity(android.content.Intent@", 0), 0u)
      << "the activity outlives every other object: " << log.back();
  // No frame ran in the loop, so no toast timed out: the queue filled up and later toasts, the
  // share ones included, were turned away.
  EXPECT_EQ(DesktopBridge::get().toastCount(), DesktopBridge::kMaxQueuedToasts);
  EXPECT_EQ(shownToast(), "toast 0") << "the backlog keeps its oldest, as a phone shows them in turn";
  EXPECT_EQ(DesktopBridge::get().clipboardText(), "text");
}

TEST_F(SystemTest, ToastGoesThroughTheBridgeAsOnAPhone) {
  toast("Reward Successfull");
  // Objects are numbered in order of creation from 1 after a reset, so the activity is @1 and the
  // toast @2, and strings are logged in quotes.
  EXPECT_EQ(DesktopBridge::get().callLog(),
            (std::vector<std::string>{
                "currentActivity -> android.app.Activity@1",
                "android.widget.Toast.LENGTH_LONG -> 1",
                "android.widget.Toast.makeText(android.app.Activity@1, \"Reward Successfull\", 1) -> "
                "android.widget.Toast@2",
                "android.widget.Toast@2.show()",
            }));
  EXPECT_EQ(eventsOf("toast"),
            (std::vector<nlohmann::json>{{{"type", "toast"}, {"text", "Reward Successfull"}}}));
}

TEST_F(SystemTest, ToastsQueueAndEachStaysThreeAndAHalfSeconds) {
  toast("Video not Ready!");
  toast("RV:7 : Oops");
  frame();
  bool drawn = false;
  for (auto& item : DrawList::build().items) drawn = drawn || item.text == "Video not Ready!";
  EXPECT_TRUE(drawn);

  // The times add up with the single frame above: 3.42 s is before the change at 3.5 and 3.62
  // after it; 6.82 is before the second toast's end at 7.0 and 7.12 after it.
  seconds(3.4);
  EXPECT_EQ(shownToast(), "Video not Ready!");
  seconds(0.2);
  EXPECT_EQ(shownToast(), "RV:7 : Oops") << "the next one follows, as on Android";
  seconds(3.2);
  EXPECT_EQ(shownToast(), "RV:7 : Oops");
  seconds(0.3);
  EXPECT_EQ(DesktopBridge::get().currentToast(), nullptr);
}

TEST_F(SystemTest, ToastsKeepTheirTimeOverAFullScreenAd) {
  std::string error;
  // Ten seconds make the ad outlast the toast's three and a half, so the toast must end while the
  // ad still covers the screen.
  ASSERT_TRUE(AdSdk::applySetting({"video-seconds", "10"}, error)) << error;
  AdSdk::init("0a1b2c3d");
  toast("Video not Ready!");
  AdSdk::showRewardedVideo();
  // 216 steps of 1/60 s are 3.6 s. frame() is not called, so the toast's clock has to move with
  // the ad's own stepping.
  for (int k = 0; k < 216; ++k) AdSdk::stepFullScreen(static_cast<float>(kStep));
  EXPECT_TRUE(AdSdk::fullScreenShowing());
  EXPECT_EQ(DesktopBridge::get().currentToast(), nullptr) << "3.6 s have passed for the system";
}

TEST_F(SystemTest, ShareBecomesAnIntentEventAndTheClipboardText) {
  struct Case {
    std::string subject, chooser;
    nlohmann::json expected;
  };
  const std::string text = "I Challenge to beat my score:\n\nhttps://example.org/game";
  const Case cases[] = {
      {"",
       "",
       {{"type", "intent"},
        {"action", "android.intent.action.SEND"},
        {"mimeType", "text/plain"},
        {"extras", {{"android.intent.extra.TEXT", text}}},
        {"chooser", nullptr}}},
      {"Beat Me!",
       "Share Game Via..",
       {{"type", "intent"},
        {"action", "android.intent.action.SEND"},
        {"mimeType", "text/plain"},
        {"extras", {{"android.intent.extra.SUBJECT", "Beat Me!"}, {"android.intent.extra.TEXT", text}}},
        {"chooser", "Share Game Via.."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chooser);
    // Toasts queue, so one left from the previous case would still be the one shown.
    DesktopBridge::get().reset();
    PlatformEvents::clear();
    share(text, c.subject, c.chooser);
    EXPECT_EQ(eventsOf("intent"), (std::vector<nlohmann::json>{c.expected}));
    EXPECT_EQ(DesktopBridge::get().clipboardText(), text);
    EXPECT_EQ(shownToast(), DesktopBridge::kCopiedToast);
  }
}

TEST_F(SystemTest, OnlyHttpsLinksOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The scheme matches in either case, a host must follow it, and a space or a line break refuses
  // the link wherever it stands.
  const Case cases[] = {
      {"https://example.org/store?id=1", true},
      {"HTTPS://example.org/", true},
      {"http://example.org/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    PlatformEvents::clear();
    openUrl(c.url);
    auto urls = eventsOf("url");
    EXPECT_EQ(urls.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(urls[0]["url"], c.url);
    }
    EXPECT_EQ(eventsOf("log").size(), c.opens ? 0u : 1u) << "a refusal is logged";
  }
}

TEST_F(SystemTest, ALinkOrShareNothingCanTakeIsLoggedAndToldInAToast) {
  struct Case {
    const char* name;
    bool handlers;  // a window's, else none (headless)
    bool systemTakesIt;
    std::function<void()> act;
    std::string toast;  // empty: none
    size_t logLines;
  };
  auto openLink = [] { openUrl("https://example.org/store"); };
  auto shareText = [] { share("Beat me!", "", ""); };
  // With handlers set, a refusal gives one log line and a toast. Headless, a link passes silently,
  // while a share still lands on the bridge's own clipboard and says so.
  const Case cases[] = {
      {"link, no browser", true, false, openLink, DesktopBridge::kNoAppForLinkToast, 1},
      {"link opened", true, true, openLink, "", 0},
      {"link, headless", false, false, openLink, "", 0},
      {"share, no clipboard", true, false, shareText, DesktopBridge::kNoAppForShareToast, 1},
      {"share copied", true, true, shareText, DesktopBridge::kCopiedToast, 0},
      {"share, headless", false, false, shareText, DesktopBridge::kCopiedToast, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopBridge::get().reset();
    PlatformEvents::clear();
    std::vector<std::string> handed;
    auto handler = [&](const std::string& what) {
      handed.push_back(what);
      return c.systemTakesIt;
    };
    // The first handler takes links and the second the text to copy; one function serves both
    // because a case uses just one of them.
    if (c.handlers) DesktopBridge::get().setSystemHandlers({handler, handler, nullptr, nullptr});
    c.act();
    EXPECT_EQ(handed.size(), c.handlers ? 1u : 0u) << "headless never hands anything to the system";
    EXPECT_EQ(shownToast(), c.toast);
    auto toasts = eventsOf("toast");
    EXPECT_EQ(toasts.size(), c.toast.empty() ? 0u : 1u);
    EXPECT_EQ(eventsOf("log").size(), c.logLines);
  }
}

// The browser's share sheet, where there is one, takes the text; else the clipboard does, with its toast.
TEST_F(SystemTest, AShareSheetTakesTheTextBeforeTheClipboard) {
  struct Case {
    const char* name;
    bool sheetTakesIt;
    std::vector<std::string> handed;
    std::string toast;
  };
  const Case cases[] = {
      {"sheet", true, {"sheet"}, ""},
      {"no sheet", false, {"sheet", "clipboard"}, DesktopBridge::kCopiedToast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopBridge::get().reset();
    PlatformEvents::clear();
    // Both handlers write to one list, so comparing it checks the order too: the clipboard is
    // asked after the sheet has refused, and not at all when it accepts.
    std::vector<std::string> handed;
    DesktopBridge::SystemHandlers handlers;
    handlers.writeClipboard = [&](const std::string&) {
      handed.push_back("clipboard");
      return true;
    };
    handlers.shareSheet = [&](const std::string& text) {
      EXPECT_EQ(text, "Beat me!");
      handed.push_back("sheet");
      return c.sheetTakesIt;
    };
    DesktopBridge::get().setSystemHandlers(handlers);
    share("Beat me!", "", "");
    EXPECT_EQ(handed, c.handed);
    EXPECT_EQ(shownToast(), c.toast);
    EXPECT_EQ(eventsOf("intent").size(), 1u);
  }
}

TEST_F(SystemTest, AnOpenerThatEndsWithoutOpeningIsToldOnALaterFrame) {
  std::vector<std::string> ended;
  // True from the first handler means an opener was started, not that the link opened. The third
  // reports the links whose opener has since failed; the exchange empties the list, so a link is
  // reported once.
  DesktopBridge::get().setSystemHandlers(
      {[](const std::string&) { return true; }, nullptr, [&] { return std::exchange(ended, {}); }, nullptr});
  openUrl("https://example.org/store");
  frame();
  EXPECT_EQ(shownToast(), "") << "still opening";
  ended = {"https://example.org/store"};
  frame();
  EXPECT_EQ(shownToast(), DesktopBridge::kNoAppForLinkToast);
  auto log = eventsOf("log");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0]["text"].get<std::string>().find("https://example.org/store"), std::string::npos);
}

TEST_F(SystemTest, QuitIsRecordedAndFlagged) {
  EXPECT_FALSE(quitRequested());
  // Raises a flag and records an event but returns, so the caller runs on.
  requestQuit();
  EXPECT_TRUE(quitRequested());
  EXPECT_EQ(eventsOf("quit").size(), 1u);
}

TEST_F(SystemTest, UnknownCallsGiveNothingAndAreLogged) {
  EXPECT_EQ(JavaClass("android.widget.Toast").getStatic("LENGTH_FOREVER").kind(), JavaValue::Kind::Null);
  EXPECT_TRUE(JavaObject::create("android.os.Vibrator").isNull());
  // A call on a null object gives Null again, so a chain such as
  // makeText(...).asObject().call("show") ends quietly when its first call fails.
  EXPECT_EQ(JavaObject().call("show").kind(), JavaValue::Kind::Null);
  EXPECT_TRUE(
      JavaClass("android.widget.Toast").callStatic("makeText", {"no activity", 1}).asObject().isNull());
  EXPECT_TRUE(eventsOf("toast").empty());
  // One entry for each of the four failing calls above.
  EXPECT_EQ(DesktopBridge::get().callLog().size(), 4u) << "failed calls are in the log too";
}

}  // namespace
}  // namespace nv
