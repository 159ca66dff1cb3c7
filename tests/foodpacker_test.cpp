/*
 * Plays the food packing round in the real scene by queueing pointer input and stepping frames,
 * then checks the controller's fields, the items' scales and the recorded platform events. Each
 * fixture test starts from reset(), stores what settings and totals it needs, and then calls
 * play(), which loads the scene; the order matters because reset() gives fresh process state and
 * the round starts from what is stored. An item goes from offered(), through a drag or tap built
 * on screenOf(), to a box found by name. The closing test runs the built binary with a script
 * instead and reads the JSON lines it prints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/ObjectDragger.h"
#include "platform/ads/AdSdk.h"
#include "platform/components/Camera.h"
#include "platform/components/Image.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/AdsManager.h"
#include "shell/ParentSettings.h"

namespace {

using nv::Engine;
using nv::GameObject;
using nv::Input;

constexpr const char* kScene = "FoodPacker";
// The order matters: the plate's child k is expected to be the active one when the packed kind is
// kKinds[k].
const char* const kKinds[] = {"burger", "sandwitch", "donut", "puff", "Corn", "chicken"};

// The real scene in a 540x960 window, every process-wide state fresh, the tutorial seen unless a
// test says otherwise. Drags go through the real input path.
class FoodPacker : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override { reset(); }
  // Static and apart from SetUp, so that a test looping over cases can start each one from the
  // same fresh state. Whatever a case stores must be stored after this call and before play().
  static void reset() {
    nv::testing::freshProcess();
    // A fixed seed gives the same run of items each time, so a failure can be repeated.
    nv::Random::seed(7);
  }
  void TearDown() override { teardown(); }

  // Boots (for the ads) and loads the round; with the tutorial seen it runs at once, and the
  // first item has grown.
  static void play(bool tutorialSeen = true) {
    // This must be stored before the scene loads, or the round would wait under the tutorial and
    // no item would come.
    if (tutorialSeen) nv::Prefs::setString(Controller::kFoodPackerHelp, "done");
    Engine::get().loadNow("Boot");
    frames(2);
    nv::Scenes::load(kScene);
    frames(2);
    // The extra 0.6 s leaves time for the first item to finish growing, so tests can compare its
    // full size.
    if (tutorialSeen) seconds(FoodPackController::kFirstItemDelay + 0.6);
  }
  // Asked for anew on each call, so a test that resets or loads the scene again does not go on
  // using the earlier controller.
  static FoodPackController* game() { return FoodPackController::instance.get(); }

  // The items that are not hidden at scale zero.
  static std::vector<GameObject*> inView() {
    // Packed and waiting items stay children of the controller's object at scale zero, so scale
    // tells what is seen. An item counts as soon as it starts to grow.
    std::vector<GameObject*> out;
    GameObject* holder = game()->gameObject();
    for (int c = 0; c < holder->childCount(); ++c)
      if (holder->child(c)->localScale().x > 0) out.push_back(holder->child(c));
    return out;
  }
  // Null when nothing is in view and also when two or more items are, so a non-null result proves
  // that exactly one is offered.
  static GameObject* offered() {
    auto items = inView();
    return items.size() == 1 ? items[0] : nullptr;
  }
  static std::string kindOf(const GameObject* food) {
    return itemName(food->getComponent<ObjectDragger>()->currentitem);
  }
  static GameObject* pack(const std::string& kind) { return GameObject::find("pack_" + kind); }
  // Gives a box that is wrong for any kind: donut for a burger, burger for everything else.
  static GameObject* otherPack(const std::string& kind) {
    return pack(kind == "burger" ? "donut" : "burger");
  }
  // Looks for the display itself rather than the controller's timeholded flag, so tests can check
  // that the two agree.
  static bool held() { return GameObject::find("holddisplay") != nullptr; }

  // Drops the depth, leaving the window coordinates that pointer events take. Tests that care
  // about depth must read the world position.
  static nv::Vec2 screenOf(nv::Vec3 world) {
    nv::Vec3 s = nv::Camera::main()->worldToScreen(world);
    return {s.x, s.y};
  }

  // The offered item dropped on the box of its own kind, or on another one.
  static std::string packOffered(bool right) {
    GameObject* food = offered();
    if (!food) {
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // recorded and the caller gets an empty kind.
      ADD_FAILURE() << "no item offered";
      return "";
    }
    // The kind is read before the drop, because afterwards the item may be hidden and another one
    // growing. Returning it lets the caller check the box and the plate.
    std::string kind = kindOf(food);
    drag(screenOf(food->position()), screenOf((right ? pack(kind) : otherPack(kind))->position()));
    return kind;
  }
  // Waits until the next item has grown, so packs can be chained; without the wait the next drag
  // could catch an item in the middle of its growth.
  static void packRight() {
    packOffered(true);
    seconds(FoodPackController::kGrowSeconds + 0.05);
  }
  // After a wrong pack the next item comes only once the hold has counted down, so the wait covers
  // the hold and then the growth. This fits the timed round; gentle play has no hold.
  static void packWrong() {
    packOffered(false);
    seconds(FoodPackController::kHoldFrom + FoodPackController::kGrowSeconds + 0.05);
  }
  // Waits for what is left on the clock, so it also works after a test has shortened _timer. The
  // clock must be running, which it is not in gentle play.
  static void runOut() { seconds(game()->_timer + 0.1); }
  // The time runs out and the panel's buttons have popped in.
  static void timeUp() {
    runOut();
    seconds(1.7);
  }
};

// Packing -------------------------------------------------------------------------------------

TEST_F(FoodPacker, AMatchingDropPaysAndShowsThePlateWhileTheNextItemGrows) {
  play();
  int stars = Controller::staritemcount;
  auto* fx = game()->fx1;
  // The emitter keeps a running total, so the burst is measured as the difference across the drop.
  long long particles = fx->emittedCount();
  nv::PlatformEvents::clear();
  GameObject* food = offered();
  ASSERT_NE(food, nullptr);
  std::string kind = packOffered(true);

  EXPECT_EQ(game()->gainedcoins, FoodPackController::kCoinsPerPack);
  EXPECT_EQ(Controller::staritemcount, stars + 1);
  EXPECT_EQ(fx->emittedCount(), particles + FoodPackController::kBurstParticles);
  EXPECT_EQ(countEvents("sound", "clip", "tick"), 1);
  EXPECT_FLOAT_EQ(food->localScale().x, 0) << "the packed item is hidden";
  EXPECT_EQ(food->localPosition(), nv::Vec3{});
  // An item that has just begun to grow may still be at scale zero, so it is recognised by its
  // running tween. The count of one also shows that the packed item is not being animated.
  int growing = 0;
  for (int c = 0; c < game()->gameObject()->childCount(); ++c)
    growing += nv::tween::count(game()->gameObject()->child(c)) > 0;
  EXPECT_EQ(growing, 1) << "the next item grows from the same frame";

  GameObject* plate = game()->animatable;
  EXPECT_EQ(plate->position().x, pack(kind)->position().x);
  for (int k = 0; k < plate->childCount(); ++k)
    EXPECT_EQ(plate->child(k)->activeSelf(), kKinds[k] == kind) << k;
  // At 0.45 s after the drop the plate is still at full size; the further 0.6 s brings it to 1.05
  // s, by when it must have shrunk to nothing.
  seconds(0.45);
  EXPECT_FLOAT_EQ(plate->localScale().x, 1) << "seen at the box for half a second";
  seconds(0.6);
  EXPECT_FLOAT_EQ(plate->localScale().x, 0) << "then shrunk away";
}

TEST_F(FoodPacker, EveryFifthRightPackInARowGivesFiveSecondsAndEmptiesTheBar) {
  play();
  // The fifth pack empties the bar instead of leaving it full, so the values go 0.8, 0, and the
  // sixth pack starts again at 0.2.
  const float fills[] = {0.2f, 0.4f, 0.6f, 0.8f, 0, 0.2f};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("pack " + std::to_string(i + 1));
    float before = game()->_timer;
    packOffered(true);
    float gained = game()->_timer - before;
    // The clock keeps running while the item is dragged, so the gain comes out slightly below 0 or
    // below the bonus; the 0.2 s tolerance covers those frames.
    EXPECT_NEAR(gained, i == 4 ? FoodPackController::kBonusSeconds : 0, 0.2f);
    EXPECT_NEAR(game()->inctimecount->fillAmount, fills[i], 1e-5f);
    seconds(FoodPackController::kGrowSeconds + 0.05);
  }
}

TEST_F(FoodPacker, PraiseComesOnEveryThirdRightPackInARow) {
  play();
  // R right, W wrong: praise on the 3rd, 6th and 9th right pack, the count restarted by W.
  const std::string moves = "RRRRRRRRRRWRRR";
  // The tenth R leaves a count of one when W comes at index 10. If W did not restart the count,
  // the praise would come at index 12; with the restart it comes at index 13, three right packs
  // later.
  const std::string praised = "..x..x..x....x";
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i + 1));
    // Emptied before each move, so any text found afterwards was set by this move and is not left
    // from earlier praise.
    game()->appr->text = "";
    if (moves[i] == 'R') packOffered(true);
    else packOffered(false);
    bool shown = !game()->appr->text.empty();
    EXPECT_EQ(shown, praised[i] == 'x');
    if (shown) {
      std::vector<std::string> texts = {"Good Job!", "Well Done!", "Fantansic!", "Well Served!"};
      EXPECT_NE(std::find(texts.begin(), texts.end(), game()->appr->text), texts.end()) << game()->appr->text;
      // Back at its start, then one rise per update from the drop's own frame on.
      auto risen = [] { return game()->appr->gameObject()->position().y - game()->apprinitpos.y; };
      EXPECT_NEAR(risen(), FoodPackController::kPraiseRise, 1e-3f);
      frames(10);
      EXPECT_NEAR(risen(), 11 * FoodPackController::kPraiseRise, 1e-3f);
      EXPECT_LT(game()->appr->color.a, 1.0f);
    }
    seconds(moves[i] == 'R' ? FoodPackController::kGrowSeconds + 0.05
                            : FoodPackController::kHoldFrom + FoodPackController::kGrowSeconds + 0.05);
  }
}

TEST_F(FoodPacker, AWrongPackHoldsThreeSecondsWithoutAnItemWhileTheClockRuns) {
  play();
  // Two right packs bring the bar to 0.4, a value from which both a cleared and a raised bar would
  // show.
  packRight();
  packRight();
  float fill = game()->inctimecount->fillAmount;
  int coins = game()->gainedcoins;
  nv::PlatformEvents::clear();
  packOffered(false);
  EXPECT_TRUE(game()->timeholded);
  EXPECT_TRUE(held());
  EXPECT_EQ(countEvents("sound", "clip", "wrong"), 1);
  EXPECT_EQ(game()->gainedcoins, coins) << "nothing is taken away";
  EXPECT_FLOAT_EQ(game()->inctimecount->fillAmount, fill) << "the bar keeps its fill";
  // The run is lost at once although the bar still shows 0.4. That is why the next right pack sets
  // the bar to 0.2 and not to 0.6.
  EXPECT_EQ(game()->itemcount, 0);
  for (const char* count : {"3", "2", "1"}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(game()->holdtimertext->text, count);
    EXPECT_TRUE(inView().empty());
    float before = game()->_timer;
    // Stops just short of a full second to measure the clock; the three frames at the end of the
    // loop then carry the hold over to its next number.
    seconds(0.95);
    EXPECT_LT(game()->_timer, before - 0.9f) << "the clock runs during the hold";
    frames(3);
  }
  EXPECT_FALSE(game()->timeholded);
  EXPECT_FALSE(held());
  EXPECT_EQ(nv::tween::count(game()->gameObject()->child(0)) + inView().size() > 0, true);
  seconds(0.6);
  EXPECT_NE(offered(), nullptr) << "an item after the hold";
  packRight();
  EXPECT_NEAR(game()->inctimecount->fillAmount, 0.2f, 1e-5f) << "the run started again";
}

TEST_F(FoodPacker, AReleaseOverEmptySpaceLeavesTheItemThereToBeDraggedAgain) {
  play();
  GameObject* food = offered();
  ASSERT_NE(food, nullptr);
  // A spot in the window away from the boxes and the supply point, so a release here is neither a
  // right nor a wrong pack.
  nv::Vec2 empty{400, 650};
  drag(screenOf(food->position()), empty);
  EXPECT_NEAR(screenOf(food->position()).x, empty.x, 0.5f);
  EXPECT_NEAR(screenOf(food->position()).y, empty.y, 0.5f);
  EXPECT_EQ(food->position().z, 0) << "kept its depth";
  seconds(2);
  // Comparing the whole list checks two things at once: this item is still in view and nothing has
  // joined it.
  EXPECT_EQ(inView(), std::vector<GameObject*>{food}) << "no other item comes meanwhile";
  int coins = game()->gainedcoins;
  // The second drag has to start where the item was left, since a press at the supply point would
  // no longer hit it.
  drag(empty, screenOf(pack(kindOf(food))->position()));
  EXPECT_EQ(game()->gainedcoins, coins + FoodPackController::kCoinsPerPack);
}

TEST_F(FoodPacker, ATapLiftsTheItemAndATapOnABoxPacksItThere) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "its own box" : "another box");
    reset();
    play();
    GameObject* food = offered();
    ASSERT_NE(food, nullptr);
    auto* dragger = food->getComponent<ObjectDragger>();
    const nv::Vec3 at = food->position();
    nv::PlatformEvents::clear();
    tap(screenOf(at));
    EXPECT_TRUE(dragger->lifted());
    EXPECT_EQ(food->position(), at) << "a tap does not move it";
    EXPECT_EQ(countEvents("sound", "clip", game()->liftsnd), 1);
    seconds(ObjectDragger::kLiftSeconds + 0.05);
    // The lift is a change of scale over kLiftSeconds, measured against cscale, the item's size at
    // rest; its position stays the same.
    EXPECT_NEAR(food->localScale().x, dragger->cscale.x * ObjectDragger::kLifted, 1e-3);

    tap({400, 650});    // beside everything: it stays lifted
    tap(screenOf(at));  // and on itself again
    EXPECT_TRUE(dragger->lifted());
    EXPECT_EQ(game()->gainedcoins, 0);

    // Read while the item is still lifted, since the choice between its own box and another
    // depends on it.
    std::string kind = kindOf(food);
    tap(screenOf((right ? pack(kind) : otherPack(kind))->position()));
    EXPECT_FALSE(dragger->lifted());
    EXPECT_FLOAT_EQ(food->localScale().x, 0) << "packed or rejected, it is gone from view";
    EXPECT_EQ(game()->gainedcoins, right ? FoodPackController::kCoinsPerPack : 0);
    EXPECT_EQ(held(), !right);
  }
}

TEST_F(FoodPacker, ALiftedItemStillDragsAndADragLeavesItsSizeAsItWas) {
  play();
  GameObject* food = offered();
  ASSERT_NE(food, nullptr);
  auto* dragger = food->getComponent<ObjectDragger>();
  tap(screenOf(food->position()));
  ASSERT_TRUE(dragger->lifted());
  nv::Vec2 empty{400, 650};
  // Dragging a lifted item ends the lift, and its size must come back to cscale even though the
  // drag began while it was enlarged.
  drag(screenOf(food->position()), empty);
  seconds(ObjectDragger::kLiftSeconds + 0.05);
  EXPECT_FALSE(dragger->lifted());
  EXPECT_NEAR(food->localScale().x, dragger->cscale.x, 1e-3);
  EXPECT_NEAR(screenOf(food->position()).x, empty.x, 0.5f);
  // The item lies in empty space and is no longer lifted, so this tap must not send it to the box
  // even though the box is the right one.
  tap(screenOf(pack(kindOf(food))->position()));
  EXPECT_EQ(game()->gainedcoins, 0) << "only a lifted item goes to a tapped box";
  drag(empty, screenOf(pack(kindOf(food))->position()));
  EXPECT_EQ(game()->gainedcoins, FoodPackController::kCoinsPerPack);
}

TEST_F(FoodPacker, GentlePlaySendsAWrongPackBackAndEndsAfterTenPacks) {
  nv::Prefs::setInt(ParentSettings::kGentlePlay, 1);
  // Starts the stored total at zero, so that the coins at the end are exactly those of this round.
  Controller::Coins(0);
  play();
  seconds(30);  // longer than the clock would last
  // Exactly equal, not merely near: in gentle play the clock does not move at all.
  EXPECT_FLOAT_EQ(game()->_timer, FoodPackController::kRoundSeconds);
  EXPECT_FALSE(game()->timeup->activeSelf());

  GameObject* food = offered();
  ASSERT_NE(food, nullptr);
  nv::PlatformEvents::clear();
  packOffered(false);
  EXPECT_FALSE(held()) << "no hold";
  EXPECT_EQ(countEvents("sound", "clip", game()->wrongsnd), 1);
  // The rejected item shakes for kShakeSeconds before it counts as back; its supply point is the
  // local origin of the controller's object.
  seconds(ObjectDragger::kShakeSeconds + 0.05);
  EXPECT_EQ(offered(), food) << "the same food, back at the supply point to try again";
  EXPECT_EQ(food->localPosition(), nv::Vec3{});
  EXPECT_NEAR(food->localScale().x, food->getComponent<ObjectDragger>()->cscale.x, 1e-3);

  // The panel is checked before each pack, so a round that ends too early fails here. The wrong
  // pack above does not count towards the number needed.
  for (int k = 0; k < FoodPackController::kGentlePacks; ++k) {
    ASSERT_FALSE(game()->complete->activeSelf()) << "pack " << k;
    packRight();
  }
  seconds(FoodPackController::kGentleEndDelay);
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_FALSE(game()->timeup->activeSelf());
  EXPECT_TRUE(inView().empty()) << "no item after the last pack";
  const int coins = FoodPackController::kGentlePacks * FoodPackController::kCoinsPerPack;
  // Gentle play stores the coins when the round ends by itself, with no press on the continue
  // button as in the timed round.
  EXPECT_EQ(Controller::Coins(), coins);
  EXPECT_EQ(game()->coins->text, std::to_string(coins));
}

TEST_F(FoodPacker, PressingBesideTheItemAndSlidingOntoItPicksItUp) {
  play();
  GameObject* food = offered();
  ASSERT_NE(food, nullptr);
  nv::Vec2 at = screenOf(food->position());
  nv::Vec2 beside{at.x + 200, at.y};
  // The events are queued one by one with a frame after each, so the press is handled beside the
  // item before the pointer reaches it. The drag must begin at the move, not at the press.
  Input::queue(Input::EventKind::PointerDown, beside);
  frames(1);
  EXPECT_FALSE(food->getComponent<ObjectDragger>()->dragging());
  Input::queue(Input::EventKind::PointerMove, at);
  frames(1);
  EXPECT_TRUE(food->getComponent<ObjectDragger>()->dragging());
  nv::Vec2 box = screenOf(pack(kindOf(food))->position());
  Input::queue(Input::EventKind::PointerMove, box);
  frames(1);
  Input::queue(Input::EventKind::PointerUp, box);
  frames(1);
  EXPECT_EQ(game()->gainedcoins, FoodPackController::kCoinsPerPack);
}

TEST_F(FoodPacker, OnlyTheFirstFingerDragsAndAPauseEndsTheDrag) {
  play();
  GameObject* food = offered();
  ASSERT_NE(food, nullptr);
  nv::Vec2 at = screenOf(food->position());
  // This local point hides the fixture's held() function for the rest of the test.
  nv::Vec2 held{at.x + 20, at.y - 60};
  Input::queue(Input::EventKind::PointerDown, at);
  frames(1);
  Input::queue(Input::EventKind::PointerMove, held);
  frames(1);
  ASSERT_TRUE(food->getComponent<ObjectDragger>()->dragging());
  // The first finger is still down. If the second were taken as the same pointer, the item would
  // jump to it.
  Input::queue(Input::EventKind::PointerDown, {60, 300});  // a second finger
  frames(1);
  EXPECT_NEAR(screenOf(food->position()).x, held.x, 0.5f);
  EXPECT_NEAR(screenOf(food->position()).y, held.y, 0.5f);

  // No frame runs between pause and resume, so the drag has to end through the notification itself
  // and cannot rely on an update that sees the paused state.
  Engine::get().notifyPause(true);
  Engine::get().notifyPause(false);
  frames(1);
  EXPECT_FALSE(food->getComponent<ObjectDragger>()->dragging()) << "the drag ended at the pause";
  Input::queue(Input::EventKind::PointerMove, {100, 200});
  frames(1);
  EXPECT_NEAR(screenOf(food->position()).x, held.x, 0.5f) << "left where it was";
  EXPECT_EQ(game()->gainedcoins, 0);
}

TEST_F(FoodPacker, AnItemDraggedPastTheEdgeStaysWhollyOnScreenAndIsJudgedWhereItIsSeen) {
  // The pointer runs off the side of the window beside a box at the edge.
  for (bool rightSide : {false, true}) {
    SCOPED_TRACE(rightSide ? "right edge" : "left edge");
    reset();
    play();
    GameObject* food = offered();
    ASSERT_NE(food, nullptr);
    std::string kind = kindOf(food);
    GameObject* box = nullptr;
    // Finds a box of another kind at the wanted edge, with x beyond 3 on the right or below -3 on
    // the left. If the item's own box is at that edge it replaces this one, so the drop is a right
    // pack where possible.
    for (const char* k : {"burger", "sandwitch", "donut", "puff", "Corn", "chicken"}) {
      GameObject* b = pack(k);
      if (k != kind && (rightSide ? b->position().x > 3 : b->position().x < -3)) box = b;
    }
    if (GameObject* own = pack(kind); rightSide ? own->position().x > 3 : own->position().x < -3) box = own;
    ASSERT_NE(box, nullptr);
    // One pixel inside the 540 pixel window, at the box's own height, so only the sideways limit
    // comes into play.
    nv::Vec2 edge{rightSide ? 539.0f : 1.0f, screenOf(box->position()).y};
    Input::queue(Input::EventKind::PointerDown, screenOf(food->position()));
    frames(1);
    Input::queue(Input::EventKind::PointerMove, edge);
    frames(1);
    nv::Vec3 at = food->position();
    // The item's centre may be at most 4.3 from the middle, 1.2 short of the edge at 5.5. The
    // release must therefore be judged at that limited position and not at the pointer's.
    EXPECT_LE(std::fabs(at.x) + 1.2f, 5.5f + 1e-3f) << "all of it on screen";
    Input::queue(Input::EventKind::PointerUp, edge);
    frames(1);
    if (box == pack(kind)) {
      EXPECT_EQ(game()->gainedcoins, FoodPackController::kCoinsPerPack) << "packed where it was seen";
    } else {
      EXPECT_TRUE(held()) << "a wrong box where it was seen";
    }
  }
}

TEST_F(FoodPacker, TheLastChildIsOfferedAboutTwiceAsOftenAsEachOther) {
  play();
  GameObject* holder = game()->gameObject();
  const int n = holder->childCount();
  const int offers = 14000;
  std::map<int, int> seen;
  for (int i = 0; i < offers; ++i) {
    // No frame runs in this loop, so the chosen item is known by its tween, not its scale. The
    // clear must also stop the last choice's tween, or that item would be counted again.
    game()->ClearSelectedItem();
    game()->GetItem();
    for (int c = 0; c < n; ++c)
      if (nv::tween::count(holder->child(c)) > 0) ++seen[c];
  }
  for (int c = 0; c < n; ++c) {
    SCOPED_TRACE(c);
    double share = static_cast<double>(seen[c]) / offers;
    // The last child has weight 2 and the others 1, so the weights add up to n + 1. With six
    // children that is 2/7, about 0.286, against 1/7, about 0.143; over 14000 offers, some 4000
    // against 2000.
    EXPECT_NEAR(share, (c == n - 1 ? 2.0 : 1.0) / (n + 1), 0.015);
  }
}

// Sound behaviour where the rules leave a fault ----------------------------------------------

TEST_F(FoodPacker, NeverMoreThanOneItemInView) {
  struct Case {
    const char* name;
    bool wrongFirst;    // a hold is running when the time runs out
    double videoAfter;  // seconds after the time-up the reward comes
  };
  // The hold and the call one second after the reward both ask for an item.
  // The hold ends about 2.2 s after the time-up.
  const Case cases[] = {{"reward early in the hold", true, 0},
                        {"reward in the hold's last second", true, 1.5},
                        {"reward after the hold", true, 3},
                        {"no hold", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    play();
    // With one second left, a hold begun now is still running when the time-up panel opens.
    game()->_timer = 1.0f;
    if (c.wrongFirst) packOffered(false);
    runOut();
    ASSERT_TRUE(game()->timeup->activeSelf());
    seconds(c.videoAfter);
    // Called directly instead of through the video, so each case sets the exact moment at which
    // the reward meets the hold.
    game()->GetExtra15Secs();
    // Checked on each frame, because two items might be in view only briefly. The span outlasts
    // both the rest of the hold and the delay after the reward; none in view is fine until the
    // end, when there must be exactly one.
    for (int f = 0; f < 5 * 60; ++f) {
      frames(1);
      ASSERT_LE(inView().size(), 1u) << "frame " << f;
    }
    EXPECT_EQ(inView().size(), 1u);
  }
}

TEST_F(FoodPacker, AClearedItemDoesNotGrowBackIntoView) {
  play();
  game()->ClearSelectedItem();
  game()->GetItem();
  // Three frames in, the item is still growing. Clearing it must stop that growth, or the tween
  // would set its scale again on the next frame.
  frames(3);
  game()->ClearSelectedItem();
  seconds(1);
  EXPECT_TRUE(inView().empty());
}

TEST_F(FoodPacker, ASupplyWithoutItemsOffersNothing) {
  play();
  GameObject* holder = game()->gameObject();
  while (holder->childCount() > 0) holder->child(0)->setParent(nullptr);
  // With no child to choose from, the call must return without picking an index.
  game()->GetItem();
  frames(2);
  EXPECT_EQ(holder->childCount(), 0);
}

// Round ---------------------------------------------------------------------------------------

TEST_F(FoodPacker, TheTutorialShowsOnceOverAStillClock) {
  // A round left running earlier must not set the clock going under the tutorial.
  FoodPackController::_gamestart = true;
  // The flag is static and outlives a scene, so the round must switch it off itself when it opens
  // under the tutorial.
  play(false);
  seconds(2);
  EXPECT_NE(GameObject::find("helpref"), nullptr);
  EXPECT_EQ(game()->timerdisplay->text, "20.00");
  EXPECT_TRUE(inView().empty());
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kFoodPackerHelp));

  press("helpref");
  EXPECT_EQ(GameObject::find("helpref"), nullptr);
  EXPECT_EQ(nv::Prefs::getString(Controller::kFoodPackerHelp, ""), "done");
  EXPECT_TRUE(FoodPackController::_gamestart);
  EXPECT_TRUE(inView().empty()) << "the first item comes a second later";
  seconds(FoodPackController::kFirstItemDelay);
  EXPECT_EQ(inView().size(), 1u);
  EXPECT_NE(game()->timerdisplay->text, "20.00");

  // Loaded again without a reset, so it is the value stored by the press above that keeps the
  // tutorial away.
  play(false);
  frames(1);
  EXPECT_EQ(GameObject::find("helpref"), nullptr) << "never again";
  EXPECT_TRUE(FoodPackController::_gamestart);
}

TEST_F(FoodPacker, TheHomeButtonDuringTheTutorialLeavesItUnseen) {
  play(false);
  seconds(1);
  ASSERT_NE(GameObject::find("helpref"), nullptr);
  // Only dismissing the tutorial marks it as seen; leaving the scene from under it stores nothing.
  press("OnHomeClick");
  frames(2);
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kFoodPackerHelp)) << "the tutorial shows next time";
  play(false);
  frames(1);
  EXPECT_NE(GameObject::find("helpref"), nullptr);
}

TEST_F(FoodPacker, AWrongPackWithUnderThreeSecondsLeftEndsInTimeUpWithNoItem) {
  play();
  // Half the length of the hold, so the time runs out while the count is still going.
  game()->_timer = 1.5f;
  packOffered(false);
  seconds(1.6);
  EXPECT_TRUE(game()->timeup->activeSelf());
  EXPECT_FALSE(held()) << "hidden with the time-up";
  EXPECT_EQ(game()->timerdisplay->text, "0.00");
  // Long enough for the interrupted hold to pass its natural end, where it must clear its flag
  // without offering an item over the panel.
  seconds(2);
  EXPECT_FALSE(game()->timeholded);
  EXPECT_FALSE(held());
  EXPECT_TRUE(inView().empty());
}

TEST_F(FoodPacker, ExtraTimeForAVideoGoesOnFromZero) {
  play();
  packRight();
  packRight();
  timeUp();
  ASSERT_EQ(game()->timerdisplay->text, "0.00");
  EXPECT_EQ(countEvents("sound", "clip", "timeup"), 1);
  // The time-up sound was checked before this; clearing here makes the later counts cover only
  // what the button and the reward cause.
  nv::PlatformEvents::clear();
  press("AddExtraTimeClick");
  EXPECT_EQ(countEvents("log", "text", "clicked extra"), 1);
  EXPECT_EQ(AdsManager::rewardtype, FoodPackController::kRewardCode);
  seconds(1.1);  // the video plays, pays out, and the game hears of it in its next frame
  ASSERT_FALSE(game()->timeup->activeSelf());
  EXPECT_TRUE(FoodPackController::_gamestart);
  EXPECT_LT(game()->_timer, FoodPackController::kVideoSeconds);
  EXPECT_GT(game()->_timer, FoodPackController::kVideoSeconds - 0.2f);
  EXPECT_EQ(countEvents("sound", "clip", "music_foodpacker"), 1);
  EXPECT_TRUE(inView().empty());
  seconds(FoodPackController::kFirstItemDelay + 0.6);
  EXPECT_NE(offered(), nullptr);
  packRight();
  EXPECT_EQ(game()->gainedcoins, 3 * FoodPackController::kCoinsPerPack);
  // Two packs before the time-up and one after it make three in a row, hence 0.6 on the bar and
  // three packs' coins.
  EXPECT_NEAR(game()->inctimecount->fillAmount, 0.6f, 1e-5f) << "the run carried on";
}

TEST_F(FoodPacker, TheResultStoresCoinsAndABeatenHighScore) {
  struct Case {
    int packs, storedCoins, storedHigh;
    int gainedcoins;  // -1: the packs' own coins
    int wantScore, wantCoins, wantHigh;
  };
  // Twelve packs at 5 coins give 60, so 40 stored becomes 100 and the score is twice the round's
  // coins, 120. The high score is the larger of the old and new ones, and an equal one stays. In
  // the last row both the doubling and the addition stop at INT_MAX.
  const Case cases[] = {
      {12, 40, 0, -1, 120, 100, 120},
      {12, 40, 500, -1, 120, 100, 500},
      {12, 40, 120, -1, 120, 100, 120},
      {0, INT_MAX - 10, 0, INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX},  // sums never wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.packs) + " packs over " + std::to_string(c.storedHigh));
    reset();
    Controller::Coins(c.storedCoins);
    Controller::G2HighScore(c.storedHigh);
    play();
    for (int i = 0; i < c.packs; ++i) packRight();
    // Set by hand, since no real round could earn enough coins to reach the limit.
    if (c.gainedcoins >= 0) game()->gainedcoins = c.gainedcoins;
    timeUp();
    // The coins and the high score are stored by this step; running out of time is not enough.
    press("OnContinueClick");
    EXPECT_TRUE(game()->complete->activeSelf());
    EXPECT_EQ(game()->score->text, std::to_string(c.wantScore));
    EXPECT_EQ(game()->highscore->text, std::to_string(c.wantHigh));
    EXPECT_EQ(Controller::Coins(), c.wantCoins);
    EXPECT_EQ(Controller::G2HighScore(), c.wantHigh);
    EXPECT_EQ(Controller::staritemcount, 0);
    if (c.gainedcoins < 0) {
      EXPECT_EQ(game()->coins->text, std::to_string(c.packs * FoodPackController::kCoinsPerPack));
    }
    // Cleared after the result has opened, so the count shows that the advertisement comes once,
    // after its delay.
    nv::PlatformEvents::clear();
    seconds(FoodPackController::kAdDelay + 0.05);
    EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 1);
  }
}

TEST_F(FoodPacker, LeavingAtTheTimeUpPanelStoresNoCoins) {
  Controller::Coins(40);
  play();
  packRight();
  packRight();
  runOut();
  ASSERT_TRUE(game()->timeup->activeSelf());
  // The back key leads from the panel to the menu without passing the continue button, so the two
  // packs' coins are dropped and the stored 40 stays.
  Input::queue(Input::EventKind::BackKey);
  frames(2);
  EXPECT_EQ(Engine::get().activeScene(), "Menu");
  EXPECT_EQ(Controller::Coins(), 40);
  EXPECT_EQ(Controller::G2HighScore(), 0);
}

TEST_F(FoodPacker, TheBannerLivesFromTheRoundsStartToTheScenesEnd) {
  play(false);
  EXPECT_FALSE(nv::AdSdk::state().bannerShowing) << "not under the tutorial";
  press("helpref");
  EXPECT_TRUE(nv::AdSdk::state().bannerShowing);
  press("OnHomeClick");
  frames(1);
  EXPECT_FALSE(nv::AdSdk::state().bannerShowing);
}

// Through the built binary, from the menu to the list, as a child plays it.
TEST(FoodPackerBinary, PlaysFromTheMenuToTheList) {
  nv::testing::TempDir dir;
  nv::testing::writeFile(dir / "play.txt",
                         "frames 2\n"
                         "tap OnPlayClick\n"
                         "tap OnFoodPackerClick\n"
                         "frames 2\n"
                         "tap helpref\n"
                         "wait 1.6\n"
                         "drag FoodPackController pack_burger 12\n"
                         "wait 25\n"
                         "dump timeup\n"
                         "tap OnContinueClick\n"
                         "wait 4\n"
                         "dump complete\n"
                         "tap OnMiniGamesClick\n"
                         "frames 2\n"
                         "prefs\n"
                         "dump minilist\n");
  auto r = nv::testing::runBinary(
      dir, {"--headless", "--data-dir", (dir / "data").string(), "--script", "play.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = r.outLines();
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(nlohmann::json::parse(lines[0])["scene"], "FoodPacker");
  auto prefs = nlohmann::json::parse(lines[2])["prefs"];
  EXPECT_EQ(prefs["Nomvia2help"], "done");
  // The script does not know which food is offered, so the burger box may be right or wrong. The
  // checks hold for both: a right pack gives one pack's coins and a wrong one gives 0, with the
  // high score twice that.
  int coins = prefs.value("NomviaCoins", 0);
  EXPECT_EQ(coins % FoodPackController::kCoinsPerPack, 0);
  EXPECT_EQ(prefs.value("NomviaG2HScore", 0), 2 * coins);
  EXPECT_EQ(nlohmann::json::parse(lines[3])["scene"], "Menu");
}

}  // namespace
