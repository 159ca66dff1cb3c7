/*
 * Plays the tower game frame by frame and checks how pieces come, slide, drop and land, how a
 * round fails, and what is then shown, stored and drawn. The fixture resets the process state, and
 * a test loads the scene through open() before it asks for the controller or a piece. Most steps
 * go through taps and elapsed frames, but some tests reach a state faster by writing the shared
 * TowerController::failed and controlpizzaid or by calling game methods directly. One test runs
 * the built program with a script instead and reads the JSON lines it prints.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "binary_runner.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "games/sandwichtower/Help3.h"
#include "games/sandwichtower/SandwitchProp.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/components/Camera.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteBatch.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/DrawList.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "shell/ParentSettings.h"

namespace {

using nv::Engine;
using nv::GameObject;

constexpr const char* kScene = "SandwitchTower";

// The real scene in a 540x960 window with a fresh process state; taps go through the real input
// path, pieces fall under the real physics.
class Tower : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override {
    nv::testing::freshProcess();
    nv::Random::seed(11);
    // Set after the reset, as is done again wherever a test calls freshProcess() itself. A value
    // above 5 also takes away the beginner's turn-back, so an undropped first piece ends the
    // round.
    Controller::G3HighScore(100);  // no tutorial unless a test asks for it
  }
  void TearDown() override { teardown(); }

  // Tests call this again in loops and rely on the load to clear failed and controlpizzaid, while
  // the stored high score and coins carry over. Values that must differ for one round are
  // therefore written to the statics after this call and to the store before it.
  static void open() {
    Engine::get().loadNow(kScene);
    frames(1);
  }
  // Takes an absolute engine time, unlike seconds(), which takes a duration. It stops at the first
  // frame at or past that time and does nothing if the time has gone by.
  static void until(double time) {
    while (Engine::get().time() < time) frames(1);
  }
  // Anywhere on the screen does.
  static void tap() { GameDriver::tap({270, 700}); }

  // Looked up on each call, because another open() brings a new scene with its own controller.
  static TowerController* game() { return TowerController::instance.get(); }
  static std::vector<SandwitchProp*> pieces() { return Engine::get().findAll<SandwitchProp>(); }
  // Gives null if no such piece exists: the next one may not have come yet, and landed pieces far
  // below leave this list when they join the tower base.
  static SandwitchProp* piece(int id) {
    for (SandwitchProp* p : pieces())
      if (p->id == id) return p;
    return nullptr;
  }
  static int activeHelp() {
    int n = 0;
    for (Help3* h : Engine::get().findAll<Help3>())
      if (h->gameObject()->activeInHierarchy()) ++n;
    return n;
  }
  // The named object must exist and carry a Text; neither is checked here.
  static std::string shown(const char* name) {
    return GameObject::find(name)->getComponent<nv::Text>()->text;
  }
  static float cameraY() { return game()->cam->gameObject()->position().y; }

  // Waits until the piece whose turn it is slides over the tray, then taps. False if the round
  // failed first.
  static bool dropOverTray() {
    // 600 frames are ten seconds at 60 frames a second, well over the 3 s between pieces, so the
    // limit only ends a wait that would never succeed.
    for (int i = 0; i < 600 && !TowerController::failed; ++i) {
      // Looked up anew each frame, since the turn passes half a second after a drop and the next
      // piece may not exist by then.
      SandwitchProp* p = piece(TowerController::controlpizzaid);
      // startmove is true only while the piece slides, so one already dropped is not tapped for
      // again. The window is 0.12 wide, about the step of the fastest pieces; a much narrower one
      // could be jumped over between two frames.
      if (p && p->startmove && std::fabs(p->gameObject()->position().x) < 0.06f) {
        tap();
        return true;
      }
      frames(1);
    }
    return false;
  }
  // Lets everything that falls come to rest.
  static void settle() { seconds(2.5); }
};

// Pieces and their pace --------------------------------------------------------------------------

TEST_F(Tower, APieceAtStartThenOneEveryThreeSeconds) {
  open();
  EXPECT_EQ(pieces().size(), 1u);
  EXPECT_EQ(piece(0)->gameObject()->name(), "Sandwitch");
  ASSERT_TRUE(dropOverTray());  // an undropped piece would end the round at the far side
  // Looks shortly before and shortly after the 3 s mark, so the check does not hang on the exact
  // frame in which the piece comes.
  until(2.9);
  EXPECT_EQ(pieces().size(), 1u);
  until(3.05);
  EXPECT_EQ(pieces().size(), 2u);
  ASSERT_TRUE(dropOverTray());
  until(5.9);
  EXPECT_EQ(pieces().size(), 2u);
  until(6.05);
  EXPECT_EQ(pieces().size(), 3u);
  // id is the number the next piece will get: pieces 0, 1 and 2 have been made.
  EXPECT_EQ(game()->id, 3);
  EXPECT_FALSE(TowerController::failed);

  // Half-second frames add up to exactly 3: the sixth one creates the piece.
  nv::testing::freshProcess();
  Controller::G3HighScore(100);
  // Loads without open(), whose extra short frame would spoil the sum: five halves give 2.5 and
  // the sixth gives 3. Halves are exact in binary, so the timer can be compared with == below.
  Engine::get().loadNow(kScene);
  frames(5, 0.5);
  EXPECT_EQ(pieces().size(), 1u);
  frames(1, 0.5);
  EXPECT_EQ(pieces().size(), 2u);
  EXPECT_EQ(game()->gentimer, 0.0f);
}

TEST_F(Tower, SpeedsFollowThePieceNumberAndPiecesSlideTowardsTheOtherSide) {
  open();
  // Makes pieces 1 to 40 at once instead of waiting two minutes; piece 0 came with the scene. No
  // frame runs afterwards, so they still stand where they were created.
  for (int n = 1; n <= 40; ++n) game()->GetSandwitch();
  // Holds the first and last piece of each speed band, where an off-by-one would show: 4 still has
  // 0.05 and 5 has 0.07, 7 has 0.07 and 8 has 0.09, and from 16 on the speed stays at 0.12.
  struct Case {
    int id;
    float speed;
  } cases[] = {{0, 0.05f}, {3, 0.05f}, {4, 0.05f},  {5, 0.07f},  {7, 0.07f},  {8, 0.09f}, {10, 0.09f},
               {11, 0.1f}, {15, 0.1f}, {16, 0.12f}, {19, 0.12f}, {20, 0.12f}, {40, 0.12f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.id));
    SandwitchProp* p = piece(c.id);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(std::fabs(p->speed), c.speed);
    float x = p->gameObject()->position().x;
    // The tolerance leaves room for piece 0, which has already slid during the frame in open().
    EXPECT_NEAR(std::fabs(x), 5.0f, 0.2f);
    EXPECT_LT(x * p->speed, 0) << "a piece on the right slides left and one on the left slides right";
    EXPECT_EQ(p->gameObject()->getComponent<nv::RigidBody2D>()->bodyType(),
              nv::RigidBody2D::BodyType::Kinematic);
  }
  int left = 0;
  for (SandwitchProp* p : pieces()) left += p->gameObject()->position().x < 0;
  // Of 41 pieces, 6 to 35 may come from the left, which leaves at least 6 for the right. The fixed
  // seed makes the split the same on every run.
  EXPECT_GT(left, 5);
  EXPECT_LT(left, 36) << "both sides come up";
}

// Tutorial ---------------------------------------------------------------------------------------

TEST_F(Tower, TheArrowShowsUpToAHighScoreOfFiveAndLeavesAtTheFifthHandOverOrOnFailure) {
  struct Case {
    int stored;
    bool shows;
  } cases[] = {{0, true}, {5, true}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("high score " + std::to_string(c.stored));
    Controller::G3HighScore(c.stored);
    open();
    frames(2);
    EXPECT_EQ(activeHelp(), c.shows ? 1 : 0);
  }

  Controller::G3HighScore(5);
  open();
  // Written directly instead of playing four drops, and after open(), which starts the turn at 0
  // again. The frames that follow let the arrow react to it.
  TowerController::controlpizzaid = 4;
  frames(2);
  EXPECT_EQ(activeHelp(), 1);
  TowerController::controlpizzaid = 5;
  frames(2);
  EXPECT_EQ(activeHelp(), 0);

  open();
  frames(2);
  ASSERT_EQ(activeHelp(), 1);
  TowerController::failed = true;
  frames(2);
  EXPECT_EQ(activeHelp(), 0);
}

TEST_F(Tower, TheTapToDropBubbleLeavesAtTheFirstDropAndTheArrowStays) {
  Controller::G3HighScore(0);
  open();
  frames(2);
  Help3* help = nullptr;
  for (Help3* h : Engine::get().findAll<Help3>())
    if (h->gameObject()->activeInHierarchy()) help = h;
  ASSERT_NE(help, nullptr);
  ASSERT_NE(help->bubble, nullptr);
  EXPECT_TRUE(help->bubble->activeInHierarchy());
  EXPECT_EQ(help->bubble->child(0)->getComponent<nv::Text>()->text, "Tap to drop the sandwich!");
  ASSERT_TRUE(dropOverTray());
  EXPECT_FALSE(help->bubble->activeInHierarchy()) << "the child knows how now";
  EXPECT_TRUE(help->arrow->activeInHierarchy());
  EXPECT_EQ(activeHelp(), 1);
}

// Drops ------------------------------------------------------------------------------------------

TEST_F(Tower, TheOlderPieceDropsFirstAndATapWithinHalfASecondAfterADropDropsNothing) {
  open();
  // Both pieces slide only between 3 s and about 3.3 s: by now piece 0 has gone some 9.2 of its 10
  // units and would soon end the round.
  seconds(3.05);  // piece 1 has come; piece 0 still slides
  ASSERT_EQ(pieces().size(), 2u);
  ASSERT_TRUE(piece(0)->startmove);
  tap();
  EXPECT_FALSE(piece(0)->startmove);
  EXPECT_EQ(piece(0)->gameObject()->getComponent<nv::RigidBody2D>()->bodyType(),
            nv::RigidBody2D::BodyType::Dynamic);
  EXPECT_TRUE(piece(1)->startmove);

  // 0.4 s and then 0.1 s more reach the half second from both sides: the first tap is still
  // ignored and the second one drops piece 1.
  seconds(0.4);
  tap();
  EXPECT_TRUE(piece(1)->startmove) << "the turn has not passed yet";
  EXPECT_EQ(TowerController::controlpizzaid, 0);
  seconds(0.1);
  EXPECT_EQ(TowerController::controlpizzaid, 1);
  tap();
  EXPECT_FALSE(piece(1)->startmove);
}

TEST_F(Tower, ASlidingPieceFailsTheRoundOnlyPastTheFarSide) {
  // A step of 0.05 takes 4.94 to 4.99 and 4.99 to 5.04, one on each side of the limit. The last
  // two cases stand just as far out but move inwards, as a new piece does, and must not fail;
  // position alone is therefore not enough.
  struct Case {
    float x, speed;
    bool fails;
  } cases[] = {{4.94f, 0.05f, false},  {4.99f, 0.05f, true},   {-4.94f, -0.05f, false},
               {-4.99f, -0.05f, true}, {4.99f, -0.05f, false}, {-4.99f, 0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " speed " + std::to_string(c.speed));
    open();
    SandwitchProp* p = piece(0);
    p->gameObject()->setPosition({c.x, p->gameObject()->position().y, 0});
    p->speed = c.speed;
    frames(1);
    EXPECT_EQ(TowerController::failed, c.fails);
    EXPECT_EQ(p->startmove, !c.fails);
  }

  // After the failure a sliding piece stands still.
  open();
  seconds(3.05);
  SandwitchProp* p = piece(1);
  TowerController::failed = true;
  float x = p->gameObject()->position().x;
  seconds(1);
  // Compared exactly, since even one small step after the failure would be wrong.
  EXPECT_EQ(p->gameObject()->position().x, x);
  EXPECT_EQ(pieces().size(), 2u) << "no new pieces";
}

TEST_F(Tower, ABeginnersFirstPieceAndEveryGentlePieceTurnsBackAtTheFarSide) {
  struct Case {
    const char* what;
    int highScore;
    bool gentle;
    // Whether the round survives misses once the first piece has been dropped: a beginner loses
    // that help with the first drop, gentle play keeps it.
    bool turnsBackAfterADrop;
  } cases[] = {{"beginner", 5, false, false}, {"gentle play", 100, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nv::testing::freshProcess();
    Controller::G3HighScore(c.highScore);
    if (c.gentle) nv::Prefs::setInt(ParentSettings::kGentlePlay, 1);
    open();
    SandwitchProp* first = piece(0);
    const float towards = first->speed;
    seconds(4);  // past the far side, 3.3 s away
    EXPECT_FALSE(TowerController::failed);
    EXPECT_TRUE(first->startmove);
    EXPECT_EQ(first->speed, -towards) << "it comes back";
    // The extra 0.1 allows for the step that carries the piece over the limit before it turns.
    EXPECT_LE(std::fabs(first->gameObject()->position().x), SandwitchProp::kFarSide + 0.1f);
    seconds(30);  // nobody taps: the pieces come and go, two at most
    EXPECT_FALSE(TowerController::failed);
    // At one piece every 3 s, 34 s would have brought about a dozen; the limit on sliding pieces
    // holds them at two.
    EXPECT_EQ(pieces().size(), static_cast<size_t>(TowerController::kMostSliding));
    tap();
    EXPECT_FALSE(first->startmove);
    // Runs until the failure or for at most 600 frames. In gentle play the full ten seconds go by,
    // which shows that the misses in that time end nothing.
    int i = 0;
    while (!TowerController::failed && i++ < 600) frames(1);
    EXPECT_EQ(TowerController::failed, !c.turnsBackAfterADrop);
    if (c.gentle) {
      EXPECT_FALSE(first->gameObject()->activeSelf()) << "dropped off the tray, it was taken away";
      EXPECT_FALSE(game()->complete->activeSelf());
    }
  }
  // A child who has played before misses as always.
  nv::testing::freshProcess();
  Controller::G3HighScore(6);
  open();
  seconds(4);
  EXPECT_TRUE(TowerController::failed);
}

TEST_F(Tower, GentlePlayEndsWithTheResultAfterTenDropsAndNoMiss) {
  nv::Prefs::setInt(ParentSettings::kGentlePlay, 1);
  // Starts from zero so that the stored total at the end equals this round's gain.
  Controller::Coins(0);
  open();
  for (int k = 0; k < TowerController::kGentleDrops; ++k) {
    ASSERT_TRUE(dropOverTray()) << "drop " << k;
    // Longer than the half second in which the turn passes, so the next call already looks at the
    // next piece.
    seconds(0.6);
  }
  const int made = game()->id;
  seconds(TowerController::kGentleEndDelay + 0.1);
  ASSERT_TRUE(TowerController::failed);
  EXPECT_EQ(game()->id, made) << "no piece after the last drop";
  EXPECT_EQ(countEvents("sound", "clip", game()->misseff), 0);
  seconds(TowerController::kResultDelay);
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_GT(game()->score, 0);
  EXPECT_EQ(shown("scoretxt"), std::to_string(game()->score));
  EXPECT_EQ(Controller::Coins(), game()->gaincoins);
}

// Landings ---------------------------------------------------------------------------------------

TEST_F(Tower, ALandingScoresOnceShowsThePopupAtThePieceAndLiftsTheCamera) {
  struct Window {
    int w, h;
  } windows[] = {{540, 960}, {1280, 720}, {1080, 1920}};
  for (const Window& win : windows) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    // Set before the scene loads, so that it is laid out for this window from its first frame.
    nv::Screen::setSize(win.w, win.h);
    open();
    ASSERT_TRUE(dropOverTray());
    int i = 0;
    while (!piece(0)->isgrounded && i++ < 300) frames(1);
    ASSERT_TRUE(piece(0)->isgrounded);
    EXPECT_EQ(game()->score, 10);
    EXPECT_EQ(game()->gaincoins, 5);
    EXPECT_EQ(shown("coinstxt"), "5");
    EXPECT_EQ(game()->colleffect->emittedCount(), TowerController::kBurstParticles);

    // The popup started at the landing point on the screen and has risen one step since.
    GameObject* popup = game()->displayfx->gameObject();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(shown("displayfx"), "+10");
    nv::Vec3 at = piece(0)->gameObject()->position();
    nv::Vec3 onScreen = nv::Camera::main()->worldToScreen(at);
    nv::Vec3 p = popup->position();
    // Takes back the one step the popup has risen since the landing, then converts from canvas to
    // window units, the ones worldToScreen gives; without that the two would differ in every
    // window whose size is not the canvas's.
    nv::Vec2 drawn = nv::Screen::canvasToWindow({p.x, p.y - TowerController::kPopupRise});
    EXPECT_NEAR(drawn.x, onScreen.x, 2.0f);
    EXPECT_NEAR(drawn.y, onScreen.y, 6.0f);

    seconds(1.1);
    EXPECT_LT(game()->displayfx->color.a, 0.01f);
    EXPECT_GT(popup->position().y, p.y + 40 * TowerController::kPopupRise) << "it rose while it faded";
    seconds(1.0);
    // One landing lifts the camera by exactly one climb. The check comes before the second piece
    // could pass the far side at about 6.3 s, when a failure would send the camera back down.
    EXPECT_NEAR(cameraY(), TowerController::kClimb, 1e-3);
    EXPECT_NEAR(game()->content->position().y, TowerController::kSpawnAboveCamera, 0.05f);
  }
}

TEST_F(Tower, APieceThatGetsAwayIsMarkedOnScreen) {
  open();
  GameObject* p = piece(0)->gameObject();
  EXPECT_EQ(p->childCount(), 0);
  int i = 0;
  while (!TowerController::failed && i++ < 600) frames(1);
  ASSERT_TRUE(TowerController::failed);
  // Half a second, enough for the mark's pop-in to finish, so that its scale can be checked as 1.
  frames(30);
  ASSERT_EQ(p->childCount(), 1);
  GameObject* mark = p->child(0);
  EXPECT_EQ(mark->name(), SandwitchProp::kMissedMark);
  EXPECT_TRUE(mark->activeInHierarchy());
  EXPECT_EQ(mark->getComponent<nv::SpriteRenderer>()->sprite, "cross");
  EXPECT_NEAR(mark->localScale().x, 1, 1e-3) << "it has popped in";
  EXPECT_EQ(p->getComponent<nv::SpriteRenderer>()->color, SandwitchProp::kMissedTint);
  // The second piece came at 3 s and the first got away at about 3.3 s, so there is another piece
  // here to compare with.
  for (SandwitchProp* other : pieces()) {
    if (other->gameObject() == p) continue;
    EXPECT_EQ(other->gameObject()->childCount(), 0) << "only the one that got away";
  }
}

TEST_F(Tower, ADroppedPieceThatBrushesTheSlidingOneIsNoLanding) {
  // The first piece is far past the tray when the second one comes in level with it: a drop then
  // touches the newcomer and falls beside the tray.
  for (int offset : {-2, 0, 2}) {
    SCOPED_TRACE("tap " + std::to_string(offset) + " frames from the second piece");
    nv::testing::freshProcess();
    Controller::G3HighScore(100);
    nv::Random::seed(4);
    open();
    while (pieces().size() < 2) frames(1);
    // Adding 2 keeps the count from going below zero: the offsets -2, 0 and 2 tap 0, 2 and 4
    // frames after the second piece was seen. The first has then gone about 9 of its 10 units and
    // is some 4 units past the middle.
    frames(offset + 2);
    tap();
    settle();
    EXPECT_TRUE(TowerController::failed) << "it missed the tray";
    EXPECT_FALSE(piece(0)->isgrounded);
    EXPECT_FALSE(piece(1)->isgrounded) << "a falling piece is no landing for one sliding in";
    EXPECT_EQ(game()->score, 0) << "the tray stayed empty";
  }
}

TEST_F(Tower, NearPerfectDropsStandEightyPiecesHigh) {
  open();
  constexpr int kPieces = 80;
  int dropped = 0;
  while (dropped < kPieces && dropOverTray()) ++dropped;
  // Late pieces reach the middle about 0.7 s after they come, so 2.5 s later the next one has only
  // just appeared and cannot yet have failed the round by passing.
  settle();
  EXPECT_EQ(dropped, kPieces);
  EXPECT_FALSE(TowerController::failed) << "the tower fell after " << game()->score / 10 << " landings";
  EXPECT_EQ(game()->score, 10 * kPieces);
  // Straight up: every piece lies flat over the tray.
  for (SandwitchProp* p : pieces()) {
    // Leaves out a piece still sliding in. Those that joined the base are no longer in pieces(),
    // so this measures the upper part of the tower.
    if (!p->isgrounded) continue;
    SCOPED_TRACE("piece " + std::to_string(p->id));
    EXPECT_LT(std::fabs(p->gameObject()->position().x), 0.5f);
    // An angle may be negative or near a full turn, so it is brought into 0 to 360 and then
    // measured to the nearer end: 359 and -1 both count as a tilt of 1 degree.
    float tilt = std::fmod(std::fabs(p->gameObject()->rotation().z), 360.0f);
    EXPECT_LT(std::min(tilt, 360 - tilt), 3.0f);
  }
}

TEST_F(Tower, PiecesFarBelowTheScreenJoinOneStillBaseThatShowsAndHoldsThemAsTheyLay) {
  open();
  constexpr int kPieces = 45;
  struct Pose {
    nv::Vec3 position;
    float degrees;
  };
  // Keeps the latest pose of each piece by id. The entry is overwritten after every drop for as
  // long as the piece exists by itself, so what remains for a joined piece is how it lay just
  // before.
  std::map<int, Pose> lastSeen;
  for (int k = 0; k < kPieces; ++k) {
    ASSERT_TRUE(dropOverTray()) << "drop " << k;
    for (SandwitchProp* p : pieces())
      lastSeen[p->id] = {p->gameObject()->position(), p->gameObject()->rotation().z};
  }
  settle();
  ASSERT_EQ(game()->score, 10 * kPieces);

  // The pieces far below are one object now: the count of objects stays put however tall it grows.
  GameObject* base = GameObject::find(TowerController::kTowerBase);
  ASSERT_NE(base, nullptr);
  auto* pictures = base->getComponent<nv::SpriteBatch>();
  auto* boxes = base->getComponent<nv::BoxSetCollider2D>();
  int live = 0;
  // Counts only landed pieces, because the one sliding in belongs to neither side of the sum
  // below.
  for (SandwitchProp* p : pieces()) live += p->isgrounded ? 1 : 0;
  EXPECT_GE(pictures->size(), 10u);
  EXPECT_EQ(boxes->boxes().size(), pictures->size());
  EXPECT_EQ(live + static_cast<int>(pictures->size()), kPieces) << "every landed piece is somewhere";

  // Each where and as it lay, the lowest ones, and none still in sight.
  float lowestLive = 1e9f;
  for (SandwitchProp* p : pieces()) lowestLive = std::min(lowestLive, p->gameObject()->position().y);
  std::vector<long long> ranks;
  pictures->forEachNear(-1e9f, 1e9f, [&](const nv::SpriteBatch::Picture& pic) {
    SCOPED_TRACE("piece " + std::to_string(pic.rank));
    ranks.push_back(pic.rank);
    const Pose& seen = lastSeen.at(static_cast<int>(pic.rank));
    // The position must be carried over unchanged, so it is compared exactly; the angle goes
    // through a conversion from the rotation and needs a tolerance.
    EXPECT_EQ(pic.position, seen.position);
    EXPECT_NEAR(pic.rotation.toEuler().z, seen.degrees, 1e-3);
    EXPECT_EQ(pic.sprite, "sandwich_piece");
    EXPECT_LT(pic.position.y, lowestLive);
    // A viewport height below 0 lies under the bottom edge of the screen.
    EXPECT_LT(game()->cam->worldToViewport(pic.position).y, 0) << "it had left the screen";
  });
  // The ranks must run 0, 1, 2 and so on without a gap: pieces join from the bottom up, in the
  // order they were dropped.
  for (size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], static_cast<long long>(i));

  // A piece that comes down on the base lands on the tower, as it would have on those pieces.
  SandwitchProp* next = piece(TowerController::controlpizzaid);
  ASSERT_NE(next, nullptr);
  // Calls the collision handler directly, so the check does not depend on where the piece would
  // fall.
  next->onCollisionBegin2D(*base);
  EXPECT_TRUE(next->isgrounded);
  EXPECT_EQ(game()->score, 10 * kPieces + 10);

  // When the round ends the camera sinks back past them: the base shows every piece in sight.
  TowerController::failed = true;
  // Time enough for the camera to return to height 0, where the joined pieces are in view again.
  seconds(1.5);
  ASSERT_NEAR(cameraY(), 0, 1e-3);
  int inSight = 0;
  pictures->forEachNear(-1e9f, 1e9f, [&](const nv::SpriteBatch::Picture& pic) {
    float y = game()->cam->worldToViewport(pic.position).y;
    // The margin leaves out pieces cut by the screen's edge, whose drawing could go either way.
    // The draw list may hold those as well, so its count is only required to be no smaller.
    inSight += y > 0.05f && y < 0.95f ? 1 : 0;
  });
  int drawn = 0;
  for (const nv::DrawItem& item : nv::DrawList::build().items)
    drawn += item.sprite == "sandwich_piece" ? 1 : 0;
  // Keeps the comparison below from passing with nothing in sight.
  EXPECT_GT(inSight, 10);
  EXPECT_GE(drawn, inSight);
}

TEST_F(Tower, APieceDroppedFarOffATallTowerStillFallsAndEndsTheRound) {
  open();
  for (int k = 0; k < 12; ++k) ASSERT_TRUE(dropOverTray()) << "drop " << k;
  settle();
  ASSERT_FALSE(TowerController::failed);
  // Most of the next piece hangs past the top's edge.
  SandwitchProp* p = nullptr;
  for (int i = 0; i < 600; ++i) {
    p = piece(TowerController::controlpizzaid);
    // Takes the first moment at which the piece's centre is 2 units from the middle on either
    // side, which is while it is still coming in.
    if (p && p->startmove && std::fabs(std::fabs(p->gameObject()->position().x) - 2.0f) < 0.06f) break;
    frames(1);
  }
  tap();
  seconds(4);
  EXPECT_TRUE(TowerController::failed);
  // Twelve landings give 120. The piece may touch the top on its way down and score once more, and
  // both outcomes are accepted.
  EXPECT_EQ(game()->score, 120 + (p->isgrounded ? 10 : 0));
}

TEST_F(Tower, TouchingTwoPiecesAtOnceScoresOnce) {
  open();
  for (int n = 0; n < 2; ++n) game()->GetSandwitch();
  SandwitchProp* p = piece(0);
  // The three contacts come with no frame between them; the first gives 10 points and 5 coins and
  // the others must add nothing.
  p->onCollisionBegin2D(*piece(1)->gameObject());
  p->onCollisionBegin2D(*piece(2)->gameObject());
  p->onCollisionBegin2D(*GameObject::find("Tray"));
  EXPECT_EQ(game()->score, 10);
  EXPECT_EQ(game()->gaincoins, 5);
}

TEST_F(Tower, AScoredPieceThatReachesTheGroundFailsTheRoundAndKeepsItsPoints) {
  open();
  ASSERT_TRUE(dropOverTray());
  settle();
  ASSERT_TRUE(piece(0)->isgrounded);
  ASSERT_FALSE(TowerController::failed);
  // Knocked off the tower: it falls beside the tray.
  piece(0)->gameObject()->setPosition({4, -5, 0});
  seconds(1.5);
  EXPECT_TRUE(TowerController::failed);
  EXPECT_EQ(game()->score, 10);
  // With the 1.5 s above this covers both the fall to the ground and the delay of about 2.5 s
  // before the result appears.
  seconds(2.5);
  EXPECT_TRUE(game()->complete->activeSelf());
  EXPECT_EQ(shown("scoretxt"), "10");
  EXPECT_NEAR(cameraY(), 0, 1e-3) << "the camera sank back";
}

TEST_F(Tower, ALandingAfterTheFailureStillCountsButMovesNothing) {
  open();
  ASSERT_TRUE(dropOverTray());
  // Set while the piece is still in the air, so that its landing comes after the failure.
  TowerController::failed = true;
  settle();
  EXPECT_TRUE(piece(0)->isgrounded);
  EXPECT_EQ(game()->score, 10);
  EXPECT_EQ(game()->gaincoins, 5);
  EXPECT_NEAR(cameraY(), 0, 1e-3);
  // 4 is the height at which it starts, so the late landing has not raised the place where pieces
  // come in.
  EXPECT_NEAR(game()->content->position().y, 4, 1e-3);
  seconds(1);
  ASSERT_TRUE(game()->complete->activeSelf());
  EXPECT_EQ(shown("scoretxt"), "10");
  EXPECT_EQ(shown("allcoinstxt"), "5");
}

// Result -----------------------------------------------------------------------------------------

TEST_F(Tower, ThreeLandingsStoreTheCoinsAndOnlyABeatenHighScore) {
  // Covers no score, one just beaten (29), an equal one (30) and a higher one (50), which must
  // stay as it is.
  struct Case {
    int stored, shown;
  } cases[] = {{0, 30}, {29, 30}, {30, 30}, {50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored high score " + std::to_string(c.stored));
    Controller::G3HighScore(c.stored);
    // Reset for each case, since the case before has stored its own gain: three landings at 5
    // coins make 55.
    Controller::Coins(40);
    open();
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(dropOverTray()) << "drop " << k;
      settle();
    }
    ASSERT_EQ(game()->score, 30);
    EXPECT_FALSE(game()->complete->activeSelf());
    // Nobody taps: the next piece passes the far side.
    int i = 0;
    while (!TowerController::failed && i++ < 600) frames(1);
    ASSERT_TRUE(TowerController::failed);
    EXPECT_EQ(Controller::Coins(), 40) << "nothing is stored before the result";
    // 2.4 s and then 0.2 s more enclose the moment at which the result opens.
    seconds(2.4);
    EXPECT_FALSE(game()->complete->activeSelf());
    seconds(0.2);
    ASSERT_TRUE(game()->complete->activeSelf());
    EXPECT_EQ(shown("scoretxt"), "30");
    EXPECT_EQ(shown("highscoretxt"), std::to_string(c.shown));
    EXPECT_EQ(shown("allcoinstxt"), "15");
    EXPECT_EQ(Controller::G3HighScore(), c.shown);
    EXPECT_EQ(Controller::Coins(), 55);
    EXPECT_TRUE(game()->isInvoking("ShowDelayAd"));
  }
}

TEST_F(Tower, CoinAndScoreSumsStopAtTheLargestNumber) {
  Controller::Coins(INT_MAX - 3);
  open();
  // A landing's 10 points and 5 coins would carry both sums past INT_MAX, where signed addition is
  // undefined; they must stop there instead.
  game()->score = INT_MAX - 5;
  game()->AnimateScoreDisplay({0, 0, 0});
  EXPECT_EQ(game()->score, INT_MAX);
  // Called directly to skip the delay after a failure; it stores the coins and the high score that
  // the next lines read.
  game()->ShowComplete();
  EXPECT_EQ(Controller::Coins(), INT_MAX);
  EXPECT_EQ(Controller::G3HighScore(), INT_MAX);
}

TEST_F(Tower, TheSameSeedAndTapsBuildTheSameTower) {
  auto build = [] {
    nv::testing::freshProcess();
    Controller::G3HighScore(100);
    nv::Random::seed(5);
    open();
    for (int k = 0; k < 4; ++k) {
      // The gaps grow from 0.7 s to 1.75 s and take no account of where a piece is, so pieces fall
      // off centre and the physics has tilts and slips to repeat.
      seconds(0.7 + 0.35 * k);
      tap();
    }
    seconds(4);
    std::vector<float> placed;
    for (SandwitchProp* p : pieces()) {
      nv::Vec3 at = p->gameObject()->position();
      placed.insert(placed.end(), {at.x, at.y, p->gameObject()->rotation().z});
    }
    return placed;
  };
  std::vector<float> first = build();
  // Compares x, y and angle of every piece exactly, and their number with them; a tolerance would
  // hide a small drift between runs.
  EXPECT_EQ(build(), first);
}

TEST_F(Tower, ADroppedPieceSettlesAlikeAtEveryDisplayRate) {
  auto settleAt = [](double step) {
    nv::testing::freshProcess();
    Controller::G3HighScore(100);
    open();
    GameObject* p = piece(0)->gameObject();
    p->setPosition({2.1f, 2, 0});  // its centre past the tray's edge: it tips over
    // Does by hand what a tap does, ending the slide and making the body dynamic, so the start is
    // the same at every frame rate.
    piece(0)->startmove = false;
    p->getComponent<nv::RigidBody2D>()->setBodyType(nv::RigidBody2D::BodyType::Dynamic);
    // Runs the same 2.5 s whatever the step: 150 frames at 1/60, 360 at 1/144, 75 at 1/30 and 300
    // at 1/120.
    frames(static_cast<int>(std::lround(2.5 / step)), step);
    nv::Vec3 at = p->position();
    return std::vector<float>{at.x, at.y, p->rotation().z};
  };
  std::vector<float> at60 = settleAt(1.0 / 60);
  // A piece that fell flat would make the comparison below prove little, so a tilt of more than 5
  // degrees is required first.
  ASSERT_GT(std::fabs(at60[2]), 5) << "the case turns the piece";
  for (double step : {1.0 / 144, 1.0 / 30, 1.0 / 120}) {
    SCOPED_TRACE("frame step " + std::to_string(step));
    EXPECT_EQ(settleAt(step), at60);
  }
}

// Through the built game, from the menu: three landings, a miss beside the tray, the result, back
// to the list. Each piece reaches the middle 100 frames after it appears, at 0, 3, 6 and 9 s.
TEST(TowerBinary, ThreeLandingsAMissTheResultAndBackToTheList) {
  nv::testing::TempDir dir;
  // Drops are 180 frames or 3 s apart, the 178 waited plus the press and the release, which
  // matches the pace of the pieces. The shorter wait of 101 catches the fourth piece long before
  // the middle.
  nv::testing::writeFile(dir / "play.txt",
                         "ads interstitial-ready 0\n"
                         "frames 2\n"
                         "tap OnPlayClick\n"
                         "tap OnSandwitchTowerClick\n"
                         "frames 99\ndown 270 700\nup 270 700\n"
                         "frames 178\ndown 270 700\nup 270 700\n"
                         "frames 178\ndown 270 700\nup 270 700\n"
                         "frames 101\ndown 270 700\nup 270 700\n"  // 0.4 s early: it misses the tray
                         "wait 6.5\n"
                         "dump complete\n"
                         "prefs\n"
                         "events\n"
                         "tap MiniGamesCLick\n"
                         "frames 2\n"
                         "dump minilist\n");
  auto r = nv::testing::runBinary(
      dir, {"--headless", "--seed", "3", "--data-dir", (dir / "data").string(), "--script", "play.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = r.outLines();
  // The two dumps, prefs and events print one line each and the other commands print none, so the
  // indexes below follow the script's order.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_TRUE(nlohmann::json::parse(lines[0])["objects"][0]["active"].get<bool>());
  auto prefs = nlohmann::json::parse(lines[1])["prefs"];
  EXPECT_EQ(prefs["NomviaG3HScore"], 30);
  EXPECT_EQ(prefs["NomviaCoins"], 15);
  int landings = 0, misses = 0;
  auto events = nlohmann::json::parse(lines[2]);
  for (auto& e : events["events"]) {
    if (e["type"] != "sound") continue;
    landings += e["clip"] == "land";
    misses += e["clip"] == "wrong";
  }
  EXPECT_EQ(landings, 3);
  EXPECT_EQ(misses, 1);
  EXPECT_TRUE(nlohmann::json::parse(lines[3])["objects"][0]["active"].get<bool>());
}

// The land under the tower reaches both sides of the screen and its foot, whatever its shape.
TEST_F(Tower, TheLandReachesTheSidesAndTheFootOfEveryScreen) {
  struct Window {
    int w, h;
  } windows[] = {{540, 960}, {1080, 2400}, {2048, 1536}, {1280, 720}, {2400, 1080}};
  for (const Window& win : windows) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    // Called again by hand to give each window a fresh state, and before setSize() so that the
    // reset cannot undo the new size.
    SetUp();
    nv::Screen::setSize(win.w, win.h);
    open();
    // Start beyond any real edge, so the first ground picture replaces them. If none were drawn,
    // the checks below would fail.
    float left = 1e9f, right = -1e9f, foot = -1e9f;
    for (const nv::DrawItem& item : nv::DrawList::build().items) {
      if (item.sprite != "ground") continue;
      left = std::min(left, item.rect.x);
      right = std::max(right, item.rect.x + item.rect.w);
      // Window y grows downwards, so the foot is the largest lower edge.
      foot = std::max(foot, item.rect.y + item.rect.h);
    }
    EXPECT_LE(left, 0);
    EXPECT_GE(right, static_cast<float>(win.w));
    EXPECT_GE(foot, static_cast<float>(win.h));
  }
}

}  // namespace
