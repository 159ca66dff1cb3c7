/*
 * Plays the shared game widgets frame by frame in small hand-built scenes: the star bar with its
 * flying star, the praise texts, their fade, the patrol walk and the demo scene. The star tests
 * drive a StarHost, whose actions raise the global item count and let StarProgress turn it into
 * fill, lit slots, stars gained and stored stars. Because the item count and the stored stars
 * outlive a scene, tests reset them along with the world before each case that depends on them.
 * Times are given in seconds and turned into frames, so the expected moments can be read against
 * the widgets' own timing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "game_driver.h"
#include "platform/audio/Audio.h"
#include "platform/components/Image.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/Controller.h"
#include "widgets/AnimProp.h"
#include "widgets/FadeOutt.h"
#include "widgets/Movement.h"
#include "widgets/StarProgress.h"
#include "widgets/WidgetsDemoControl.h"
#include "widgets/WidgetsDemoScene.h"

namespace {

using nv::Engine;
using nv::GameObject;
using nv::Vec3;

constexpr int kFps = 60;

// Compares axis by axis, so a failure names the axis that is off. The tolerance absorbs the
// rounding of curves and eases.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Stands in for a timed game's controller: it owns the star bar and points at the game's count of
// stars gained, which lives where the game keeps it (a static for a process-wide count).
class StarHost : public nv::ComponentOf<StarHost> {
 public:
  static constexpr const char* kType = "StarHost";
  // Keeps the address of the caller's count, not a copy, so that a gain is visible to the test and
  // to the next round. The integer must stay alive for as long as act() or start() may run.
  explicit StarHost(const StarRules& rules, int& gained) : stars(rules), gained_(&gained) {}

  StarProgress stars;
  // What a game does when its scene starts.
  bool startsRound = false;

  int gained() const { return *gained_; }
  // Updates after every single item, as the game would. A run of many actions can therefore pass
  // several stars, with the item count falling back to zero at each one; adding all the items
  // first and updating once would be a different case.
  void act(int actions) {
    for (int i = 0; i < actions; ++i) {
      ++Controller::staritemcount;
      stars.UpdateStarProgress(*this, *gained_);
    }
  }

 protected:
  void start() override {
    if (!startsRound) return;
    // The leftover items have to go before the update, or they would show as fill in the new
    // round. The update then draws the carried stars, and the control point is taken while the
    // star is still parked, before a flight can move it.
    Controller::staritemcount = 0;
    stars.UpdateStarProgress(*this, *gained_);
    stars.TakeControlPoint();
  }

 private:
  int* gained_;
};

// The star bar as a scene holds it: the bar (child 0) and five slots under one parent, a start
// point, the flying star parked hidden, a sound source.
StarHost* buildStarScene(const StarRules& rules, int& gained, bool startsRound = false) {
  GameObject* row = GameObject::create("row");
  // The bar must be created before the slots: it becomes child 0, which makes slot k child k, and
  // slotSprites relies on that.
  auto* bar = GameObject::create("starprogressbar", row)->addComponent<nv::Image>("bar_fill");
  for (int k = 1; k <= StarProgress::kStars; ++k) {
    GameObject* slot = GameObject::create("slot" + std::to_string(k), row);
    // Slot k stands at x = k, so a test can tell from the star's landing place which slot it flew
    // to.
    slot->setLocalPosition({static_cast<float>(k), 5, 0});
    slot->addComponent<nv::Image>("star_slot");
  }
  GameObject* init = GameObject::create("starinitpos");
  init->setLocalPosition({0, -4, 0});
  GameObject* star = GameObject::create("animstar");
  star->setLocalPosition({-3, 1, 0});
  star->setActive(false);

  GameObject* controller = GameObject::create("controller");
  auto* host = controller->addComponent<StarHost>(rules, gained);
  // Set before a frame has run, because start() reads it only then.
  host->startsRound = startsRound;
  host->stars.starprogressbar = bar;
  host->stars.litsprite = "star_gold";
  host->stars.starinitpos = init;
  host->stars.animstar = star;
  host->stars.source2 = GameObject::create("source2", controller)->addComponent<nv::AudioSource>();
  host->stars.starcoll = "star";
  // Without a round start() returns early, so the control point is taken here, after the star has
  // been placed. With a round, start() does it.
  if (!startsRound) host->stars.TakeControlPoint();
  return host;
}

std::vector<std::string> slotSprites(const StarHost* host) {
  std::vector<std::string> out;
  GameObject* row = host->stars.starprogressbar->gameObject()->parent();
  for (int k = 1; k <= StarProgress::kStars; ++k)
    out.push_back(row->child(k)->getComponent<nv::Image>()->sprite);
  return out;
}

std::vector<std::string> litUpTo(int n) {
  std::vector<std::string> out;
  for (int k = 1; k <= StarProgress::kStars; ++k) out.push_back(k <= n ? "star_gold" : "star_slot");
  return out;
}

// Each test begins as if the process had just started, as stars, settings and scenes would
// otherwise leak from one into the next. The groups below alias this class, which gives each its
// own suite name on one shared fixture.
class Widgets : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override { nv::testing::freshProcess(); }
  void TearDown() override { teardown(); }
};

using StarBar = Widgets;

TEST_F(StarBar, FourteenThenFifteenActionsFromNoStars) {
  int gained = 0;
  StarHost* host = buildStarScene(StarRules::FoodPacker, gained);
  host->act(14);
  // Fourteen of the fifteen items fill 14/15 of the stretch up to the first star's mark at 0.15,
  // which is 0.14.
  EXPECT_NEAR(host->stars.starprogressbar->fillAmount, 14.0f / 15 * 0.15f, 1e-6f);
  EXPECT_EQ(gained, 0);
  EXPECT_FALSE(host->stars.animstar->activeSelf());

  host->act(1);
  EXPECT_NEAR(host->stars.starprogressbar->fillAmount, 0.15f, 1e-6f);
  EXPECT_EQ(gained, 1);
  EXPECT_EQ(Controller::G2Stars(), 1);
  EXPECT_EQ(Controller::G1Stars(), 0) << "the other game's stars are untouched";
  EXPECT_EQ(Controller::staritemcount, 0);
  EXPECT_EQ(slotSprites(host), litUpTo(1)) << "the slot lights at the gain, before the star arrives";
  EXPECT_TRUE(host->stars.animstar->activeSelf()) << "the flight starts at once";
}

TEST_F(StarBar, FillBetweenStarLevels) {
  struct Case {
    int stored, gained, items;
    float fill;
  };
  // The stored count sets how many items a star costs, and the gained count picks the stretch of
  // the bar. In the third row one stored star asks 25 items, so 5 items are 0.2 of the way from
  // 0.45 to 0.68, or 0.496. In the last, 40 of 80 items are half the way from 0.68 to 1, or 0.84.
  const Case cases[] = {
      {2, 1, 15, 0.225f},  // halfway between the first star (0.15) and the second (0.30)
      {2, 0, 1, 0.15f / 30},
      {1, 3, 5, 0.45f + 0.2f * (0.68f - 0.45f)},
      {4, 4, 40, 0.68f + 0.5f * (1.0f - 0.68f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", gained " + std::to_string(c.gained) + ", items " +
                 std::to_string(c.items));
    Engine::get().resetWorld();
    Controller::G2Stars(c.stored);
    Controller::staritemcount = 0;
    int gained = c.gained;
    StarHost* host = buildStarScene(StarRules::FoodPacker, gained);
    host->act(c.items);
    EXPECT_NEAR(host->stars.starprogressbar->fillAmount, c.fill, 1e-5f);
    EXPECT_EQ(gained, c.gained);
    EXPECT_EQ(slotSprites(host), litUpTo(c.gained));
  }
}

// Thresholds are taken at the stored count, the best the game ever reached, and the stored count
// only rises. Five stars is the most a round holds: it shows a full bar and gains no more.
TEST_F(StarBar, ActionsPerStarFollowTheStoredCountUpToFive) {
  struct Case {
    const StarRules* rules;
    int stored;
    std::vector<int> actionsPerStar;
    std::vector<int> storedAfter;
  };
  // The second row starts with two stored stars, so the first three stars cost 30 each: the stored
  // count does not move until the third gain passes it. Only then does the price rise to 50 and
  // 80.
  const Case cases[] = {
      {&StarRules::FoodPacker, 0, {15, 25, 30, 50, 80}, {1, 2, 3, 4, 5}},
      {&StarRules::FoodPacker, 2, {30, 30, 30, 50, 80}, {2, 2, 3, 4, 5}},
      {&StarRules::FeedTheFood, 5, {80, 80, 80, 80, 80}, {5, 5, 5, 5, 5}},
      {&StarRules::FeedTheFood, 9, {80, 80, 80, 80, 80}, {9, 9, 9, 9, 9}},  // edited store: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rules->gainedField) + ", stored " + std::to_string(c.stored));
    Engine::get().resetWorld();
    nv::Prefs::install(nullptr);
    c.rules->storeStars(c.stored);
    Controller::staritemcount = 0;
    int gained = 0;
    StarHost* host = buildStarScene(*c.rules, gained);
    for (size_t star = 0; star < c.actionsPerStar.size(); ++star) {
      // Stopping one action short and then adding the last one pins the threshold exactly; a star
      // that came early or late by a single action would fail.
      host->act(c.actionsPerStar[star] - 1);
      EXPECT_EQ(gained, static_cast<int>(star)) << "one action short of star " << star + 1;
      host->act(1);
      EXPECT_EQ(gained, static_cast<int>(star) + 1);
      EXPECT_EQ(c.rules->storedStars(), c.storedAfter[star]);
    }
    // More than twice the highest price of 80, so a sixth star would have had every chance to
    // appear.
    host->act(200);
    EXPECT_EQ(gained, StarProgress::kStars);
    EXPECT_EQ(host->stars.starprogressbar->fillAmount, 1.0f);
    EXPECT_EQ(slotSprites(host), litUpTo(StarProgress::kStars));
  }
}

// Feed the Food keeps its stars gained for the life of the process; Food Packer starts each round
// with none. Either way the stored count keeps the thresholds.
TEST_F(StarBar, NextRoundStartsWithTheCarriedStars) {
  // Static so that the scene builder, a lambda without captures, can use it, and so that it
  // outlives the scene as a game's own count does.
  static int carried;
  struct Case {
    const char* name;
    int carried;
    int lit;
    float fill;
  };
  // The second row has lost its gained stars but not its two stored ones, so its next star still
  // costs 30 actions and not 15. In the last row the count itself is brought down from 7 to 5, not
  // only its display.
  const Case cases[] = {
      {"the same process", 2, 2, 0.30f},
      {"after a restart", 0, 0, 0.0f},
      {"a count past the table", 7, 5, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nv::Prefs::install(nullptr);
    Controller::G1Stars(2);
    carried = c.carried;
    nv::Scenes::add("StarRound", [] { buildStarScene(StarRules::FeedTheFood, carried, true); });
    Engine::get().loadNow("StarRound");
    // Loading builds the scene, but the host's start() runs in the first frame after it. Setting
    // the leftover between the two is what puts start() to the test.
    Controller::staritemcount = 9;  // left over from elsewhere; the round starts from none
    frames(1);
    auto* host = Engine::get().findAll<StarHost>().at(0);
    EXPECT_EQ(carried, c.lit);
    EXPECT_EQ(slotSprites(host), litUpTo(c.lit));
    EXPECT_NEAR(host->stars.starprogressbar->fillAmount, c.fill, 1e-6f);
    EXPECT_FALSE(host->stars.animstar->activeSelf()) << "no flight at the round's start";
    if (c.lit < StarProgress::kStars) {
      host->act(29);
      EXPECT_EQ(carried, c.lit) << "the stored two stars ask 30 actions";
      host->act(1);
      EXPECT_EQ(carried, c.lit + 1);
    }
  }
}

TEST_F(StarBar, FollowCurveWeightsAreTheGamesOwn) {
  int gained = 2;
  StarHost* host = buildStarScene(StarRules::FoodPacker, gained);
  StarProgress& s = host->stars;
  // These are the start point, the place where the star was parked when the control point was
  // taken, and the second slot. Halfway, the start weighs 0.5 and the other two 0.25 each, giving
  // (-0.25, -0.5). A common quadratic Bezier curve would give the middle point the half instead,
  // so do not swap one in.
  const Vec3 from{0, -4, 0}, middle{-3, 1, 0}, slot2{2, 5, 0};
  struct Case {
    float t;
    Vec3 at;
  };
  const Case cases[] = {
      {0.0f, from},
      {0.5f, from * 0.5f + middle * 0.25f + slot2 * 0.25f},
      {1.0f, slot2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("t " + std::to_string(c.t));
    s.FollowCurve(c.t, gained);
    expectNear(s.animstar->position(), c.at);
  }
  // The slot is read at every call: a newer gain steers the star to the newer slot.
  s.FollowCurve(1.0f, 3);
  expectNear(s.animstar->position(), {3, 5, 0});
}

TEST_F(StarBar, FlightSoundsAtArrivalAndParksHidden) {
  int gained = 0;
  StarHost* host = buildStarScene(StarRules::FoodPacker, gained);
  StarProgress& s = host->stars;
  nv::PlatformEvents::clear();
  host->act(15);
  ASSERT_EQ(gained, 1);
  expectNear(s.animstar->position(), s.starinitpos->position());

  int soundFrame = -1, hiddenFrame = -1;
  Vec3 landed{};
  // Ends when the star hides, or after 300 frames if it never does; the -1 left in either frame
  // number then fails the checks below. Events are taken after each frame, which dates the sound
  // to its frame. The star is on its slot by frame 120, sounds around 132 and hides around 222.
  for (int frame = 1; frame <= 5 * kFps && hiddenFrame < 0; ++frame) {
    frames(1);
    if (frame == 2 * kFps) landed = s.animstar->position();
    for (const auto& e : nv::PlatformEvents::take())
      if (e["type"] == "sound" && e["clip"] == "star") soundFrame = frame;
    if (!s.animstar->activeSelf()) hiddenFrame = frame;
  }
  EXPECT_NEAR(soundFrame, 2.2 * kFps, 1);
  EXPECT_NEAR(hiddenFrame, 3.7 * kFps, 1);
  expectNear(landed, {1, 5, 0});
  expectNear(s.animstar->position(), s.controlpoint);
}

using Praise = Widgets;

struct PraiseScene {
  AnimProp* picker;
  std::vector<GameObject*> texts;
};

// The texts start hidden and stand 200 apart, and their order in the picker's list matches texts,
// so previd can be used as an index into either.
PraiseScene buildPraise(int count) {
  PraiseScene scene;
  GameObject* area = GameObject::create("area");
  GameObject* pickerObject = GameObject::create("apprtexts", area);
  pickerObject->setLocalPosition({0, -100, 0});
  scene.picker = pickerObject->addComponent<AnimProp>();
  for (int i = 0; i < count; ++i) {
    GameObject* text = GameObject::create("text" + std::to_string(i), area);
    text->setLocalPosition({static_cast<float>(i) * 200, -100, 0});
    text->addComponent<nv::Image>("clap");
    text->setActive(false);
    scene.texts.push_back(text);
    scene.picker->animtexts.push_back(text);
  }
  return scene;
}

// Skips fades already marked destroyed, since such a component can still be in the object's list
// and would be counted as running.
int fades(const GameObject* o) {
  int n = 0;
  for (const auto& c : o->components())
    if (dynamic_cast<FadeOutt*>(c.get()) && !c->isDestroyed()) ++n;
  return n;
}

TEST_F(Praise, RepeatOfAShownLastPickIsDrawnAgain) {
  struct Case {
    bool shown0, shown1;
    int previd;
    int expectedPrevid;  // -1: the first draw, whichever it is
    bool adds1;
  };
  const Case cases[] = {
      {true, false, 0, 1, true},     // 0 still rising: only 1 can be picked, and it rises too
      {true, true, 1, 0, false},     // 1 is the last pick and shown: 0 is picked, but it is shown
      {false, false, 0, -1, false},  // nothing shown: the first draw stands, a repeat included
  };
  for (const Case& c : cases) {
    // Several seeds give the picker different first draws, so a result that holds only for a lucky
    // one is found out.
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("previd " + std::to_string(c.previd) + ", seed " + std::to_string(seed));
      Engine::get().resetWorld();
      nv::Random::seed(seed);
      PraiseScene scene = buildPraise(2);
      scene.texts[0]->setActive(c.shown0);
      scene.texts[1]->setActive(c.shown1);
      scene.picker->previd = c.previd;
      // Peeks at the number the picker is going to draw, then seeds again so that Activate() gets
      // the same one. This holds only while Activate() begins with this very range call; another
      // use of the generator before it would break the match.
      int firstDraw = nv::Random::range(0, 2);
      nv::Random::seed(seed);
      scene.picker->Activate();
      if (c.expectedPrevid < 0) {
        EXPECT_EQ(scene.picker->previd, firstDraw);
        EXPECT_TRUE(scene.texts[firstDraw]->activeSelf());
        EXPECT_FALSE(scene.texts[1 - firstDraw]->activeSelf());
        EXPECT_EQ(fades(scene.texts[firstDraw]), 1);
        continue;
      }
      EXPECT_EQ(scene.picker->previd, c.expectedPrevid);
      EXPECT_TRUE(scene.texts[0]->activeSelf());
      EXPECT_TRUE(scene.texts[1]->activeSelf());
      EXPECT_EQ(fades(scene.texts[0]), 0) << "a shown text gets no second fade";
      EXPECT_EQ(fades(scene.texts[1]), c.adds1 ? 1 : 0);
    }
  }
}

TEST_F(Praise, PickedTextRisesFadesAndCanBePickedAgain) {
  PraiseScene scene = buildPraise(2);
  scene.picker->previd = 1;
  scene.texts[1]->setActive(true);  // forces the pick of text 0
  scene.picker->Activate();
  GameObject* text = scene.texts[0];
  ASSERT_TRUE(text->activeSelf());
  ASSERT_EQ(fades(text), 1);

  // After 72 frames the rise is over but the fade, which hides the text at about frame 79, is not.
  // The further 12 frames go past that point, by which the text is hidden, back at its old height
  // and free of its fade.
  frames(static_cast<int>(1.2 * kFps));
  expectNear(text->localPosition(), {0, -100 + AnimProp::kRise, 0});
  frames(static_cast<int>(0.2 * kFps));
  EXPECT_FALSE(text->activeSelf());
  expectNear(text->localPosition(), {0, -100, 0});
  EXPECT_EQ(fades(text), 0);

  // Text 1 has been left showing, so making it the last pick again rules it out and forces text 0
  // a second time.
  scene.picker->previd = 1;
  scene.picker->Activate();
  EXPECT_TRUE(text->activeSelf()) << "a finished text can rise again";
  EXPECT_EQ(fades(text), 1);
}

TEST_F(Praise, OneTextOrNone) {
  struct Case {
    int count;
    bool shownBefore;
    bool shownAfter;
    int fadesAfter;
  };
  const Case cases[] = {
      {0, false, false, 0},
      {1, false, true, 1},
      {1, true, true, 0},  // the one text is still rising: nothing is added, and it does not hang
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " texts, shown " + std::to_string(c.shownBefore));
    Engine::get().resetWorld();
    PraiseScene scene = buildPraise(c.count);
    // With a single text that is showing and was the last pick, drawing again can never give
    // another one, so the picker has to give up rather than repeat. With no texts there is nothing
    // to draw from, and previd must stay 0.
    if (c.count) scene.texts[0]->setActive(c.shownBefore);
    scene.picker->Activate();
    EXPECT_EQ(scene.picker->previd, 0);
    if (c.count) {
      EXPECT_EQ(scene.texts[0]->activeSelf(), c.shownAfter);
      EXPECT_EQ(fades(scene.texts[0]), c.fadesAfter);
    }
  }
}

using Fade = Widgets;

// Opaque for a second, then 20 frames of fading in steps of 0.05 (the first step lands in the
// frame the hold ends), then back at resetpos, hidden, and the fade removed.
TEST_F(Fade, HoldsFadesTwentyFramesAndResets) {
  struct Case {
    const char* name;
    bool placedInAdvance;
  };
  const Case cases[] = {{"added to a shown object", false}, {"placed on an object that is then shown", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().resetWorld();
    GameObject* o = GameObject::create("text");
    // Starts with an alpha of 0.3 and three different colour channels, which shows that the fade
    // sets only the alpha to 1 and leaves the rest alone.
    auto* img = o->addComponent<nv::Image>("clap", nv::Color(1, 0.5f, 0.25f, 0.3f));
    const Vec3 home{4, 5, 0};
    if (c.placedInAdvance) {
      o->setActive(false);
      // Added while the object is hidden, so the fade must wait for the object to be shown;
      // resetpos is in place by then.
      o->addComponent<FadeOutt>()->resetpos = home;
      o->setActive(true);
    } else {
      o->addComponent<FadeOutt>()->resetpos = home;
    }
    EXPECT_EQ(img->color, nv::Color(1, 0.5f, 0.25f, 1)) << "opaque at once, colour kept";
    o->setLocalPosition({4, 300, 0});  // risen meanwhile

    int opaqueFrames = 0, fadingFrames = 0;
    std::vector<float> alphas;
    // The limit of 200 frames keeps a fade that never hides its object from hanging the test. The
    // frame that hides it is left out of both counts by the check after the step.
    while (o->activeSelf() && opaqueFrames + fadingFrames < 200) {
      frames(1);
      if (!o->activeSelf()) break;
      if (img->color.a == 1) ++opaqueFrames;
      else alphas.push_back(img->color.a), ++fadingFrames;
    }
    // The hold ends during frame 60, which already shows 0.95, so 59 frames are fully opaque. The
    // 19 alphas then run from 0.95 down to 0.05.
    EXPECT_EQ(opaqueFrames, kFps - 1);
    ASSERT_EQ(alphas.size(), 19u) << "the 20th frame hides it";
    for (size_t i = 0; i < alphas.size(); ++i)
      EXPECT_NEAR(alphas[i], 0.95f - 0.05f * static_cast<float>(i), 1e-5f);
    EXPECT_GT(alphas.back(), 0.0f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->localPosition(), home);
    // The removed component is looked up one frame later, to give the removal time to take effect.
    frames(1);
    EXPECT_EQ(o->getComponent<FadeOutt>(), nullptr);
  }
}

using Patrol = Widgets;

TEST_F(Patrol, PhaseTurnsAtEachEnd) {
  struct Case {
    int frame;
    float val;
    float way;  // eased share of the way to the far end
    int dir;
    float scaleX;
  };
  // The phase moves by 0.1 a frame, and the position follows 3v^2 - 2v^3: at 0.1 that is 0.03 -
  // 0.002 = 0.028, at 0.9 it is 0.972. Direction and facing flip in the very frame that reaches an
  // end, 10, 20 and 30, not in the one after.
  const Case cases[] = {
      {1, 0.1f, 0.028f, 1, 1},    {5, 0.5f, 0.5f, 1, 1},    {9, 0.9f, 0.972f, 1, 1}, {10, 1.0f, 1.0f, -1, -1},
      {11, 0.9f, 0.972f, -1, -1}, {15, 0.5f, 0.5f, -1, -1}, {20, 0.0f, 0.0f, 1, 1},  {30, 1.0f, 1.0f, -1, -1},
  };
  const Vec3 start{1, 2, 0};
  // The zero offset is a widget that turns without walking: the phase and the facing must go on as
  // before while the position stays at start.
  for (Vec3 offset : {Vec3{10, 0, 0}, Vec3{}}) {
    Engine::get().resetWorld();
    GameObject* o = GameObject::create("walker");
    o->setLocalPosition(start);
    auto* patrol = o->addComponent<Movement>();
    patrol->movingdir = offset;
    int done = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE("offset " + std::to_string(offset.x) + ", frame " + std::to_string(c.frame));
      // Frames in the table count from the beginning, so only the difference is run. The rows must
      // stay in rising order.
      frames(c.frame - done);
      done = c.frame;
      EXPECT_NEAR(patrol->val, c.val, 1e-5f);
      EXPECT_EQ(patrol->dir, c.dir);
      EXPECT_EQ(o->localScale().x, c.scaleX) << "turned round at each end";
      expectNear(o->localPosition(), start + offset * c.way);
    }
  }
}

using WidgetsDemo = Widgets;

// The demo plays the star bar as a game would, but keeps its stars to itself.
TEST_F(WidgetsDemo, GainsAStarWithoutTouchingStoredProgress) {
  // This count is static and survives a reset of the world, so an earlier run of the demo would
  // change the price of the first star.
  WidgetsDemoControl::storedstars = 0;
  registerWidgetsDemoScene();
  Engine::get().loadNow(kWidgetsDemoScene);
  nv::PlatformEvents::clear();
  // Fifteen items earn the first star, the star's sound comes 2.2 s after that, and one more frame
  // covers rounding.
  frames(WidgetsDemoControl::kFramesPerItem * 15 + static_cast<int>(2.2 * kFps) + 1);
  auto* demo = Engine::get().findAll<WidgetsDemoControl>().at(0);
  EXPECT_EQ(demo->currentgaindstars, 1);
  EXPECT_EQ(WidgetsDemoControl::storedstars, 1);
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kG1Stars));
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kG2Stars));
  bool arrived = false;
  for (const auto& e : nv::PlatformEvents::take()) arrived |= e["type"] == "sound" && e["clip"] == "star";
  EXPECT_TRUE(arrived);
  EXPECT_NE(GameObject::find("chick")->localPosition().x, -360.0f) << "the patrol walks";
}

}  // namespace
