/*
 * Plays the burger game by tapping its ingredient buttons and stepping frames, then reads the
 * game's fields, the stored keys and the emitted events. An order is built from the bottom up:
 * `itemcount` is the child index of the layer wanted next and drops to -1 with the last layer,
 * which is when the level is stored. Serving follows a moment later, adding time and putting out
 * the next order. The helpers wrap that cycle and wait out each drop, because a press during a
 * drop is ignored. The final test drives the built program with a script and reads its output line
 * by line.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "games/burgermaker/BClick2.h"
#include "games/burgermaker/BurgerMaker.h"
#include "games/burgermaker/BurgerRecipes.h"
#include "platform/audio/Audio.h"
#include "platform/components/Camera.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/ParentSettings.h"

namespace {

using nv::Engine;
using nv::GameObject;

// Has to match the step that frames() takes, since the bonus check below allows for exactly one
// frame of clock.
constexpr double kStep = 1.0 / 60;
constexpr const char* kScene = "BurgerMake";
// Spelled out here, so a change to the stored key's name shows up as failing tests.
constexpr const char* kLevelKey = "BurgerMkLvl";

// The real scene in a 540x960 window, every process-wide state fresh. Presses go through the real
// input path at the button's on-screen centre.
class Burgers : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override {
    nv::testing::freshProcess();
    // Fixes the random recipes drawn at the top level, so a failure can be repeated.
    nv::Random::seed(11);
  }
  void TearDown() override { teardown(); }

  // The one frame after loading lets the scene start, which is why the clock already reads 20.00
  // in the first test. Calling this again begins a new round on the same store.
  static void open() {
    Engine::get().loadNow(kScene);
    frames(1);
  }

  static BurgerMaker* game() { return BurgerMaker::instance.get(); }
  static GameObject* button(int item) {
    return GameObject::find("OnItemSelect(" + std::to_string(item) + ")");
  }
  // Valid while `itemcount` is 0 or more. After the last layer it is -1, and there is no such
  // child until the next order is out.
  static std::string wanted() { return game()->itemrefsel->child(game()->itemcount)->name(); }
  static std::string shown(const char* text) {
    return GameObject::find(text)->getComponent<nv::Text>()->text;
  }
  // The recipes are siblings in table order, so the place of the displayed one is its number.
  static int recipeIndex() { return game()->itemrefmain->siblingIndex(); }

  static void press(int item) { tapWorld(button(item)); }
  // The right ingredient, and the wait for its layer to land.
  static void pickRight() {
    // Layers are named after their item number, which is also the number in the button's name.
    press(std::stoi(wanted()));
    seconds(0.25);
  }
  // Every layer of the order; returns once the next order is on the tray.
  static void buildBurger() {
    // Read before the picks, because serving follows the last layer on its own. Enough clock must
    // be left: once a panel is open picks no longer count, `itemcount` stops falling and the first
    // loop would not end.
    int served = game()->itemserve;
    while (game()->itemcount >= 0) pickRight();
    while (game()->itemserve == served) frames(1);
  }
  // An ingredient that the current order does not use.
  static int notInRecipe() {
    // Tries the kinds in order and compares names with the layers of the order. It gives -1 if the
    // order uses them all, which the short recipes in these tests do not.
    for (int item = 0; item < kItemKinds; ++item) {
      bool used = false;
      for (int i = 0; i < game()->itemrefsel->childCount(); ++i)
        used = used || game()->itemrefsel->child(i)->name() == std::to_string(item);
      if (!used) return item;
    }
    return -1;
  }
  // A layer dropped loose into the scene, not part of any recipe.
  static GameObject* looseLayer(const std::string& name) {
    // Looks at the roots alone: the layers of a recipe carry the same names but hang below their
    // recipe, so they are not mistaken for a dropped copy.
    for (GameObject* root : Engine::get().roots())
      if (root->name() == name && !root->isDestroyed()) return root;
    return nullptr;
  }
  // The size in world units, with the parent's scale already in it. Callers divide by the
  // display's 0.75 to compare it with local positions.
  static float height(GameObject* layer) {
    return layer->getComponent<nv::SpriteRenderer>()->bounds().size().y;
  }
};

// The order ---------------------------------------------------------------------------------------

TEST_F(Burgers, AFreshStoreStartsOnRecipeZeroWithItsBottomLayerWantedAndTheOrderSpread) {
  open();
  ASSERT_TRUE(game());
  EXPECT_EQ(recipeIndex(), 0);
  EXPECT_FALSE(nv::Prefs::hasKey(kLevelKey));
  int n = game()->itemrefsel->childCount();
  EXPECT_EQ(n, 3);
  // The children run from top to bottom, so a three-layer order begins at index 2, the bottom bun.
  EXPECT_EQ(game()->itemcount, n - 1);
  EXPECT_EQ(wanted(), std::to_string(static_cast<int>(Items::ybun)));
  EXPECT_EQ(game()->itemrefsel->parent(), game()->tray);
  EXPECT_EQ(game()->itemrefsel->localPosition().y, 0);
  for (int i = 0; i < n; ++i)
    EXPECT_FALSE(game()->itemrefsel->child(i)->activeSelf()) << "the tray starts empty";
  for (int i = 0; i < game()->itemref->childCount(); ++i)
    EXPECT_EQ(game()->itemref->child(i)->activeSelf(), i == 0);
  EXPECT_EQ(shown("timerdisplay"), "20.00") << "20.02 less one frame";

  // The order display: each layer 0.5 above the top of the one under it, scaled to 0.75.
  GameObject* display = game()->itemrefmain;
  EXPECT_FLOAT_EQ(display->localScale().x, 0.75f);
  for (int i = 0; i + 1 < n; ++i) {
    GameObject* below = display->child(i + 1);
    float gap = display->child(i)->localPosition().y - below->localPosition().y;
    // With a layer 0.3 high in the world, the expected gap is 0.3 / 0.75 + 0.5 = 0.9 in local
    // units.
    EXPECT_NEAR(gap, height(below) / 0.75f + 0.5f, 1e-4) << i;
  }
  seconds(0.6);
  EXPECT_NEAR(game()->handsym->position().y, display->child(n - 1)->position().y, 1e-3)
      << "the hand points at it";
}

TEST_F(Burgers, TheStoredLevelPicksTheRecipeAndRisesPerBurgerHeldAtThirtyThree) {
  struct Case {
    const char* label;
    bool write;
    int stored;
    int recipe;  // -1: any, at random
    int after;   // stored once the first burger is complete
  } cases[] = {
      {"none stored", false, 0, 0, 1},
      {"5", true, 5, 5, 6},
      {"32", true, 32, 32, 33},
      {"33", true, 33, -1, 33},
      {"40", true, 40, -1, 33},
      {"below zero", true, -4, 0, 1},
      {"largest int", true, INT_MAX, -1, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every row gets a new store, so the level raised by the row before does not choose this row's
    // recipe.
    nv::Prefs::install(nullptr);
    if (c.write) nv::Prefs::setInt(kLevelKey, c.stored);
    open();
    // From level 33 on the recipe is random, marked by -1, and no number can be expected.
    if (c.recipe >= 0) {
      EXPECT_EQ(recipeIndex(), c.recipe);
    }
    EXPECT_EQ(nv::Prefs::hasKey(kLevelKey), c.write) << "nothing is written at start";
    if (c.write) {
      EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), c.stored) << "played clamped, kept as stored";
    }
    while (game()->itemcount >= 0) pickRight();
    // The stored level is clamped before one is added: -4 counts as 0 and becomes 1, 32 becomes
    // 33, and 33, 40 and the largest int all end at 33 without overflowing.
    EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), c.after) << "stored when the last layer lands";
  }

  // From 33 on the recipe is drawn afresh for every order.
  nv::Prefs::setInt(kLevelKey, 33);
  // Six draws that all gave the same recipe would be very unlikely, so more than one number here
  // means that the order is drawn again at every start.
  std::set<int> seen;
  for (int round = 0; round < 6; ++round) {
    open();
    seen.insert(recipeIndex());
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(Burgers, RecipesGrowToTallBurgersAndEveryLayerHasAPictureAndAButton) {
  open();
  const auto& recipes = burgerRecipes();
  // Levels below kTopLevel are used directly as recipe numbers, so there must be a recipe for each
  // of them.
  ASSERT_GE(game()->itemref->childCount(), BurgerMaker::kTopLevel);
  ASSERT_EQ(game()->itemref->childCount(), static_cast<int>(recipes.size()));
  EXPECT_EQ(recipes.front().size(), 3u);
  EXPECT_EQ(recipes.back().size(), 9u);
  for (int r = 0; r < game()->itemref->childCount(); ++r) {
    GameObject* recipe = game()->itemref->child(r);
    SCOPED_TRACE(recipe->name());
    for (int i = 0; i < recipe->childCount(); ++i) {
      int item = std::stoi(recipe->child(i)->name());
      ASSERT_GE(item, 0);
      ASSERT_LT(item, kItemKinds);
      EXPECT_FALSE(recipe->child(i)->getComponent<nv::SpriteRenderer>()->sprite.empty());
      if (i + 1 < recipe->childCount()) {
        EXPECT_GT(recipe->child(i)->localPosition().y, recipe->child(i + 1)->localPosition().y)
            << "top layer first";
      }
    }
  }
  // Buttons a small finger hits: at least 120 canvas pixels, about 98 to a world unit.
  for (int item = 0; item < kItemKinds; ++item) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(button(item));
    nv::Vec3 size = button(item)->getComponent<nv::SpriteRenderer>()->bounds().size();
    // 1080 canvas pixels over 11 world units is about 98 to a unit, so the smaller side has to
    // measure at least 1.22 units.
    EXPECT_GE(std::min(size.x, size.y) * 1080 / 11, 120);
  }
}

// Picks --------------------------------------------------------------------------------------------

TEST_F(Burgers, ARightPickFadesItsLayerInAndDropsItOntoTheTray) {
  open();
  GameObject* layer = game()->itemrefsel->child(game()->itemcount);
  // Taken before the press, which lifts the layer to the top of its fall. Afterwards this is the
  // place it has to come back to.
  nv::Vec3 place = layer->localPosition();
  press(std::stoi(wanted()));
  EXPECT_TRUE(layer->activeSelf());
  EXPECT_FALSE(game()->actnxtitem);
  EXPECT_GT(layer->localPosition().y, place.y + 3) << "it starts high";
  EXPECT_LT(layer->getComponent<nv::SpriteRenderer>()->color.a, 0.9f) << "it fades in";
  seconds(0.25);
  EXPECT_NEAR(layer->localPosition().y, place.y, 1e-4);
  EXPECT_FLOAT_EQ(layer->getComponent<nv::SpriteRenderer>()->color.a, 1);
  // From 2 to 1, and not before the landing: the count falls when the layer arrives and not when
  // the button is pressed.
  EXPECT_EQ(game()->itemcount, 1);
  EXPECT_TRUE(game()->actnxtitem);
  EXPECT_EQ(game()->eff->emittedCount(), BurgerMaker::kLandingParticles);
}

TEST_F(Burgers, PressesDuringADropOrTheChangeOfOrderAreIgnoredWhileTheButtonStillShrinks) {
  enum class During { Drop, ChangeOfOrder };
  for (During during : {During::Drop, During::ChangeOfOrder}) {
    SCOPED_TRACE(during == During::Drop ? "drop" : "change of order");
    open();
    if (during == During::Drop) {
      press(std::stoi(wanted()));
    } else {
      while (game()->itemcount >= 0) pickRight();
      // Inside the gap between the last landing and the next order, while `itemcount` is still -1.
      seconds(0.3);
    }
    int count = game()->itemcount;
    // In that gap wanted() would ask for child -1, so the index is held at 0.
    std::string wantedName = game()->itemrefsel->child(std::max(count, 0))->name();
    int item = std::stoi(wantedName);
    // Picks 1 when the right item is 0 and otherwise 0, so this press is wrong in both rows.
    press(item == 0 ? 1 : 0);  // wrong, and
    press(item);               // right: both ignored
    BClick2* click = button(item)->getComponent<BClick2>();
    EXPECT_EQ(click->click, 1);
    EXPECT_FLOAT_EQ(button(item)->localScale().x, 0.75f);
    EXPECT_EQ(game()->itemcount, count);
    // No fail is pending, so the wrong press was dropped and not merely put off.
    EXPECT_FALSE(game()->isInvoking("ShowFail"));
    seconds(0.15);
    EXPECT_EQ(click->click, 0);
    EXPECT_FLOAT_EQ(button(item)->localScale().x, 1);
  }
}

TEST_F(Burgers, AWrongPickDropsTheLowestLayerOfThatIngredientOrNothingThenMarksAndFails) {
  nv::Prefs::setInt(kLevelKey, 17);  // top bun, cheese, patty, cheese, patty, bottom bun
  struct Case {
    const char* label;
    bool inRecipe;
  } cases[] = {{"in the recipe", true}, {"not in the recipe", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Neither row finishes a burger, so the stored 17 stands and both open the same recipe.
    open();
    pickRight();  // the bottom bun is on the tray
    GameObject* place = game()->itemrefsel->child(game()->itemcount);
    // With the bun down the patty is wanted. Cheese is a layer of this order but comes too early,
    // which makes it a wrong pick that still has something to drop.
    int item = c.inRecipe ? static_cast<int>(Items::yellowpr) : notInRecipe();
    ASSERT_NE(wanted(), std::to_string(item));
    press(item);
    seconds(0.5);
    GameObject* copy = looseLayer(std::to_string(item));
    if (c.inRecipe) {
      ASSERT_TRUE(copy);
      EXPECT_TRUE(copy->activeSelf());
      EXPECT_EQ(copy->getComponent<nv::SpriteRenderer>()->sprite, "cheese_slice");
      // The copy falls to where the wanted layer belongs, not to its own place in the recipe.
      EXPECT_NEAR(copy->position().y, place->position().y, 1e-4);
      EXPECT_NEAR(copy->position().x, place->position().x, 1e-4);
    } else {
      EXPECT_FALSE(copy) << "nothing drops";
    }
    EXPECT_TRUE(game()->wrongmark->activeSelf());
    EXPECT_FLOAT_EQ(game()->wrongmark->localScale().x, 0) << "the mark waits 1 s";
    // 1.4 s after the pick: the mark has waited its second and grown, and the fail panel is still
    // to come.
    seconds(0.9);
    EXPECT_NEAR(game()->wrongmark->localScale().x, 1, 0.05);
    EXPECT_FALSE(game()->fail->activeSelf());
    seconds(1.1);  // 2.5 s after the pick
    EXPECT_TRUE(game()->fail->activeSelf());
    EXPECT_FALSE(game()->isrunning);
    EXPECT_FALSE(game()->source1->isPlaying());
    EXPECT_FALSE(nv::Prefs::hasKey(Controller::kCoins));
    EXPECT_FALSE(nv::Prefs::hasKey(Controller::kG4HighScore));
  }
}

TEST_F(Burgers, UntilTheFailPanelOpensPicksAreJudgedAndABurgerStillRaisesTheLevel) {
  open();
  press(notInRecipe());
  float timer = game()->_timer;
  // 1.4 s and three picks of a quarter second each bring the last layer down just before the panel
  // opens at 2.5 s.
  seconds(1.4);
  while (game()->itemcount >= 0) pickRight();  // the last layer lands about 2.3 s after the wrong pick
  EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), 1);
  EXPECT_LT(game()->_timer, timer - 2) << "the clock runs on";
  EXPECT_FALSE(game()->fail->activeSelf());
  seconds(0.3);
  ASSERT_TRUE(game()->fail->activeSelf());
  EXPECT_FALSE(game()->isrunning);
  float stopped = game()->_timer;
  seconds(1.0);
  // The clock no longer runs, so the bonus is the one change left and the sum can be compared
  // exactly.
  EXPECT_EQ(game()->_timer, stopped + BurgerMaker::kBonusSeconds) << "the serving routine still ends";
  EXPECT_EQ(game()->itemserve, 1);
  int count = game()->itemcount;
  press(std::stoi(wanted()));
  EXPECT_EQ(game()->itemcount, count);
  EXPECT_FALSE(game()->itemrefsel->child(count)->activeSelf()) << "picks end with the panel";
  EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), 1) << "the level is kept";
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kCoins));
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kG4HighScore));
}

TEST_F(Burgers, ASecondWrongPickBeforeTheMarkPopsStillShowsIt) {
  open();
  press(notInRecipe());
  seconds(0.5);  // the first pop has not begun: the mark is at nothing
  // The pop must aim at full size. One that took the mark's present scale as its goal would grow
  // from 0 to 0 and never be seen.
  press(notInRecipe());
  seconds(1.4);
  EXPECT_NEAR(game()->wrongmark->localScale().x, 1, 0.05);
  EXPECT_NEAR(game()->wrongmark->localScale().y, 1, 0.05);
}

// The clock and the result ------------------------------------------------------------------------

TEST_F(Burgers, EachServedBurgerAddsThreeSecondsAndPunchesTheClock) {
  open();
  while (game()->itemcount >= 0) pickRight();
  float before = game()->_timer;
  while (game()->itemserve == 0) {
    // Keeps the reading from just before the serving frame. That frame also runs the clock, so the
    // new time is this plus 3 seconds less 1/60.
    before = game()->_timer;
    frames(1);
  }
  EXPECT_NEAR(game()->_timer, before + BurgerMaker::kBonusSeconds - kStep, 1e-4);
  EXPECT_NE(game()->timerdisplay->gameObject()->localScale().x, 1) << "the clock shakes";
  EXPECT_EQ(recipeIndex(), 1) << "the next order";
  EXPECT_EQ(game()->itemcount, game()->itemrefsel->childCount() - 1);
}

TEST_F(Burgers, TheResultShowsServedScoreAndCoinsAndKeepsAnEqualOrHigherHighScore) {
  // Three burgers give a score of 30 and 15 coins. The rows put the old high score below, at and
  // above 30, or leave it out, and the 7 coins already stored become 22.
  struct Case {
    bool write;
    int high;
    int shownHigh;
  } cases[] = {{false, 0, 30}, {true, 20, 30}, {true, 30, 30}, {true, 50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("high score " + std::to_string(c.high));
    nv::Prefs::install(nullptr);
    if (c.write) Controller::G4HighScore(c.high);
    Controller::Coins(7);
    open();
    for (int i = 0; i < 3; ++i) buildBurger();
    // Waits out whatever is left, including the three seconds that each served burger added.
    seconds(game()->_timer + 0.1);
    ASSERT_TRUE(game()->complete->activeSelf());
    EXPECT_FALSE(game()->isrunning);
    EXPECT_EQ(shown("timerdisplay"), "0.00");
    EXPECT_EQ(shown("itemservedisp"), "3");
    EXPECT_EQ(shown("scoredisp"), "30");
    EXPECT_EQ(shown("coinsdisp"), "15");
    EXPECT_EQ(shown("hiscoredisp"), std::to_string(c.shownHigh));
    EXPECT_EQ(Controller::G4HighScore(), c.shownHigh);
    EXPECT_EQ(Controller::Coins(), 22);
    EXPECT_FALSE(game()->source1->isPlaying());
  }
}

TEST_F(Burgers, ABurgerLandingAfterTimeOutRaisesTheLevelButIsNotCounted) {
  open();
  pickRight();
  pickRight();
  // Two of the three layers are down. With a tenth of a second left the last one is still falling
  // when the result opens.
  game()->_timer = 0.1f;
  press(std::stoi(wanted()));  // lands 0.25 s later, past the end
  seconds(0.15);
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_GE(game()->itemcount, 0);
  seconds(1.5);
  EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), 1);
  // The game's own count still rises to 1 while the panel keeps the 0 it opened with, and no coins
  // follow.
  EXPECT_EQ(game()->itemserve, 1);
  EXPECT_EQ(shown("itemservedisp"), "0");
  EXPECT_EQ(Controller::Coins(), 0);
  EXPECT_EQ(shown("timerdisplay"), "0.00") << "the bonus after the end is not shown";
}

TEST_F(Burgers, ATimeOutDuringTheWaitForTheFailPanelKeepsTheResult) {
  open();
  buildBurger();
  press(notInRecipe());
  // Time runs out 1 s after the wrong pick, well before the fail panel is due at 2.5 s.
  game()->_timer = 1.0f;
  seconds(1.2);
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_EQ(Controller::Coins(), BurgerMaker::kCoinsPerBurger);
  // 3.2 s after the pick, so the fail panel's moment has passed and it has let the result stand.
  seconds(2.0);
  EXPECT_TRUE(game()->complete->activeSelf());
  EXPECT_FALSE(game()->fail->activeSelf()) << "the first panel to open stands";
}

TEST_F(Burgers, GentlePlayShakesAWrongPickAndEndsAfterThreeBurgers) {
  // Set before the scene opens, so the round is a gentle one from its first frame.
  nv::Prefs::setInt(ParentSettings::kGentlePlay, 1);
  Controller::Coins(0);
  open();
  seconds(30);  // longer than the clock would last
  EXPECT_FLOAT_EQ(game()->_timer, BurgerMaker::kStartSeconds);
  const std::string before = wanted();
  // The next item number, wrapping from the last to 0, so it always differs from the wanted one.
  const int wrong = (std::stoi(before) + 1) % kItemKinds;  // in the recipe or not
  // Drops earlier events, so that the one sound counted below belongs to this press.
  nv::PlatformEvents::clear();
  press(wrong);
  EXPECT_EQ(nv::tween::count(button(wrong)->child(0)), 1) << "its picture shakes";
  EXPECT_EQ(countEvents("sound", "clip", game()->wrongsound), 1);
  seconds(BurgerMaker::kFailDelay + 0.5);
  EXPECT_FALSE(game()->fail->activeSelf());
  EXPECT_FALSE(game()->wrongmark->activeSelf());
  EXPECT_EQ(looseLayer(std::to_string(wrong)), nullptr) << "nothing dropped";
  EXPECT_EQ(wanted(), before) << "the child picks again";
  for (int k = 0; k < BurgerMaker::kGentleBurgers; ++k) {
    // The result may not open early: it has to be closed before each of the three burgers.
    ASSERT_FALSE(game()->complete->activeSelf()) << "burger " << k;
    buildBurger();
  }
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_EQ(shown("itemservedisp"), std::to_string(BurgerMaker::kGentleBurgers));
  EXPECT_EQ(Controller::Coins(), BurgerMaker::kGentleBurgers * BurgerMaker::kCoinsPerBurger);
}

TEST_F(Burgers, SumsSaturateInsteadOfOverflowing) {
  // A burger pays 5 coins but there is room for just 2, so the total must stop at the largest int
  // instead of wrapping to a negative.
  Controller::Coins(INT_MAX - 2);
  open();
  buildBurger();
  seconds(game()->_timer + 0.1);
  EXPECT_EQ(Controller::Coins(), INT_MAX);
  EXPECT_EQ(BurgerMaker::NextLevel(INT_MAX), BurgerMaker::kTopLevel);
  // The lowest int is raised to 0 before one is added, which gives 1.
  EXPECT_EQ(BurgerMaker::NextLevel(INT_MIN), 1);
}

TEST_F(Burgers, ARepeatedRandomRecipeIsBuiltWithItsLayersSpreadApart) {
  nv::Prefs::setInt(kLevelKey, BurgerMaker::kTopLevel);
  open();
  std::set<int> seen;
  bool repeated = false;
  for (int served = 0; served < 60 && !repeated; ++served) {
    seen.insert(recipeIndex());
    // Topped up before each burger, because up to 60 of them outlast the normal clock and
    // buildBurger() needs it running.
    game()->_timer = 100;
    buildBurger();
    // Compares the order now on the tray with the recipes already built, and stops with the
    // repeated one still untouched for the checks below.
    repeated = seen.count(recipeIndex()) > 0;
  }
  ASSERT_TRUE(repeated);
  GameObject* copy = game()->itemrefsel;
  GameObject* display = game()->itemrefmain;
  for (int i = 0; i + 1 < copy->childCount(); ++i) {
    SCOPED_TRACE(i);
    // The copy to be built must be spread like the display. A recipe used before may neither lose
    // its gaps nor get them added twice.
    EXPECT_NEAR(copy->child(i)->localPosition().y, display->child(i)->localPosition().y, 1e-4);
    EXPECT_GT(copy->child(i)->localPosition().y - copy->child(i + 1)->localPosition().y,
              height(display->child(i + 1)) / 0.75f + 0.4f);
  }
  // And it is still built the usual way.
  while (game()->itemcount >= 0) pickRight();
  EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), BurgerMaker::kTopLevel);
}

// Through the built game: from the menu, two burgers, a wrong pick and the fail panel, a replay,
// a time out, back to the list.
TEST(BurgersBinary, FromTheMenuToTheFailPanelAReplayAndAResult) {
  nv::testing::TempDir dir;
  std::string script =
      "frames 2\n"
      "tap OnPlayClick\n"
      "tap OnBurgerMakeClick\n"
      "frames 3\n";
  // Recipe 0 from the bottom up. The 0.3 s outlasts a drop, as a tap during one would be ignored.
  for (int item : {6, 3, 0}) script += "tap OnItemSelect(" + std::to_string(item) + ")\nwait 0.3\n";
  // Covers the serving, so the next tap meets the second order and not the gap between the two.
  script += "wait 1.1\n";
  for (int item : {6, 3, 2, 0}) script += "tap OnItemSelect(" + std::to_string(item) + ")\nwait 0.3\n";
  // The waits follow the game's own times: 2.6 s is past the fail panel at 2.5 s, and 22 s is past
  // a full clock of 20 s.
  script +=
      "wait 1.5\n"
      "tap OnItemSelect(8)\n"
      "wait 2.6\n"
      "dump fail\n"
      "prefs\n"
      "tap OnPlayAgainClick\n"
      "frames 3\n"
      "events\n"
      "wait 22\n"
      "dump complete\n"
      "prefs\n"
      "events\n"
      "wait 1\n"  // the interstitial closes itself headless
      "tap OnMiniGamesClick\n"
      "frames 3\n"
      "dump minilist\n";
  nv::testing::writeFile(dir / "play.txt", script);
  auto r = nv::testing::runBinary(
      dir, {"--headless", "--data-dir", (dir / "data").string(), "--script", "play.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = r.outLines();
  // One line for each dump, prefs and events command, in script order. A new one in the script
  // shifts the indexes below.
  ASSERT_EQ(lines.size(), 7u) << r.out;
  EXPECT_TRUE(nlohmann::json::parse(lines[0])["objects"][0]["active"].get<bool>());
  auto prefs = nlohmann::json::parse(lines[1])["prefs"];
  // Two burgers were finished before the wrong pick, and the failed round keeps the level they
  // raised.
  EXPECT_EQ(prefs["BurgerMkLvl"], 2);
  EXPECT_FALSE(prefs.contains("NomviaCoins")) << "a failed round stores nothing";
  EXPECT_NE(lines[2].find(R"("name":"BurgerMake")"), std::string::npos) << "replayed";
  EXPECT_TRUE(nlohmann::json::parse(lines[3])["objects"][0]["active"].get<bool>());
  // The replay ran out without a burger. Its result still stores a total, which is why the key
  // exists now and reads 0, unlike after the failed round.
  EXPECT_EQ(nlohmann::json::parse(lines[4])["prefs"]["NomviaCoins"], 0);
  EXPECT_NE(lines[5].find("showInterstitial"), std::string::npos) << lines[5];
  EXPECT_TRUE(nlohmann::json::parse(lines[6])["objects"][0]["active"].get<bool>()) << "back to the list";
}

}  // namespace
