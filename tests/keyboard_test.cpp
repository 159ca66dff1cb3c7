// Keys alone, through the real input path: the highlight's keys go in as the window's key events
// do (Input::queueKey), and a press reaches the game as a tap at the highlighted target. Every game
// is played to its result this way; one switch plays with a single key while the highlight steps
// by itself; reduced motion stills the menu but not play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "game_driver.h"
#include "games/burgermaker/BurgerMaker.h"
#include "games/feedthefood/ButtonClick.h"
#include "games/feedthefood/TapFoodControl.h"
#include "games/foodpacker/CoverPack.h"
#include "games/foodpacker/FoodPackController.h"
#include "games/foodpacker/ObjectDragger.h"
#include "games/matchingcards/GetCardClick.h"
#include "games/sandwichtower/SandwitchProp.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Highlight.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/render/DrawList.h"
#include "platform/render/Motion.h"
#include "platform/storage/Prefs.h"
#include "shell/IdleMotion.h"
#include "shell/ParentSettings.h"

namespace {

using nv::Engine;
using nv::GameObject;
using nv::Highlight;
using Key = nv::Input::Key;

// The helpers run frames themselves, so the game goes on while the highlight walks: a round may
// end or an item move between choosing a target and pressing it. That is why the steps below look
// at the game afresh each time and allow for a result panel appearing midway.
class Keys : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override {
    nv::testing::freshProcess();
    // A fixed seed makes what the games draw from this generator repeat from run to run.
    nv::Random::seed(5);
  }
  void TearDown() override { teardown(); }

  static void open(const std::string& scene) {
    Engine::get().loadNow(scene);
    frames(1);
  }
  // A press takes two frames, as the script's `key enter`: the tap's down, then its up.
  static void key(Key k) {
    // The other keys move the highlight and take effect in a single frame. They are also the ones
    // that a child with one switch does not have, so sending one while scanning fails the test.
    const bool press = k == Key::Space || k == Key::Enter;
    EXPECT_TRUE(press || !Highlight::scanning()) << "one switch sends a single key";
    nv::Input::queueKey(k);
    frames(press ? 2 : 1);
  }
  // An empty name stands for no highlight, so it can be compared and printed without a null check.
  static std::string highlighted() {
    GameObject* at = Highlight::current();
    return at ? at->name() : "";
  }
  // Tab until `target` has the highlight; false when it never comes. With one switch, wait for the
  // scan to come to it, as the child does before pressing.
  static bool reach(const GameObject* target) {
    if (Highlight::scanning()) {
      // One full round and one step to spare: 4 targets at 1.5 seconds give 7.5 seconds, or 450
      // frames. The number of targets is read once, at the start.
      const double round = (Highlight::targets().size() + 1) * Highlight::scanSeconds();
      for (int f = 0; f < round * 60 && Highlight::current() != target; ++f) frames(1);
      if (Highlight::current() != target) return false;
      frames(1);  // what the highlight carries follows on the next frame
      // Asked again because the scan may have stepped on in that extra frame; a press now would
      // land on the next target.
      return Highlight::current() == target;
    }
    // The first key only shows the highlight without moving it, so it is spent before the walk is
    // counted.
    if (!Highlight::current()) key(Key::Tab);
    // Up to one Tab more than there are targets. The count is read anew on each pass, as targets
    // can come and go while the frames run.
    for (size_t i = 0; i <= Highlight::targets().size(); ++i) {
      if (Highlight::current() == target) return true;
      key(Key::Tab);
    }
    return Highlight::current() == target;
  }
  static bool pressOn(const GameObject* target) {
    // False means that no press was sent, so a caller can tell a target never reached from a press
    // without effect.
    if (!reach(target)) return false;
    key(Key::Enter);
    return true;
  }
  // -1 also serves as the answer to whether an object can be reached by the highlight at all.
  static int indexIn(const std::vector<GameObject*>& all, const GameObject* o) {
    auto it = std::find(all.begin(), all.end(), o);
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
  }
  // Maps a scene's name to one move in its game. The moves keep their own counters, so each call
  // of players() starts them at zero.
  static std::map<std::string, std::function<void()>> players();
  static void playEveryGame(bool oneSwitch, bool gentle);
  // Reads the panels by name; one that exists but is hidden does not count. If two were active,
  // the earlier in the list would be returned.
  static GameObject* result() {
    for (const char* panel : {"complete", "fail", "timeup"})
      if (GameObject* o = GameObject::find(panel); o && o->activeInHierarchy()) return o;
    return nullptr;
  }
  // The game's move, `step`, until a result panel shows or the frames run out.
  static GameObject* playUntilResult(const std::function<void()>& step, int maxFrames = 60 * 600) {
    // The limit counts engine frames, not moves, since one move may take seconds: 60 * 600 = 36000
    // frames, ten minutes of play. A move with nothing to do therefore runs a frame itself, or the
    // limit would come no nearer.
    const long long until = Engine::get().frameCount() + maxFrames;
    while (!result() && Engine::get().frameCount() < until) step();
    return result();
  }
};

TEST_F(Keys, NothingShowsUntilAKeyAndTheFirstKeyOnlyShowsWhereItIs) {
  open("MatchingCards");
  frames(10);
  const int sounds = countEvents("sound");
  EXPECT_EQ(Highlight::current(), nullptr);
  // The number of draw items before the first key is the measure: the outline must add to it.
  const size_t before = nv::DrawList::build().items.size();
  key(Key::Enter);
  GameObject* first = Highlight::current();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->name(), "OnHomeClick") << "a new screen starts on the game, not on the way out";
  EXPECT_GT(nv::DrawList::build().items.size(), before) << "the outline is part of the frame";
  EXPECT_EQ(countEvents("sound"), sounds) << "nothing was pressed";

  // A finger puts it away until the next key, which shows it again without pressing.
  tap({5, 950});
  EXPECT_EQ(Highlight::current(), nullptr);
  key(Key::Space);
  // The same target as before the tap: putting the highlight away does not send it back to a
  // start.
  EXPECT_EQ(Highlight::current(), first);
  EXPECT_EQ(countEvents("sound"), sounds);
}

TEST_F(Keys, TabWalksTheTargetsInReadingOrderAndArrowsGoTheirWay) {
  open("BurgerMake");
  frames(5);
  key(Key::Tab);
  const std::vector<GameObject*> all = Highlight::targets();
  ASSERT_GE(all.size(), 4u);
  for (size_t i = 1; i < all.size(); ++i) {
    // Neighbours in the list are compared by their centres. A pixel of slack lets two on one row
    // pass, and a target further right passes even if it is somewhat higher.
    const nv::Rect a = Highlight::rectOf(all[i - 1]), b = Highlight::rectOf(all[i]);
    SCOPED_TRACE(all[i]->name());
    EXPECT_TRUE(b.y + b.h / 2 > a.y + a.h / 2 - 1 || b.x > a.x) << "top to bottom, then left to right";
  }
  // Tab round and back to where it began; Shift+Tab one back.
  GameObject* start = Highlight::current();
  for (size_t i = 0; i < all.size(); ++i) key(Key::Tab);
  EXPECT_EQ(Highlight::current(), start);
  key(Key::BackTab);
  // The place before `start`, wrapping at the front: with 4 targets, index 0 gives (0 + 4 - 1) % 4
  // = 3.
  EXPECT_EQ(Highlight::current(),
            all[(std::find(all.begin(), all.end(), start) - all.begin() + all.size() - 1) % all.size()]);
  struct Way {
    Key key;
    float dx, dy;
  };
  // Window y grows downwards, so Down is +1 and Up is -1.
  for (const Way& way :
       {Way{Key::Right, 1, 0}, Way{Key::Left, -1, 0}, Way{Key::Down, 0, 1}, Way{Key::Up, 0, -1}}) {
    // Tells the four ways apart in a failure: Right 1, Left -1, Down 2, Up -2.
    SCOPED_TRACE(way.dx + 2 * way.dy);
    for (GameObject* from : all) {
      while (Highlight::current() != from) key(Key::Tab);
      const nv::Rect a = Highlight::rectOf(from);
      bool anyThatWay = false;
      for (GameObject* t : all) {
        const nv::Rect r = Highlight::rectOf(t);
        // The step from one corner to the other, measured along the arrow. For Right, a target 60
        // pixels to the right and 200 lower gives 60 and counts; one straight below gives 0 and
        // does not.
        anyThatWay |= (r.x - a.x) * way.dx + (r.y - a.y) * way.dy >= 1;
      }
      // With nothing that way there is no move to expect, so the arrow is not tried from here.
      if (!anyThatWay) continue;
      key(way.key);
      const nv::Rect b = Highlight::rectOf(Highlight::current());
      // Asks only that the highlight went the right way, not that it took the nearest target.
      EXPECT_GE((b.x - a.x) * way.dx + (b.y - a.y) * way.dy, 1) << from->name() << " -> " << highlighted();
    }
  }
}

// Each game's moves as a child makes them with the highlight: press what the round asks for.
std::map<std::string, std::function<void()>> Keys::players() {
  return {
      {"BurgerMake",
       [] {
         BurgerMaker* game = BurgerMaker::instance.get();
         if (!game || game->itemcount < 0) return frames(1);
         // `itemcount` picks the child of the order to serve next, and the button for it carries
         // the same name in brackets.
         const std::string wanted = game->itemrefsel->child(game->itemcount)->name();
         // The round can end while the highlight is on its way to the button, which is no failure,
         // so a result panel excuses a target not reached.
         ASSERT_TRUE(pressOn(GameObject::find("OnItemSelect(" + wanted + ")")) || result())
             << "not even at the round's end";
         seconds(0.25);
       }},
      {"FeedTheFood",
       [served = 0]() mutable {
         TapFoodControl* game = TapFoodControl::main.get();
         // The help panel comes before the game's own state: while it shows, pressing it is the
         // whole move.
         if (GameObject* help = GameObject::find("helpref"); help && help->activeInHierarchy()) {
           ASSERT_TRUE(pressOn(help));
           return seconds(0.3);
         }
         GameObject* front = game ? game->frontItem() : nullptr;
         // Right taps win time: after a good while the child stops and the time runs out.
         if (!game || served >= 20) return frames(1);
         // Waits a frame at a time until the game is running, takes clicks and has a food in
         // front; a tap sent earlier would say nothing about the keys.
         if (!game || !game->gamerunning || !game->actclick || game->gameholdwithouttimer || !front)
           return frames(1);
         const int kind = TapFoodControl::KindOf(front);
         GameObject* target = nullptr;
         // The last kinds share one button: with a `maxitemindex` of 5, kind 4 and above go to
         // "OnItemClick(-1)".
         if (kind >= game->maxitemindex - 1) target = GameObject::find("OnItemClick(-1)");
         // Fills the target only while it is still empty, so the shared button is never replaced
         // and the first match is kept. A button scaled to 0 cannot be seen, so it is passed over.
         for (ButtonClick* b : Engine::get().findAll<ButtonClick>())
           if (b->id == kind && b->gameObject()->activeInHierarchy() && b->gameObject()->localScale().x > 0)
             target = target ? target : b->gameObject();
         ASSERT_NE(target, nullptr);
         ASSERT_TRUE(pressOn(target));
         ++served;
         seconds(0.2);
       }},
      {"FoodPacker",
       [packed = 0]() mutable {
         // After 15 packs the player stops, so the round ends by itself and the panels that follow
         // are tried as well.
         if (packed >= 15) return frames(1);
         if (GameObject* help = GameObject::find("helpref"); help && help->activeInHierarchy()) {
           ASSERT_TRUE(pressOn(help));
           return seconds(0.3);
         }
         // An item below half its size is still growing into view or already on its way out, so it
         // is left alone.
         for (ObjectDragger* item : Engine::get().findAll<ObjectDragger>()) {
           if (!item->gameObject()->activeInHierarchy() || item->gameObject()->localScale().x < 0.5f)
             continue;
           for (CoverPack* box : Engine::get().findAll<CoverPack>()) {
             if (box->packitem != item->currentitem || box->isfilled) continue;
             // Picked up with one press, carried by the highlight, let go with the next.
             ASSERT_TRUE(pressOn(item->gameObject()));
             // Unlike the other games' targets, a picked-up item keeps the pointer down after the
             // press; moving the highlight then drags it.
             ASSERT_TRUE(nv::Input::pointerHeld());
             if (!reach(box->gameObject())) {
               ASSERT_NE(result(), nullptr) << "not even at the round's end";
               return;
             }
             EXPECT_NEAR(item->gameObject()->position().x, box->gameObject()->position().x, 0.6f)
                 << "the item goes along with the highlight";
             // Sent as a bare key because the highlight is already on the box: this press is the
             // one that lets go.
             key(Key::Enter);
             EXPECT_FALSE(nv::Input::pointerHeld());
             ++packed;
             return seconds(0.2);
           }
         }
         frames(1);
       }},
      {"SandwitchTower",
       [drops = 0, waited = false]() mutable {
         // In gentle play a piece let slide past the far side after the first drop turns back.
         if (ParentSettings::GentlePlay() && drops == 1 && !waited) {
           // Set first, so the long wait happens once in a game and not at each later move.
           waited = true;
           seconds(8);
           ASSERT_FALSE(TowerController::failed);
           if (Highlight::scanning()) {
             EXPECT_EQ(highlighted(), "content") << "the scan waits on the drop";
           }
         }
         // The drop takes the highlight from the first key: Space when the piece is over the tower.
         if (!Highlight::current()) return Highlight::scanning() ? frames(1) : key(Key::Tab);
         // The piece in play is the one with the current id that is sliding. Dropping within 0.3
         // of the middle keeps the tower standing; on other frames the step just waits.
         for (SandwitchProp* piece : Engine::get().findAll<SandwitchProp>())
           if (piece->id == TowerController::controlpizzaid && piece->startmove &&
               std::fabs(piece->gameObject()->localPosition().x) < 0.3f) {
             ASSERT_EQ(highlighted(), "content");
             key(Key::Space);
             ++drops;
             // Time for the dropped piece to fall before the next look.
             return seconds(0.5);
           }
         frames(1);
       }},
      {"MatchingCards",
       [] {
         // The two cards of a pair share an object name, so the player finds pairs by name without
         // turning them over.
         std::map<std::string, std::vector<GameObject*>> faces;
         const std::vector<GameObject*> reachable = Highlight::targets();
         for (GetCardClick* card : Engine::get().findAll<GetCardClick>())
           if (card->gameObject()->name() == GetCardClick::kMatched) {
             EXPECT_LT(indexIn(reachable, card->gameObject()), 0) << "a matched card takes no press";
           }
         // Gathered afresh on each move, since a card's name changes once it is matched and an
         // open card is not to be pressed again.
         for (GetCardClick* card : Engine::get().findAll<GetCardClick>())
           if (card->gameObject()->activeInHierarchy() &&
               card->gameObject()->name() != GetCardClick::kMatched && !card->isopen)
             faces[card->gameObject()->name()].push_back(card->gameObject());
         for (auto& [face, cards] : faces)
           if (cards.size() >= 2) {
             ASSERT_TRUE(pressOn(cards[0]));
             ASSERT_TRUE(pressOn(cards[1]));
             // One pair for each move, then a wait long enough for both cards to turn and be
             // judged before the next is chosen.
             return seconds(1.2);
           }
         frames(1);
       }},
  };
}

void Keys::playEveryGame(bool oneSwitch, bool gentle) {
  for (const auto& [scene, step] : players()) {
    SCOPED_TRACE(scene);
    // Reset first, then the settings, then the scene: the scene has to open with the settings
    // already in place, and nothing from the game before may reach this one.
    nv::testing::freshProcess();
    // At the scan's own pace: what a child waits for between two presses is part of the game.
    Highlight::setScanning(oneSwitch, Highlight::kDefaultScanSeconds);
    nv::Prefs::setInt(ParentSettings::kGentlePlay, gentle);
    open(scene);
    GameObject* panel = playUntilResult(step);
    ASSERT_NE(panel, nullptr) << "no result panel";
    if (panel->name() == "timeup") {
      EXPECT_FALSE(gentle) << "gentle play has no time-up panel";
      // The button that turns down more time is named differently in Food Packer.
      GameObject* noThanks = GameObject::find(scene == "FoodPacker" ? "OnContinueClick" : "nothnksbtn");
      // It may take a while to become a target, so up to ten seconds are allowed. The frame after
      // the loop lets the highlight follow.
      for (int f = 0; f < 600 && indexIn(Highlight::targets(), noThanks) < 0; ++f) frames(1);
      frames(1);
      ASSERT_NE(Highlight::current(), nullptr) << "the keys reach the new panel";
      EXPECT_EQ(Highlight::current()->parent(), panel)
          << "the new panel takes the highlight: " << highlighted();
      ASSERT_TRUE(pressOn(noThanks));
      seconds(1.5);
      // Turning down more time leads to the game's final panel, so the result is read again.
      panel = result();
      ASSERT_NE(panel, nullptr);
    }
    // The tower as usual may also end in "fail", as a drop can miss, so its panel is not named
    // there. Gentle play has to end in "complete" in each game.
    if (gentle || scene != "SandwitchTower") {
      EXPECT_EQ(panel->name(), "complete");
    }
    // The panel's buttons take the highlight from the game's targets it covers.
    frames(90);
    // With one switch a Tab may not be sent, and the scan shows the highlight by itself.
    if (oneSwitch) frames(1);
    else key(Key::Tab);
    GameObject* at = Highlight::current();
    ASSERT_NE(at, nullptr);
    bool onPanel = false;
    // Climbs the parents, since a button may sit several levels below the panel.
    for (GameObject* o = at; o; o = o->parent()) onPanel |= o == result();
    EXPECT_TRUE(onPanel) << highlighted();
  }
}

TEST_F(Keys, EveryGamePlaysToItsResultWithKeysAlone) {
  for (bool gentle : {false, true}) {
    SCOPED_TRACE(gentle ? "gentle play" : "as usual");
    playEveryGame(false, gentle);
  }
}

TEST_F(Keys, EveryGamePlaysToItsResultWithOneSwitch) {
  for (bool gentle : {false, true}) {
    SCOPED_TRACE(gentle ? "gentle play" : "as usual");
    playEveryGame(true, gentle);
  }
}

// Food Packer's item offered now, once it has grown into view.
ObjectDragger* offeredItem() {
  // Looks before it steps, so an item already in view costs no frame; gives up after 600 frames,
  // ten seconds, with nullptr.
  for (int f = 0; f < 600; ++f, nv::testing::GameDriver<>::frames(1))
    for (ObjectDragger* d : Engine::get().findAll<ObjectDragger>())
      if (d->gameObject()->activeInHierarchy() && d->gameObject()->localScale().x > 0.9f) return d;
  return nullptr;
}

// With `itsOwn` false it gives the first box meant for another food. Whether a box is already
// filled is not looked at.
GameObject* boxFor(const ObjectDragger* item, bool itsOwn) {
  for (CoverPack* box : Engine::get().findAll<CoverPack>())
    if ((box->packitem == item->currentitem) == itsOwn) return box->gameObject();
  return nullptr;
}

TEST_F(Keys, EscapeLetsGoOfAPickedUpItemWithoutPackingIt) {
  // Let go before it moved, over its own box and over another: never packed, never judged.
  for (const char* over : {"", "its own box", "another box"}) {
    SCOPED_TRACE(over);
    nv::testing::freshProcess();
    open("FoodPacker");
    frames(5);
    GameObject* help = GameObject::find("helpref");
    ASSERT_TRUE(help && pressOn(help));
    ObjectDragger* item = offeredItem();
    ASSERT_NE(item, nullptr);
    const nv::Vec3 rest = item->gameObject()->position();
    ASSERT_TRUE(pressOn(item->gameObject()));
    ASSERT_TRUE(nv::Input::pointerHeld());
    // The empty name is the case without a move: the item is let go right where it was picked up.
    if (*over) {
      ASSERT_TRUE(reach(boxFor(item, std::string(over) == "its own box")));
    }
    // Counts the sounds of a right and a wrong pack together, so either kind of judgement after
    // the release would change the sum.
    const int packs = countEvents("sound", "clip", "coin") + countEvents("sound", "clip", "wrong");
    // The back key is an event of its own and not one of the highlight's keys, so it does not go
    // through key().
    nv::Input::queue(nv::Input::EventKind::BackKey);
    frames(2);
    EXPECT_FALSE(nv::Input::pointerHeld());
    seconds(1);
    EXPECT_GT(item->gameObject()->localScale().x, 0.9f) << "not packed";
    EXPECT_NEAR(item->gameObject()->position().x, rest.x, 0.01f) << "back where it was picked up";
    EXPECT_NEAR(item->gameObject()->position().y, rest.y, 0.01f);
    EXPECT_EQ(countEvents("sound", "clip", "coin") + countEvents("sound", "clip", "wrong"), packs);
    EXPECT_EQ(FoodPackController::instance->itemcount, 0);
    EXPECT_EQ(highlighted(), item->gameObject()->name()) << "the highlight goes back with it";
    EXPECT_EQ(Engine::get().activeScene(), "FoodPacker") << "the back key only let go";
  }
}

TEST_F(Keys, TheTimeUpPanelTakesTheHighlightFromAnItemStillCarried) {
  for (bool oneSwitch : {false, true}) {
    SCOPED_TRACE(oneSwitch ? "one switch" : "keys");
    nv::testing::freshProcess();
    Highlight::setScanning(oneSwitch, 0.5f);
    open("FoodPacker");
    frames(5);
    ASSERT_TRUE(pressOn(GameObject::find("helpref")));
    ObjectDragger* item = offeredItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(pressOn(item->gameObject()));
    // Left hanging over the right box on purpose: if the time running out counted as a drop, it
    // would be packed and paid for.
    ASSERT_TRUE(reach(boxFor(item, true)));
    const int coins = FoodPackController::instance->gainedcoins;
    // A minute of frames at most, during which the item stays in hand.
    for (int f = 0; f < 60 * 60 && !result(); ++f) frames(1);
    ASSERT_NE(result(), nullptr);
    ASSERT_EQ(result()->name(), "timeup");
    seconds(1);
    EXPECT_FALSE(nv::Input::pointerHeld()) << "let go as a finger would";
    EXPECT_EQ(FoodPackController::instance->gainedcoins, coins) << "nothing packed after the time is up";
    ASSERT_TRUE(pressOn(GameObject::find("OnContinueClick")));
    seconds(1.5);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->name(), "complete");
  }
}

TEST_F(Keys, AFoodPickedByTapOrKeyIsPackedByTapOrKey) {
  for (bool gentle : {false, true})
    for (bool pickByKey : {false, true})
      for (bool dropByKey : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "gentle " << gentle << ", picked by " << (pickByKey ? "key" : "tap")
                     << ", dropped by " << (dropByKey ? "key" : "tap"));
        nv::testing::freshProcess();
        nv::Prefs::setInt(ParentSettings::kGentlePlay, gentle);
        open("FoodPacker");
        frames(5);
        key(Key::Tab);
        ASSERT_TRUE(pressOn(GameObject::find("helpref")));
        ObjectDragger* item = offeredItem();
        ASSERT_NE(item, nullptr);
        // First into another box, then into its own: the wrong one is judged as a drop there too.
        for (bool itsOwn : {false, true}) {
          SCOPED_TRACE(itsOwn);
          // The wrong box goes first because the same item is used again for the right one, which
          // works only where it is sent back.
          if (!gentle && !itsOwn) continue;  // outside gentle play a wrong pack takes the item away
          if (pickByKey) ASSERT_TRUE(pressOn(item->gameObject()));
          else tapWorld(item->gameObject());
          frames(10);
          GameObject* box = boxFor(item, itsOwn);
          if (dropByKey) {
            ASSERT_TRUE(pressOn(box));
          } else {
            tapWorld(box);
          }
          EXPECT_FALSE(nv::Input::pointerHeld());
          seconds(0.5);
          // Still 0 after the wrong box and 1 after its own, so a wrong drop neither counts nor
          // stops the later one from counting.
          EXPECT_EQ(FoodPackController::instance->itemcount, itsOwn ? 1 : 0) << "packed only in its own box";
          if (!itsOwn) {
            EXPECT_GT(item->gameObject()->localScale().x, 0.9f) << "sent back to be packed again";
          }
        }
      }
}

TEST_F(Keys, OneSwitchStepsByItselfAndItsOnePressBuildsTheTower) {
  Highlight::setScanning(true, 0.5f);
  open("BurgerMake");
  frames(2);
  const std::vector<GameObject*> all = Highlight::targets();
  ASSERT_GE(all.size(), 3u);
  GameObject* first = Highlight::current();
  ASSERT_NE(first, nullptr) << "scanning shows the highlight at once";
  seconds(0.5);
  EXPECT_NE(Highlight::current(), first);
  // Together with the step above this makes one step for each target: with 4 targets, 0.5 + 1.5 =
  // 2 seconds brings the scan round.
  seconds(0.5 * (all.size() - 1));
  EXPECT_EQ(Highlight::current(), first) << "round the targets and back";

  nv::testing::freshProcess();
  Highlight::setScanning(true, 0.5f);
  open("SandwitchTower");
  int landed = 0;
  for (int f = 0; f < 60 * 60 && landed < 3 && !TowerController::failed; ++f) {
    EXPECT_EQ(highlighted(), "content") << "the scan waits on the drop";
    bool over = false;
    for (SandwitchProp* piece : Engine::get().findAll<SandwitchProp>())
      over |= piece->id == TowerController::controlpizzaid && piece->startmove &&
              std::fabs(piece->gameObject()->localPosition().x) < 0.3f;
    // The switch can do nothing about timing but wait, so frames pass until the piece is near the
    // middle.
    if (!over) {
      frames(1);
      continue;
    }
    key(Key::Space);
    seconds(2);
    // Counted from zero after each drop, so a piece no longer grounded stops counting. Two seconds
    // are given for the drop to settle first.
    landed = 0;
    for (SandwitchProp* piece : Engine::get().findAll<SandwitchProp>()) landed += piece->isgrounded;
  }
  EXPECT_EQ(landed, 3);
  EXPECT_FALSE(TowerController::failed);
}

TEST_F(Keys, ScanStepsStayWithinTheirLimits) {
  // What is asked and what is kept: 1.5 is within the limits, 0.1 rises to 0.5, 9 falls to 5. NaN
  // compares false with everything, so a plain clamp could let it through; the default is expected
  // instead.
  const std::vector<std::pair<float, float>> cases = {
      {1.5f, 1.5f}, {0.1f, 0.5f}, {9, 5}, {NAN, Highlight::kDefaultScanSeconds}};
  for (auto [asked, kept] : cases) {
    SCOPED_TRACE(asked);
    Highlight::setScanning(true, asked);
    EXPECT_FLOAT_EQ(Highlight::scanSeconds(), kept);
  }
}

TEST_F(Keys, ReducedMotionStillsTheMenuButNotPlay) {
  // Set before the scene opens, so the menu starts out still.
  nv::Motion::setReduced(true);
  open("Menu");
  GameObject* apple = GameObject::find("apple");
  ASSERT_NE(apple, nullptr);
  const nv::Vec3 at = apple->localPosition();
  seconds(1);
  EXPECT_EQ(apple->localPosition(), at);
  EXPECT_FALSE(Engine::get().findAll<IdleMotion>().front()->moving);
  nv::Input::queue(nv::Input::EventKind::PointerDown, {10, 10});
  frames(30);
  EXPECT_EQ(apple->localPosition(), at) << "a touch does not wake it either";

  open("SandwitchTower");
  seconds(1);
  // One sliding piece within 5 of the middle is enough: reduced motion must not stop what the
  // child has to time.
  bool sliding = false;
  for (SandwitchProp* piece : Engine::get().findAll<SandwitchProp>())
    sliding |= piece->startmove && std::fabs(piece->gameObject()->localPosition().x) < 5;
  EXPECT_TRUE(sliding) << "the piece that is play still slides";
}

}  // namespace
