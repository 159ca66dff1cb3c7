/*
 * Plays the FeedTheFood scene and checks the queue of items, the judging of taps, the clock, the
 * hold after a wrong tap and what a round stores. The fixture gives each test a fresh process
 * state and a fixed random seed; a test then stores its settings, loads the scene and steps frames
 * until the countdown is over. The settings have to be stored after the reset and before the load,
 * which is when the number of kinds is taken up. Tests act through taps, presses or direct calls
 * and read the result from the fields of TapFoodControl::main. Those that loop over a table of
 * cases reset again for each row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "game_driver.h"
#include "games/feedthefood/ButtonClick.h"
#include "games/feedthefood/TapFoodControl.h"
#include "platform/ads/AdSdk.h"
#include "platform/components/Camera.h"
#include "platform/components/Image.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/AdsManager.h"
#include "shell/ParentSettings.h"

namespace {

using nv::Engine;
using nv::GameObject;

constexpr const char* kScene = "FeedTheFood";

// The real scene in a 540x960 window, every process-wide state fresh; 6 kinds by default so no
// tutorial stands in the way. Taps go through the real input path.
class FeedTheFood : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override { reset(); }
  static void reset() {
    nv::testing::freshProcess();
    // Makes the drawn kinds the same in each run; a test that wants another sequence seeds again
    // before play().
    nv::Random::seed(11);
  }
  void TearDown() override { teardown(); }

  // Loads the scene with `kinds` stored and waits out the countdown (no tutorial at 6).
  static void play(int kinds = 6) {
    nv::Prefs::setInt(Controller::kItemHelpCount, kinds);
    Engine::get().loadNow(kScene);
    frames(1);
    if (kinds < 6) {
      // One press per page; three with 3 kinds, one otherwise.
      while (GameObject::find("helpref")) tap({10, 500});
    }
    // A little more than three seconds, so that rounding in the frame steps cannot leave the
    // countdown unfinished.
    seconds(3.05);
    // If this fails it ends play() alone; the test that called it goes on.
    ASSERT_TRUE(game()->gamerunning);
  }
  // As a child comes to it: the boot scene first, then the game, its countdown waited out.
  static void playFromBoot() {
    nv::Prefs::setInt(Controller::kItemHelpCount, 6);
    Engine::get().loadNow("Boot");
    frames(2);
    // This load is a request that takes effect at the end of a frame, unlike loadNow in play(), so
    // frames have to run before the countdown is waited out.
    nv::Scenes::load(kScene);
    frames(2);
    seconds(3.05);
  }
  // Looked up on each call, since a load or a reset replaces the controller; a pointer kept across
  // one would be stale.
  static TapFoodControl* game() { return TapFoodControl::main.get(); }
  // An item carries its kind as its name, and std::stoi throws if that is not a number.
  static int frontKind() { return std::stoi(game()->frontItem()->name()); }

  // The right target for the front item, tapped; then the serve runs out.
  static void serve() {
    int kind = frontKind();
    // The last kind has no button: with 3 kinds, 0 and 1 are tapped on their buttons and 2 on the
    // basket.
    if (kind == game()->maxitemindex - 1) tapWorld(GameObject::find("OnItemClick(-1)"));
    else tapWorld(game()->clickerbtns[static_cast<size_t>(kind)]);
    // Without this wait the next serve in a loop could come too early to be judged.
    seconds(TapFoodControl::reclickdelay);
  }
  static void wrongTap() {
    // Kind 0 is answered with 1 and any other with 0, so the answer is wrong whatever stands in
    // front. It goes straight to the judging, past the button and its feedback.
    int kind = frontKind();
    game()->OnItemClick(kind == 0 ? 1 : 0);
  }
};

// Kinds, buttons and judging ------------------------------------------------------------------

TEST_F(FeedTheFood, ThreeKindsShowTwoButtonsAndTheLastKindIsServedOnlyByTheBasket) {
  struct Case {
    int front;
    int tap;  // a button's kind, or -1 for the basket
    bool served;
  };
  // All nine pairings of three kinds in front with two buttons and the basket; just one answer for
  // each kind is right.
  const Case cases[] = {{0, 0, true},   {0, 1, false}, {0, -1, false}, {1, 1, true}, {1, 0, false},
                        {1, -1, false}, {2, -1, true}, {2, 0, false},  {2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("front " + std::to_string(c.front) + " tap " + std::to_string(c.tap));
    reset();
    play(3);
    for (int i = 0; i < 5; ++i) {
      // All five buttons exist whatever the number of kinds, and those not in play have a scale of
      // 0.
      float want = i < 2 ? TapFoodControl::kButtonScale : 0.0f;
      EXPECT_FLOAT_EQ(game()->clickerbtns[i]->localScale().x, want) << "button " << i;
    }
    EXPECT_EQ(game()->clickerbtns[0]->getComponent<nv::SpriteRenderer>()->sprite, game()->RandomIcons[0]);
    EXPECT_EQ(game()->clickerbtns[1]->getComponent<nv::SpriteRenderer>()->sprite, game()->RandomIcons[1]);

    // Renaming the front item chooses its kind without depending on the draw.
    game()->frontItem()->setName(std::to_string(c.front));
    int coins = game()->coinscollected;
    tapWorld(c.tap < 0 ? GameObject::find("OnItemClick(-1)")
                       : game()->clickerbtns[static_cast<size_t>(c.tap)]);
    EXPECT_EQ(game()->coinscollected, coins + (c.served ? TapFoodControl::kCoinsPerServe : 0));
    EXPECT_EQ(game()->gameholdwithouttimer, !c.served);
    if (c.served) {
      EXPECT_EQ(game()->movetoid, c.tap < 0 ? 1 : 0);
    }
  }
}

TEST_F(FeedTheFood, SixKindsTakeAWindowOfConsecutiveVariants) {
  play(6);
  game()->AssignVariants(8);
  // The buttons take their pictures from the table, so they have to be set up again after it
  // changes.
  game()->SetupButtons();
  // The run starts at 8 and goes on from 0 after 9. With 6 kinds the last is number 5, and the
  // entry at index 5 is 3, the picture checked on the basket below.
  const std::vector<int> table = {8, 9, 0, 1, 2, 3, 4, 5};
  EXPECT_EQ(std::vector<int>(std::begin(game()->randomitemid), std::end(game()->randomitemid)), table);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    EXPECT_EQ(game()->clickerbtns[i]->getComponent<nv::SpriteRenderer>()->sprite,
              game()->RandomIcons[table[i]]);
    EXPECT_EQ(game()->clickerbtns[i]->getComponent<ButtonClick>()->id, i);
  }
  EXPECT_EQ(game()->lastkindicon->sprite, game()->RandomIcons[3]) << "the basket takes variant 3";
}

TEST_F(FeedTheFood, StoredKindsOutsideTheRangeArePlayedClampedAndLeftAsStored) {
  // Anything below 3 plays as 3 and anything above 6 as 6, while the preference keeps the value it
  // had.
  const std::pair<int, int> cases[] = {{-4, 3}, {0, 3}, {1, 3}, {3, 3}, {6, 6}, {7, 6}, {INT_MAX, 6}};
  for (auto [stored, played] : cases) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    reset();
    nv::Prefs::setInt(Controller::kItemHelpCount, stored);
    Engine::get().loadNow(kScene);
    frames(2);
    EXPECT_EQ(game()->maxitemindex, played);
    for (int i = 0; i < 8; ++i) game()->GenRandomItemId();  // would never end with one kind
    EXPECT_LT(game()->itemid, played);
    EXPECT_EQ(nv::Prefs::getInt(Controller::kItemHelpCount, 0), stored);
  }
}

TEST_F(FeedTheFood, NoKindTwiceInARowExceptTheFirstRefill) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    reset();
    nv::Random::seed(seed);
    play(3);
    std::vector<std::string> fill;
    // The waiting items begin at index 1; index 0 is not part of the row.
    for (size_t i = 1; i < game()->holditems.size(); ++i) fill.push_back(game()->holditems[i]->name());
    for (size_t i = 1; i < fill.size(); ++i) EXPECT_NE(fill[i], fill[i - 1]);
    std::string previous;
    for (int n = 0; n < 12; ++n) {
      serve();
      std::string added = game()->tempitem->name();
      // The first refill may repeat the kind before it, so that round only sets previous and
      // comparing begins with the second.
      if (n > 0) {
        EXPECT_NE(added, previous) << "refill " << n;
      }
      previous = added;
    }
  }
}

// Serving, scoring and the hold -------------------------------------------------------------

TEST_F(FeedTheFood, TheQueueMovesUpAndTheNewItemComesInAtTheBack) {
  play(6);
  std::vector<GameObject*> before = game()->holditems;
  serve();
  size_t k = before.size();
  // What stood at i + 1 now stands at i, in the list and on the screen. The last place is left out
  // because it holds the new item, checked below.
  for (size_t i = 1; i + 1 < k; ++i) {
    EXPECT_EQ(game()->holditems[i], before[i + 1]);
    EXPECT_NEAR(game()->holditems[i]->position().x, game()->slot(static_cast<int>(i))->position().x, 1e-4);
  }
  EXPECT_EQ(game()->holditems[k - 1], game()->tempitem);
  EXPECT_EQ(game()->holditems[0], nullptr);
  // The item served is the one that stood at index 1.
  EXPECT_EQ(before[1]->parent(), game()->pooler) << "the served item is parked";
  EXPECT_FALSE(before[1]->activeSelf());
}

TEST_F(FeedTheFood, TheFifthServeAddsFiveSecondsAndAWrongTapKeepsTheCount) {
  play(6);
  for (int i = 0; i < 4; ++i) serve();
  EXPECT_EQ(game()->collectcount, 4);
  // Four serves of the five needed: 4 / 5 = 0.8.
  EXPECT_FLOAT_EQ(game()->barprogress->fillAmount, 0.8f);
  wrongTap();
  EXPECT_EQ(game()->collectcount, 4) << "a wrong tap keeps the bonus count";
  // Outlasts the hold of four seconds, during which the fifth serve would not be taken.
  seconds(4.1);
  ASSERT_FALSE(game()->gameholdwithouttimer);

  float before = game()->timercount;
  // Calls the judging directly, so no time passes between reading the clock and the bonus and the
  // sum can be compared exactly.
  game()->OnItemClick(frontKind() == game()->maxitemindex - 1 ? -1 : frontKind());
  EXPECT_FLOAT_EQ(game()->timercount, before + TapFoodControl::kBonusSeconds);
  EXPECT_EQ(game()->collectcount, 0);
  EXPECT_FLOAT_EQ(game()->barprogress->fillAmount, 0);
  EXPECT_EQ(game()->startcounter->text, "+5 sec");
  EXPECT_EQ(game()->coinscollected, 5 * TapFoodControl::kCoinsPerServe);
  EXPECT_EQ(Controller::staritemcount, 5);
}

TEST_F(FeedTheFood, TheHoldCountsDownWhileTheClockRuns) {
  play(6);
  float start = game()->timercount;
  wrongTap();
  EXPECT_TRUE(GameObject::find("WrongItemStrip"));
  // Shrunk to nothing for the length of the hold and back at 1 when it ends.
  EXPECT_FLOAT_EQ(game()->charanimlist[0]->localScale().x, 0);
  // Four numbers of a second each, so the hold lasts four seconds; the 0 is still part of it, and
  // one more frame ends it.
  for (const char* shown : {"3", "2", "1", "0"}) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(game()->wrongselcounter->text, shown);
    EXPECT_TRUE(game()->gameholdwithouttimer);
    seconds(1);
  }
  frames(1);
  EXPECT_FALSE(game()->gameholdwithouttimer);
  EXPECT_FALSE(game()->WrongItemStrip->activeSelf());
  EXPECT_FLOAT_EQ(game()->charanimlist[0]->localScale().x, 1);
  EXPECT_NEAR(game()->timercount, start - 4, 0.1) << "the clock kept running";

  // Presses during a hold are dropped before any feedback.
  wrongTap();
  tapWorld(game()->clickerbtns[0]);
  EXPECT_FALSE(game()->clickerbtns[0]->getComponent<ButtonClick>()->act);
}

TEST_F(FeedTheFood, ASecondPressDuringTheFeedbackLeavesTheButtonAtItsScale) {
  play(6);
  GameObject* button = game()->clickerbtns[0];
  game()->actclick = false;  // judging is not the point here
  auto* click = button->getComponent<ButtonClick>();
  click->onPointerDown();
  frames(2);
  // Comes two frames into the first press, while the button may be at another size. Were that size
  // taken as the one to go back to, the button would end at the wrong scale.
  click->onPointerDown();
  frames(ButtonClick::kPressFrames + 1);
  EXPECT_FLOAT_EQ(button->localScale().x, TapFoodControl::kButtonScale);
  EXPECT_FALSE(click->act);
}

TEST_F(FeedTheFood, ServedItemsAreRecycledAndTheSceneStopsGrowing) {
  play(6);
  std::set<GameObject*> seen(game()->holditems.begin() + 1, game()->holditems.end());
  int copies = 0;
  for (int n = 0; n < 80; ++n) {
    // Noted before the serve, because the serve may take an item out of the pool and also puts one
    // in.
    std::set<GameObject*> parked;
    for (int c = 0; c < game()->pooler->childCount(); ++c) parked.insert(game()->pooler->child(c));
    serve();
    GameObject* added = game()->tempitem;
    bool couldReuse = false;
    for (GameObject* p : parked) couldReuse = couldReuse || p->name() == added->name();
    if (couldReuse) {
      EXPECT_TRUE(parked.count(added)) << "serve " << n << ": a parked item of the kind is reused";
    } else if (!seen.count(added)) {
      // Neither parked nor seen before, so it was newly made.
      ++copies;
    }
    seen.insert(added);
    if (game()->collectcount == 4) game()->timercount = 20;  // keep the round going
  }
  EXPECT_GT(copies, 0) << "a kind never parked is copied";
  size_t slots = game()->holditems.size() - 1;
  // A kind has at most every slot and the item being served.
  EXPECT_LE(seen.size(), static_cast<size_t>(game()->maxitemindex) * (slots + 1));
  for (GameObject* item : seen) EXPECT_FALSE(item->isDestroyed());
  // An item that was neither parked nor in a slot would make this sum too small.
  EXPECT_EQ(static_cast<size_t>(game()->pooler->childCount()) + slots, seen.size())
      << "every item in a slot or parked";
}

// The round ----------------------------------------------------------------------------------

TEST_F(FeedTheFood, TimeUpShieldsTheButtonsAndAVideoSetsTheClockTo1504) {
  playFromBoot();
  game()->timercount = 0.5f;
  seconds(0.6);
  ASSERT_TRUE(game()->timeup->activeSelf());
  EXPECT_EQ(game()->timerdisplay->text, "0.00");
  EXPECT_FALSE(game()->actclick);

  tapWorld(game()->clickerbtns[0]);
  EXPECT_FALSE(game()->clickerbtns[0]->getComponent<ButtonClick>()->act) << "the panel keeps the tap";

  seconds(2.5);  // the buttons grow in
  // Earlier events are dropped, so the single toast counted below comes from this video.
  nv::PlatformEvents::clear();
  press("playbtn");
  EXPECT_EQ(AdsManager::rewardtype, TapFoodControl::kRewardCode);
  seconds(1.5);
  EXPECT_FALSE(game()->timeup->activeSelf());
  EXPECT_TRUE(game()->gamerunning);
  EXPECT_EQ(countEvents("toast", "text", "Reward Successfull"), 1);

  game()->gamerunning = false;
  // The reward is given a second time by hand, and no frame runs before the clock is read, so the
  // value is exact whatever the clock held before.
  game()->GetExtra10SecsSuccess();
  EXPECT_FLOAT_EQ(game()->timercount, 15.04f) << "set, not added";
}

TEST_F(FeedTheFood, TheTutorialsPointingHandsStandWellApart) {
  nv::Prefs::setInt(Controller::kItemHelpCount, 3);
  Engine::get().loadNow(kScene);
  frames(1);
  GameObject* help = GameObject::find("helpref");
  ASSERT_NE(help, nullptr);
  // Every page: the tutorial's two pages and the hints for 3, 4 and 5 kinds.
  std::vector<GameObject*> pages;
  for (int c = 0; c < help->childCount(); ++c) {
    GameObject* o = help->child(c);
    if (o->name() == "mparent") {
      // The pages under mparent lie one level deeper than the others.
      for (int h = 0; h < o->childCount(); ++h) pages.push_back(o->child(h));
    } else {
      pages.push_back(o);
    }
  }
  int checked = 0;
  for (GameObject* page : pages) {
    SCOPED_TRACE(page->name());
    std::vector<nv::Vec3> hands;
    for (int c = 0; c < page->childCount(); ++c)
      if (auto* img = page->child(c)->getComponent<nv::Image>(); img && img->sprite == "point_up")
        hands.push_back(page->child(c)->localPosition());
    // Each pair is measured once: two hands on a page give one distance, three give three. Hands
    // of one page share a parent, so their local positions can be compared directly.
    for (size_t i = 0; i < hands.size(); ++i)
      for (size_t j = i + 1; j < hands.size(); ++j) {
        nv::Vec3 d = hands[i] - hands[j];
        EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 220) << "two hands almost touch";
        ++checked;
      }
  }
  // Keeps the test from passing only because no hands were found.
  EXPECT_GE(checked, 4);
}

TEST_F(FeedTheFood, AHoldsCountdownHidesUnderTheTimeUpPanelAndComesBackWithTheVideo) {
  playFromBoot();
  // The clock runs out after one second, well inside the four seconds of the hold, so the panel
  // comes up while the hold is still counting.
  game()->timercount = 1.0f;
  wrongTap();
  ASSERT_TRUE(game()->WrongItemStrip->activeSelf());
  seconds(1.1);
  ASSERT_TRUE(game()->timeup->activeSelf());
  EXPECT_TRUE(game()->gameholdwithouttimer) << "the hold still counts";
  EXPECT_FALSE(game()->WrongItemStrip->activeInHierarchy()) << "nothing shows through the panel";
  game()->GetExtra10SecsSuccess();
  EXPECT_TRUE(game()->WrongItemStrip->activeSelf()) << "the hold's countdown again";
  // 1.1 s of the hold had passed before the video; 3.1 more make 4.2, just past its four seconds.
  seconds(3.1);
  EXPECT_FALSE(game()->gameholdwithouttimer);
  EXPECT_FALSE(game()->WrongItemStrip->activeSelf());
}

TEST_F(FeedTheFood, ThePraisePictureRisesBetweenTheBearAndTheBasketClearOfThePlates) {
  play(6);
  // In canvas pixels: the plates' tops, and each picture where it starts and where it rises to.
  GameObject* list = GameObject::find("animtexts");
  ASSERT_NE(list, nullptr);
  // Lower than any real value, so the first slot replaces it.
  float plateTop = -1e9f;
  for (int i = 0; i < game()->itemqueue->childCount(); ++i) {
    GameObject* slot = game()->itemqueue->child(i);
    // The slots stand in the world and the pictures on the canvas, so a point above each slot goes
    // through the camera to window pixels and then to canvas pixels before the two are compared.
    nv::Vec3 s = nv::Camera::main()->worldToScreen(slot->position() + nv::Vec3{0, 1.1f, 0});
    plateTop = std::max(plateTop, nv::Screen::windowToCanvas({s.x, s.y}).y);
  }
  for (int k = 0; k < list->childCount(); ++k) {
    SCOPED_TRACE(list->child(k)->name());
    GameObject* picture = list->child(k);
    // rectSize comes without the scale of the parent, so the scale is applied to the half height
    // here and to the rise below: at 0.5, a rise of 450 would be 225.
    float scale = GameObject::find("praise")->localScale().y;
    float half = picture->rectSize().y / 2 * scale;
    float y = picture->position().y;  // canvas pixels
    EXPECT_GT(y - half, plateTop) << "it starts above the plates";
    EXPECT_LT(y + half + 450 * scale, 560) << "and rises to under the star bar";
  }
}

TEST_F(FeedTheFood, TheResultStoresCoinsScoreAndTheNextNumberOfKinds) {
  struct Case {
    int coins, storedKinds, storedHigh, storedCoins;
    int kinds, high, totalCoins;
  };
  // The score is two for each coin. 20 coins leave 3 kinds at 3, while 25 add one, up to 6; a
  // stored 9 or 1 lies outside the range and stays. A score of 80 replaces a high score of 79 but
  // not one of 81.
  const Case cases[] = {
      {20, 3, 0, 0, 3, 40, 20},
      {25, 3, 0, 0, 4, 50, 25},
      {25, 5, 0, 0, 6, 50, 25},
      {25, 6, 0, 0, 6, 50, 25},
      {40, 4, 79, 7, 5, 80, 47},
      {40, 4, 80, 7, 5, 80, 47},
      {40, 4, 81, 7, 5, 81, 47},
      {40, 9, 0, 0, 9, 80, 40},
      {40, 1, 0, 0, 1, 80, 40},
      {40, 4, 0, INT_MAX - 10, 5, 80, INT_MAX},  // a total that would overflow stays at the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + " kinds " + std::to_string(c.storedKinds) + " high " +
                 std::to_string(c.storedHigh));
    reset();
    nv::Prefs::setInt(Controller::kHighScore, c.storedHigh);
    nv::Prefs::setInt(Controller::kCoins, c.storedCoins);
    nv::Prefs::setInt(Controller::kItemHelpCount, c.storedKinds);
    Engine::get().loadNow(kScene);
    frames(1);
    game()->coinscollected = c.coins;
    // Called directly with the coins set by hand, so no round has to be played to reach an exact
    // amount.
    game()->ShowComplete();
    EXPECT_EQ(game()->score->text, std::to_string(c.coins * TapFoodControl::kScorePerCoin));
    EXPECT_EQ(game()->coins->text, std::to_string(c.coins));
    EXPECT_EQ(Controller::ItemHelpCount(), c.kinds);
    EXPECT_EQ(Controller::HighScore(), c.high);
    EXPECT_EQ(game()->highscore->text, std::to_string(c.high));
    EXPECT_EQ(Controller::Coins(), c.totalCoins);
  }
}

TEST_F(FeedTheFood, GentlePlayStandsTheClockStillAndEndsAfterTenServes) {
  nv::Prefs::setInt(ParentSettings::kGentlePlay, 1);
  // From a total of 0, the stored coins at the end must equal those of this round.
  Controller::Coins(0);
  play();
  seconds(30);  // longer than the clock would last
  EXPECT_FLOAT_EQ(game()->timercount, 20);
  EXPECT_FALSE(game()->timeup->activeSelf());
  tapWorld(game()->clickerbtns[frontKind() == 0 ? 1 : 0]);
  EXPECT_TRUE(game()->gameholdwithouttimer) << "a wrong tap holds as usual, no more";
  seconds(4);
  for (int k = 0; k < TapFoodControl::kGentleServes; ++k) {
    // Looked at before each serve, so a round that ended too early is caught at the serve where it
    // happened.
    ASSERT_FALSE(game()->complete->activeSelf()) << "serve " << k;
    serve();
  }
  seconds(TapFoodControl::kGentleEndDelay + 0.1);
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_FALSE(game()->timeup->activeSelf());
  EXPECT_FALSE(game()->gamerunning);
  const int coins = TapFoodControl::kGentleServes * TapFoodControl::kCoinsPerServe;
  EXPECT_EQ(game()->coinscollected, coins);
  EXPECT_EQ(Controller::Coins(), coins);
  EXPECT_EQ(game()->score->text, std::to_string(coins * TapFoodControl::kScorePerCoin));
}

TEST_F(FeedTheFood, TheInterstitialComesAfterNoThanksUnlessAResultButtonLeavesFirst) {
  // The empty entry presses no result button and is the one case in which the ad must appear.
  for (const char* leave : {"", "OnPlayAgainClick", "OnMiniGamesClick"}) {
    SCOPED_TRACE(std::string("leave by ") + leave);
    reset();
    playFromBoot();
    game()->timercount = 0.1f;
    // Time for the clock to run out and for the panel to be ready for a press.
    seconds(3);
    nv::PlatformEvents::clear();
    press("nothnksbtn");
    ASSERT_TRUE(game()->complete->activeSelf());
    if (*leave) {
      // The result has been up for a moment, but the ad has not been shown yet; leaving now must
      // drop it for good.
      seconds(1.2);
      press(leave);
    }
    seconds(2);
    EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), *leave ? 0 : 1);
  }
}

TEST_F(FeedTheFood, StarsGainedCarryOverToTheNextRound) {
  play(6);
  for (int i = 0; i < 15; ++i) {
    game()->OnItemClick(frontKind() == game()->maxitemindex - 1 ? -1 : frontKind());
    seconds(TapFoodControl::reclickdelay);
    // Put back after each serve, so that the clock cannot end the round before all 15 are done.
    game()->timercount = 20;
  }
  EXPECT_EQ(TapFoodControl::starsgained, 1);
  EXPECT_EQ(Controller::G1Stars(), 1);
  // Loaded without a reset, because this is about what stays in the process: the count towards the
  // next star begins again at 0 and the star already gained is still gold.
  Engine::get().loadNow(kScene);
  frames(1);
  EXPECT_EQ(Controller::staritemcount, 0);
  EXPECT_EQ(GameObject::find("star1")->getComponent<nv::Image>()->sprite, "star_gold");
}

// The table the queue stands on runs from one side of the screen to the other, however wide.
TEST_F(FeedTheFood, TheTableReachesBothSidesOfEveryScreen) {
  struct Window {
    int w, h;
  } windows[] = {{540, 960}, {1080, 2400}, {1536, 2048}, {2048, 1536}, {2400, 1080}};
  for (const Window& win : windows) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    reset();
    // Set before play() loads the scene, so the scene is built for this window.
    nv::Screen::setSize(win.w, win.h);
    play();
    // Start values that no edge can reach: the first piece of the table replaces both, and with no
    // table drawn the checks below fail.
    float left = 1e9f, right = -1e9f;
    for (const nv::DrawItem& item : nv::DrawList::build().items) {
      if (item.sprite != "table") continue;
      nv::Rect r = item.rect;
      // A clip of zero width is taken as no clip at all.
      if (item.clip.w > 0) {  // what a clip leaves of it
        // The width comes first, because it needs the old left edge that the next line changes. A
        // piece from -50 with width 700, clipped to 0 up to 540, ends at min(650, 540) = 540 and
        // begins at 0, so 540 remains.
        r.w = std::min(r.x + r.w, item.clip.x + item.clip.w) - std::max(r.x, item.clip.x);
        r.x = std::max(r.x, item.clip.x);
      }
      left = std::min(left, r.x);
      right = std::max(right, r.x + r.w);
    }
    EXPECT_LE(left, 0);
    EXPECT_GE(right, static_cast<float>(win.w));
  }
}

}  // namespace
