/*
 * Tests the matching-cards game by loading its real scene, advancing frames and tapping cards
 * where they appear on screen. A typical case waits out the preview, picks cards by their dealt
 * names, then reads the controller, the cards and the texts. The waits are chosen around three
 * delays: a card turns back 2 s after opening, a match is marked 0.35 s after its second card, and
 * the moves check comes 1 s after a tap. Controller instance, last opened card and running flag
 * are statics that outlive a scene, so each fixture test starts from fresh state. The last case
 * scripts the built program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/RMediationManager.h"
#include "binary_runner.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "games/matchingcards/GetCardClick.h"
#include "games/matchingcards/MatchCardController.h"
#include "games/matchingcards/MatchingCardsScene.h"
#include "platform/ads/AdSdk.h"
#include "platform/app/Subsystems.h"
#include "platform/audio/Audio.h"
#include "platform/components/Camera.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/storage/Config.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/AdsManager.h"
#include "shell/GameScenes.h"
#include "shell/Loader.h"
#include "shell/ParentSettings.h"
#include "shell/RewardDispatch.h"

namespace {

using nv::Engine;
using nv::GameObject;

// One frame at 60 frames a second, used to take the frames a tap spends off a wait.
constexpr double kStep = 1.0 / 60;
constexpr const char* kScene = "MatchingCards";
constexpr const char* kLevelKey = "MatchingCardLevel";
constexpr int kDefaultLevel = 5;  // 12 cards: room for a pair and two other cards

// The real scene in a 540x960 window, every process-wide state fresh. Taps go through the real
// input path at the card's on-screen centre.
class MatchCards : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  // The level is stored before any scene loads, because the controller picks its level from the
  // stored value at start. The fixed seed makes the deal repeat from run to run. "Elsewhere" holds
  // a single empty object and gives a test somewhere to go when it leaves the game. Events are
  // cleared last, so nothing recorded during the preparation is counted.
  void SetUp() override {
    nv::testing::freshProcess();
    nv::Prefs::setInt(kLevelKey, kDefaultLevel);
    nv::Random::seed(7);
    nv::Scenes::add("Elsewhere", [] { GameObject::create("nothing"); });
    nv::PlatformEvents::clear();
  }
  void TearDown() override { teardown(); }

  // Loads the scene and runs its first frame: dealt, previewing.
  static void open() {
    Engine::get().loadNow(kScene);
    frames(1);
  }
  // Loads the scene and waits out the preview.
  static void play() {
    open();
    seconds(MatchCardController::kPreviewSeconds);
    // An ASSERT in a helper leaves only the helper, so after a failure here the calling test still
    // runs on and its later checks may fail too.
    ASSERT_TRUE(MatchCardController::isrunning);
  }

  static MatchCardController* game() { return MatchCardController::instance.get(); }
  // Levels count from 1 and mlevel from 0: level 5 is mlevel[4]. This needs a live game, as the
  // instance is empty once the scene has been torn down.
  static GameObject* root() { return game()->mlevel[static_cast<size_t>(game()->level - 1)]; }
  static GameObject* card(int k) { return root()->child(k); }
  static GetCardClick* state(int k) { return card(k)->getComponent<GetCardClick>(); }
  static std::string name(int k) { return card(k)->name(); }
  static float angle(int k) { return card(k)->localRotation().y; }
  static bool tickShown(int k) { return card(k)->child(GetCardClick::kTickChild)->activeSelf(); }
  static std::string shown(const char* text) {
    return GameObject::find(text)->getComponent<nv::Text>()->text;
  }

  // Card k tapped at its on-screen centre.
  static void tap(int k) { tapWorld(card(k)); }

  // The card indices of each pair id, by the names the deal gave them.
  static std::map<std::string, std::vector<int>> pairs() {
    // Keys sort as strings. A matched card is renamed to "x", so all matched cards gather under
    // that one key, and a test must take its indices before it makes a match.
    std::map<std::string, std::vector<int>> out;
    for (int k = 0; k < root()->childCount(); ++k) out[name(k)].push_back(k);
    return out;
  }
  // Two cards of one pair, and cards of two other pairs.
  struct Hand {
    int a, b, c, d;
  };
  // Takes both cards of the first pair and the first card of each of the next two. It needs a
  // fresh deal with at least three pairs: the 12 cards of the default level have six, but the 4
  // cards of level 1 have two and would run past the end of the map.
  static Hand hand() {
    auto p = pairs();
    auto it = p.begin();
    Hand h{};
    h.a = it->second[0];
    h.b = it->second[1];
    h.c = (++it)->second[0];
    h.d = (++it)->second[0];
    return h;
  }
  // Works on a grouping taken once, so the renaming of matched cards does not disturb the loop.
  // The half second after each pair outlasts the 0.35 s before the mark, so the last pair is
  // marked, and the level complete, when this returns. Unmatched cards should be face down at the
  // start, because tapping an open one closes it.
  static void matchAll() {
    for (auto& [id, cards] : pairs()) {
      if (id == GetCardClick::kMatched) continue;
      tap(cards[0]);
      tap(cards[1]);
      seconds(0.5);
    }
  }
};

// Dealing and the scene ---------------------------------------------------------------------

TEST_F(MatchCards, EveryLevelDealsEachPairIdTwiceFaceUpInAGridThatFitsTheScreen) {
  int previous = 0;
  for (int level = 1; level <= MatchCardController::kLastLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The scene is loaded anew for each level, and this stored value is what selects it.
    nv::Prefs::setInt(kLevelKey, level);
    open();
    int count = game()->count;
    EXPECT_EQ(game()->level, level);
    EXPECT_EQ(count, root()->childCount());
    EXPECT_EQ(count % 2, 0);
    EXPECT_GE(count, previous) << "levels never shrink";
    previous = count;
    // One root per level exists in the scene, and only the one being played may be active.
    for (int other = 0; other < MatchCardController::kLastLevel; ++other)
      EXPECT_EQ(game()->mlevel[static_cast<size_t>(other)]->activeSelf(), other == level - 1);

    std::map<std::string, int> seen;
    for (int k = 0; k < count; ++k) {
      ++seen[name(k)];
      // The card's name is its pair id as a number, and the same number indexes the face pictures:
      // a card named "3" must show carditem[3].
      int id = std::stoi(name(k));
      EXPECT_EQ(card(k)->child(0)->getComponent<nv::SpriteRenderer>()->backSprite,
                game()->carditem[static_cast<size_t>(id)]);
      EXPECT_TRUE(state(k)->isopen) << "the preview shows every face";
    }
    // Half as many different names as cards, together with each id from 0 up being seen twice,
    // rules out a triple or a missing partner. With 12 cards the ids are 0 to 5.
    ASSERT_EQ(static_cast<int>(seen.size()), count / 2);
    for (int id = 0; id < count / 2; ++id) EXPECT_EQ(seen[std::to_string(id)], 2) << id;
    // Two moves per card: 12 cards start with 24.
    EXPECT_EQ(game()->stepsremain, 2 * count);
    EXPECT_EQ(shown("stepsdisp"), std::to_string(2 * count));
    EXPECT_EQ(shown("coins"), "0");

    // Inside the camera's 11 units across, below the moves bar, above the banner, no overlaps.
    std::vector<nv::Bounds> boxes;
    for (int k = 0; k < count; ++k) boxes.push_back(card(k)->getComponent<nv::SpriteRenderer>()->bounds());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GE(boxes[i].min.x, -5.5f);
      EXPECT_LE(boxes[i].max.x, 5.5f);
      EXPECT_GE(boxes[i].min.y, -8.2f);
      EXPECT_LE(boxes[i].max.y, 7.0f);
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        // Two boxes are apart when one ends before the other begins on either axis. The comparison
        // is strict, so cards whose edges touch count as overlapping.
        bool apart = boxes[i].max.x < boxes[j].min.x || boxes[j].max.x < boxes[i].min.x ||
                     boxes[i].max.y < boxes[j].min.y || boxes[j].max.y < boxes[i].min.y;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
  }
  // After the loop this holds the card count of the last level: 16 cards, or eight pairs.
  EXPECT_EQ(previous, 16);
}

TEST_F(MatchCards, PreviewIgnoresTapsThenTurnsEveryCardDown) {
  open();
  seconds(1.5);
  EXPECT_NEAR(angle(0), GetCardClick::kOpenAngle, 1);
  tap(0);
  EXPECT_EQ(game()->stepsremain, 2 * game()->count) << "taps during the preview cost nothing";
  EXPECT_TRUE(state(0)->isopen);
  EXPECT_FALSE(MatchCardController::isrunning);

  // Together with the 1.5 s above this makes up the whole preview; the frames the tap used only
  // add to it.
  seconds(MatchCardController::kPreviewSeconds - 1.5);
  EXPECT_TRUE(MatchCardController::isrunning);
  // The cards start turning when the preview ends, so the angle is read after the turn has had
  // time to finish.
  seconds(1.1);
  for (int k = 0; k < game()->count; ++k) {
    EXPECT_FALSE(state(k)->isopen);
    EXPECT_NEAR(angle(k), GetCardClick::kClosedAngle, 0.5) << k;
  }
  EXPECT_FALSE(GetCardClick::lastopened) << "closing every card leaves none waiting";
}

// Turning cards --------------------------------------------------------------------------------

TEST_F(MatchCards, APairMatchesOnlyIfTheSecondCardOpensBeforeTheFirstTurnsBack) {
  // The first card turns back 2 s after opening, and the mark needs 0.35 s after the second
  // opening. A gap of 1.6 s puts the mark at 1.95 s, just in time. A gap of 1.7 s would put it at
  // 2.05 s, after the first card has turned back, so there is no match.
  struct Case {
    double gap;
    bool matched;
  } cases[] = {{0.2, true}, {1.6, true}, {1.7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap));
    // SetUp runs once per test and not once per case, so the static card state left by the
    // previous case is cleared here.
    GetCardClick::resetForTests();
    play();
    Hand h = hand();
    int moves = game()->stepsremain;
    tap(h.a);
    // Two frames come off the wait because the taps themselves take time, which keeps the interval
    // between the openings at the gap under test.
    seconds(c.gap - 2 * kStep);
    tap(h.b);
    seconds(1.0);
    EXPECT_EQ(name(h.a) == "x", c.matched);
    EXPECT_EQ(name(h.b) == "x", c.matched);
    // Both openings cost a move whether or not they end in a match.
    EXPECT_EQ(game()->stepsremain, moves - 2);
    if (c.matched) {
      EXPECT_TRUE(tickShown(h.a));
      EXPECT_TRUE(tickShown(h.b));
      EXPECT_EQ(game()->p1->emittedCount(), MatchCardController::kParticlesPerCard);
      EXPECT_EQ(game()->p2->emittedCount(), MatchCardController::kParticlesPerCard);
    } else {
      // With the second before it this makes 2.5 s since the second card opened, past the 2 s of
      // either card.
      seconds(1.5);
      EXPECT_FALSE(state(h.a)->isopen);
      EXPECT_FALSE(state(h.b)->isopen) << "both close, each 2 s after its opening";
    }
  }
}

TEST_F(MatchCards, RetappingTheFirstCardBeforeTheMarkCancelsTheMatch) {
  play();
  Hand h = hand();
  int moves = game()->stepsremain;
  tap(h.a);
  seconds(0.5);
  tap(h.b);
  tap(h.a);  // 2 frames after the second card, well inside the 0.35 s
  // Longer than the 0.35 s, so a mark that had survived the retap would show by now, yet short
  // enough that the second card has not turned back on its own.
  seconds(0.5);
  EXPECT_NE(name(h.a), "x");
  EXPECT_NE(name(h.b), "x");
  EXPECT_FALSE(state(h.a)->isopen);
  EXPECT_TRUE(state(h.b)->isopen);
  EXPECT_EQ(game()->stepsremain, moves - 3) << "closing costs a move too";
}

TEST_F(MatchCards, AtMostTwoUnmatchedCardsStayOpenAndEachClosesAfterTwoSeconds) {
  play();
  Hand h = hand();
  tap(h.a);
  tap(h.c);
  EXPECT_TRUE(state(h.a)->isopen);
  EXPECT_TRUE(state(h.c)->isopen) << "a card that does not match leaves both open";
  tap(h.d);
  EXPECT_FALSE(state(h.a)->isopen) << "the third opening closes the oldest";
  EXPECT_TRUE(state(h.c)->isopen);
  EXPECT_TRUE(state(h.d)->isopen);
  // Counted from the last tap, so the 2 s are over for both remaining cards; the other one opened
  // earlier still.
  seconds(2.0);
  EXPECT_FALSE(state(h.c)->isopen);
  EXPECT_FALSE(state(h.d)->isopen);
}

TEST_F(MatchCards, TapsOnMatchedCardsCostNothing) {
  play();
  Hand h = hand();
  tap(h.a);
  tap(h.b);
  seconds(0.5);
  ASSERT_EQ(name(h.a), "x");
  int moves = game()->stepsremain;
  tap(h.a);
  tap(h.b);
  // Long enough for a turn to finish, so a matched card that had reacted to the tap would show it
  // in its angle.
  seconds(1.1);
  EXPECT_EQ(game()->stepsremain, moves);
  EXPECT_NEAR(angle(h.a), GetCardClick::kOpenAngle, 0.5);
  EXPECT_NEAR(angle(h.b), GetCardClick::kOpenAngle, 0.5);
}

// Whatever is tapped while a match waits for its mark, the two cards that matched are marked and
// stay face up with their ticks, and a card opened meanwhile keeps waiting for its own partner.
TEST_F(MatchCards, APendingMatchMarksTheCardsThatMatchedWhateverIsTappedMeanwhile) {
  // Each value is a different disturbance between the second tap and the end of the mark: one
  // other card, the second card again, two other cards, or another card as soon as the mark is
  // made.
  enum class During { Another, TheSecondAgain, TwoOthers, AnotherRightAfterTheMark };
  const During cases[] = {During::Another, During::TheSecondAgain, During::TwoOthers,
                          During::AnotherRightAfterTheMark};
  for (During during : cases) {
    SCOPED_TRACE(static_cast<int>(during));
    GetCardClick::resetForTests();
    play();
    Hand h = hand();
    tap(h.a);
    seconds(0.3);
    tap(h.b);
    int moves = game()->stepsremain;
    switch (during) {
      case During::Another:
        tap(h.c);
        break;
      case During::TheSecondAgain:
        seconds(0.1);
        tap(h.b);
        EXPECT_EQ(game()->stepsremain, moves) << "the second card already counts as matched";
        break;
      case During::TwoOthers:
        tap(h.c);
        tap(h.d);
        break;
      case During::AnotherRightAfterTheMark:
        while (name(h.b) != "x") frames(1);
        // The loop above goes frame by frame until the rename shows, so this tap lands as close
        // after the mark as a test can place it.
        tap(h.c);
        break;
    }
    // Past the 0.35 s mark but short of 2 s, so a card opened meanwhile is still face up and can
    // be checked as the one waiting.
    seconds(1.5);
    for (int k : {h.a, h.b}) {
      EXPECT_EQ(name(k), "x") << k;
      EXPECT_NEAR(angle(k), GetCardClick::kOpenAngle, 0.5) << k;
      EXPECT_TRUE(tickShown(k)) << k;
      // A finished match must let go of its partner, or the card would still point at the other
      // one afterwards.
      EXPECT_FALSE(card(k)->getComponent<GetCardClick>()->partner);
    }
    if (during == During::Another || during == During::AnotherRightAfterTheMark) {
      EXPECT_EQ(GetCardClick::lastopened.get(), card(h.c)) << "the card opened meanwhile still waits";
    }
  }
  // And the level can still be finished, once the card opened meanwhile has turned back.
  seconds(1.0);
  // The last round opened its extra card about 1.5 s before the loop ended. The added second takes
  // it past 2 s, so it is face down and matchAll can open it normally.
  matchAll();
  EXPECT_TRUE(game()->iscomplete);
}

// Moves, the out-of-moves panel and the video ---------------------------------------------------

TEST_F(MatchCards, MovesBelowZeroEndAtZeroWithTheLastShownValueUntilTheVideo) {
  play();
  Hand h = hand();
  // Setting the field changes only the count. The text follows at the next tap, and three taps
  // take 2 down to -1.
  game()->stepsremain = 2;
  tap(h.a);
  tap(h.c);
  tap(h.d);  // within the second before the check
  EXPECT_EQ(game()->stepsremain, -1);
  EXPECT_EQ(shown("stepsdisp"), "-1");
  EXPECT_FALSE(game()->fail->activeSelf());

  // The check comes a second after a tap. It raises the negative count to 0, opens the panel and
  // stops both the game and its music.
  seconds(1.0);
  EXPECT_EQ(game()->stepsremain, 0);
  EXPECT_EQ(shown("stepsdisp"), "-1") << "the check does not refresh the display";
  EXPECT_TRUE(game()->fail->activeSelf());
  EXPECT_FALSE(MatchCardController::isrunning);
  EXPECT_FALSE(game()->source1->isPlaying());
  // The card has been open for about 1 s of its 2 s. Were its timer still running, the following
  // 2.5 s would turn it back.
  bool openBefore = state(h.d)->isopen;
  seconds(2.5);
  EXPECT_EQ(state(h.d)->isopen, openBefore) << "card timers stop where they are";

  // Called directly, so this covers what the reward does without an ad being involved: the count
  // goes from 0 to 5, the text is refreshed, and play and the looping music resume.
  game()->OnVideoSuccess();
  EXPECT_EQ(game()->stepsremain, 5);
  EXPECT_EQ(shown("stepsdisp"), "5");
  EXPECT_FALSE(game()->fail->activeSelf());
  EXPECT_TRUE(MatchCardController::isrunning);
  EXPECT_TRUE(game()->source1->isPlaying());
  EXPECT_TRUE(game()->source1->loop);
}

TEST_F(MatchCards, GentlePlayNeverRunsOutOfMoves) {
  nv::Prefs::setInt(ParentSettings::kGentlePlay, 1);
  play();
  const int moves = game()->stepsremain;
  Hand h = hand();
  // Three taps more than there are moves: with 12 cards that is 27 taps against 24 moves, which
  // would end an ordinary game.
  for (int k = 0; k < moves + 3; ++k) {
    tap(k % 2 ? h.c : h.d);  // never a pair
    seconds(0.3);
  }
  // Gives the cards left open time to turn back, so matchAll below starts with both of them face
  // down.
  seconds(3);
  EXPECT_EQ(game()->stepsremain, moves);
  EXPECT_EQ(shown("stepsdisp"), std::to_string(moves));
  EXPECT_FALSE(game()->fail->activeSelf());
  EXPECT_TRUE(MatchCardController::isrunning);
  matchAll();
  seconds(2);
  EXPECT_TRUE(game()->complete->activeSelf());
}

TEST_F(MatchCards, TapsWhileTheOutOfMovesPanelShowsAreIgnored) {
  play();
  Hand h = hand();
  game()->stepsremain = 1;
  tap(h.c);
  seconds(2.5);  // the check has run; the open card's timer stopped with it
  ASSERT_TRUE(game()->fail->activeSelf());
  std::vector<bool> open;
  // One card is still open and the others are closed, so the comparison at the end would notice a
  // tap that opens a card as well as one that closes it.
  for (int k = 0; k < game()->count; ++k) open.push_back(state(k)->isopen);
  for (int k = 0; k < game()->count; ++k) tap(k);                     // through the panel's dim layer
  for (int k = 0; k < game()->count; ++k) state(k)->onPointerDown();  // and straight at the cards
  EXPECT_EQ(game()->stepsremain, 0);
  for (int k = 0; k < game()->count; ++k) EXPECT_EQ(state(k)->isopen, open[static_cast<size_t>(k)]) << k;
}

// Completing a level ------------------------------------------------------------------------------

TEST_F(MatchCards, CompletingALevelShowsTheNumbersAndMovesTheStoredLevelUpToEight) {
  // Stored values outside the range are brought into it for play: 0 and -3 play level 1, 42 plays
  // level 8. Completing a level stores the next one, except that level 8 stays at 8.
  struct Case {
    int stored;  // 0 here means: nothing stored
    bool write;
    int played;
    int after;
  } cases[] = {
      {0, false, 1, 2}, {5, true, 5, 6},  {7, true, 7, 8},  {8, true, 8, 8},
      {0, true, 1, 2},  {42, true, 8, 8}, {-3, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + (c.write ? "" : " (none)"));
    // Drops the value that SetUp stored, so that the first case really starts with no key.
    nv::Prefs::install(nullptr);
    if (c.write) nv::Prefs::setInt(kLevelKey, c.stored);
    play();
    EXPECT_EQ(game()->level, c.played);
    EXPECT_EQ(nv::Prefs::hasKey(kLevelKey), c.write) << "the level is not written back at start";
    if (c.write) {
      // An out-of-range value stays as it was until a level is completed: 42 is still 42 here
      // although level 8 is being played.
      EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), c.stored);
    }

    matchAll();
    EXPECT_TRUE(game()->iscomplete);
    EXPECT_FALSE(game()->source1->isPlaying());
    seconds(1.0);
    ASSERT_TRUE(game()->complete->activeSelf());
    int count = game()->count;
    // The two numbers depend only on the card count, ten and five per card. A level of 4 cards
    // shows 40 and 20.
    EXPECT_EQ(game()->complete->child(2)->child(0)->getComponent<nv::Text>()->text,
              std::to_string(count * 10));
    EXPECT_EQ(game()->complete->child(3)->child(0)->getComponent<nv::Text>()->text,
              std::to_string(count * 5));
    EXPECT_EQ(nv::Prefs::getInt(kLevelKey, 0), c.after);
    EXPECT_EQ(Controller::Coins(), 0) << "the numbers are only shown";
    // Checks plain literals for one known size, independent of the multiplication used above.
    if (count == 12) {
      EXPECT_EQ(game()->complete->child(2)->child(0)->getComponent<nv::Text>()->text, "120");
      EXPECT_EQ(game()->complete->child(3)->child(0)->getComponent<nv::Text>()->text, "60");
    }
  }
}

TEST_F(MatchCards, PlayingTheNextLevelDealsWithoutAWrongSound) {
  // The finished level leaves the cards running; the next deal opens every card at once.
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("from level " + std::to_string(level));
    nv::Prefs::setInt(kLevelKey, level);
    play();
    matchAll();
    seconds(3.0);  // the panel has popped in
    ASSERT_TRUE(game()->complete->activeSelf());
    // Cleared just before the button is pressed, so only sounds from the change of level are
    // counted.
    nv::PlatformEvents::clear();
    press("OnPlayAgainCLick");
    frames(2);
    // The level number comes from the stored value, which completing the level has just raised by
    // one.
    ASSERT_EQ(game()->level, level + 1);
    EXPECT_EQ(countEvents("sound", "clip", "wrong"), 0);
    EXPECT_FALSE(MatchCardController::isrunning) << "the preview takes no taps";
  }
}

TEST_F(MatchCards, ALastMoveThatCompletesTheLevelWinsOverTheOutOfMovesCheck) {
  nv::Prefs::setInt(kLevelKey, 1);
  play();
  auto p = pairs();
  // Level 1 has two pairs. Their indices are copied now, because the first match renames its
  // cards.
  std::vector<std::vector<int>> both;
  for (auto& [id, cards] : p) both.push_back(cards);
  tap(both[0][0]);
  tap(both[0][1]);
  seconds(0.5);
  // Just enough for the second pair. Its first tap leaves 1 and its second leaves 0. The check
  // from the first tap comes at 1.0 s, 0.2 s after the second tap, while the mark is due at 1.15
  // s, so the check meets a count of zero with a match pending.
  game()->stepsremain = 2;
  tap(both[1][0]);
  seconds(0.8);
  tap(both[1][1]);  // the moves are gone; the check of the first of these runs before the mark
  seconds(3.0);
  EXPECT_TRUE(game()->iscomplete);
  EXPECT_TRUE(game()->complete->activeSelf());
  EXPECT_FALSE(game()->fail->activeSelf()) << "a match made before the moves ran out still wins";
}

// The scene's life and the shell -------------------------------------------------------------------

TEST_F(MatchCards, NothingOfATornDownSceneIsReachedAfterwards) {
  play();
  Hand h = hand();
  tap(h.a);  // waits for its partner when the scene goes
  // A copy, because the card is gone after the next load and the new deal has to be searched for
  // the same id.
  std::string waitingName = name(h.a);
  Engine::get().loadNow("Elsewhere");
  frames(1);
  EXPECT_FALSE(MatchCardController::instance);
  EXPECT_FALSE(GetCardClick::lastopened);
  EXPECT_FALSE(RewardDispatch::Deliver(MatchCardController::kRewardCode)) << "no live game takes the reward";

  // The next game deals past the card that is gone, and a card of the same pair id opens on its own.
  play();
  int same = pairs()[waitingName][0];
  tap(same);
  // Nothing is scheduled, so the card did not pair up with the one from the old scene although
  // both had the same id. It is now the one waiting for a partner.
  EXPECT_FALSE(state(same)->isInvoking("SetTick"));
  EXPECT_EQ(GetCardClick::lastopened.get(), card(same));
}

TEST_F(MatchCards, FromTheMenuBannerVideoAndInterstitialFollowTheGame) {
  nv::Prefs::setInt(kLevelKey, 1);
  Engine::get().loadNow("Boot");
  frames(2);
  ASSERT_EQ(nv::Scenes::activeName(), "Menu");
  nv::PlatformEvents::clear();
  nv::Scenes::load(kScene);
  frames(2);
  EXPECT_EQ(countEvents("banner", "state", "shown"), 1) << "the banner comes with the scene";
  EXPECT_EQ(countEvents("ad", "position", "bottom"), 1);
  seconds(MatchCardController::kPreviewSeconds);

  // Out of moves, then five more for a video.
  game()->stepsremain = 1;
  // Takes the count from 1 to 0; the wait of 1.1 s then covers the check one second after the tap.
  tap(0);
  seconds(1.1);
  ASSERT_TRUE(game()->fail->activeSelf());
  nv::PlatformEvents::clear();
  press("OnWatchVidToGetStepsClick");
  EXPECT_EQ(AdsManager::rewardtype, MatchCardController::kRewardCode);
  // Time for the video to run and its reward to reach the controller.
  seconds(2);
  EXPECT_EQ(game()->stepsremain, 5);
  EXPECT_EQ(shown("stepsdisp"), "5");
  EXPECT_FALSE(game()->fail->activeSelf());
  EXPECT_EQ(countEvents("toast", "text", "Reward Successfull"), 1);

  // Complete: the interstitial is asked for 1.5 s after the panel opens.
  seconds(1.0);  // the card opened before the video turns back
  matchAll();
  nv::PlatformEvents::clear();
  // matchAll returns 0.5 s after its last tap, so this reaches about 2.7 s. The panel opens at
  // 1.35 s and the interstitial is due 1.5 s later, at 2.85 s: not yet asked for here, but asked
  // for after another 0.2 s.
  seconds(2.2);  // the last mark came 0.35 s after its tap, the panel 1 s after that
  EXPECT_TRUE(game()->complete->activeSelf());
  EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 0);
  seconds(0.2);
  EXPECT_EQ(countEvents("ad", "call", "showInterstitial"), 1);

  seconds(1.0);  // the interstitial closes itself headless
  press("OnMiniGamesClick");
  frames(1);
  EXPECT_EQ(nv::Scenes::activeName(), "Menu");
  EXPECT_TRUE(GameObject::find("minilist")) << "back to the list";
  EXPECT_EQ(countEvents("banner", "state", "destroyed"), 1) << "the banner goes with the controller";
  EXPECT_FALSE(nv::AdSdk::state().bannerShowing);
}

// Through the built game: out of moves and back with a video, then the back key.
TEST(MatchCardsBinary, OutOfMovesAndBackWithAVideo) {
  nv::testing::TempDir dir;
  std::string script =
      "frames 2\n"
      "tap OnPlayClick\n"
      "tap OnMatchingCardsClick\n"
      "wait 3.2\n";
  // The data folder is new, so level 1 is played: four cards, eight moves. Tapping one card eight
  // times uses them all without a chance of a match.
  for (int i = 0; i < 8; ++i) script += "tap mlevel/#0/#0\nframes 2\n";  // open, close, ... 8 moves
  script +=
      "wait 1.1\n"
      "dump fail\n"
      "ads video-outcome rewarded\n"
      "tap OnWatchVidToGetStepsClick\n"
      "wait 2\n"
      "dump MatchCardController\n"
      "dump stepsdisp\n"
      "events\n"
      "key back\n"
      "frames 2\n"
      "events\n";
  nv::testing::writeFile(dir / "play.txt", script);
  auto r = nv::testing::runBinary(
      dir, {"--headless", "--data-dir", (dir / "data").string(), "--script", "play.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = r.outLines();
  // Three dumps and two events commands print one line each, in script order, and the indices
  // below rely on that.
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_TRUE(nlohmann::json::parse(lines[0])["objects"][0]["active"].get<bool>());
  auto controller = nlohmann::json::parse(lines[1])["objects"][0]["components"]["MatchCardController"];
  EXPECT_EQ(controller["stepsremain"], 5);
  EXPECT_EQ(controller["isrunning"], true);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["objects"][0]["components"]["Text"]["text"], "5");
  EXPECT_NE(lines[3].find("Reward Successfull"), std::string::npos);
  // Leaving with the back key must take the banner down, as the menu button does.
  EXPECT_NE(lines[4].find(R"("state":"destroyed")"), std::string::npos) << lines[4];
}

}  // namespace
