/*
 * Requests tweens on one object, steps the engine by whole frames and checks position, scale,
 * rotation and callback counts at frames worked out by hand. Times turn into frames at 60 a
 * second, so the default one-second tween takes 60. Listener counts what its callbacks receive,
 * and counted() plugs them into a request's options. The tween list and the world are shared by
 * the whole process; SetUp() empties both, and many tests call it again midway to start over,
 * after which `object` and `listener` point to new ones. Exact comparisons are used where a tween
 * must land on its target bit for bit, near ones where a parent's transform or summed steps bring
 * rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/app/Subsystems.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"

using nv::Ease;
using nv::GameObject;
using nv::Vec3;
namespace tween = nv::tween;

namespace {

// Counts the callbacks it hands out. These are tied to this component as owner and to a method
// name: when the owner is destroyed they are skipped, and the name is what the replace rule
// compares.
struct Listener : nv::ComponentOf<Listener> {
  static constexpr const char* kType = "Listener";
  int updates = 0;
  int completes = 0;
  // Starts below the 0 to 1 range of progress, so an update that never came can be told from one
  // that gave 0.
  float last = -1;
  tween::UpdateCallback updateCallback(const std::string& name = "onTweenUpdate") {
    return tween::onUpdate(this, name, [this](float v) {
      ++updates;
      last = v;
    });
  }
  tween::CompleteCallback completeCallback(const std::string& name = "onTweenDone") {
    return tween::onComplete(this, name, [this] { ++completes; });
  }
};

// Demands equality to the last bit, for ends a tween should set outright and not reach by adding
// up steps.
testing::AssertionResult same(Vec3 actual, Vec3 expected) {
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                     << ") instead of (" << expected.x << ", " << expected.y << ", "
                                     << expected.z << ")";
}

// Compares by the length of the difference, for values that went through a parent's rotation or
// scale.
testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  Vec3 d = actual - expected;
  if (d.length() <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                     << ") not near (" << expected.x << ", " << expected.y << ", "
                                     << expected.z << ")";
}

class TweenTest : public testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override {
    nv::installSubsystems();
    nv::Log::setQuiet(true);
    nv::Engine::get().resetWorld();
    // Tweens live in a list of their own, so it is emptied along with the world; otherwise one
    // from an earlier round could run on into this one.
    tween::detail::clearAll();
    object = GameObject::create("object");
    // Uneven numbers, so that an axis a request leaves out or returns to has to come back exactly,
    // which a start at zero would hardly test.
    object->setLocalPosition({0.3f, -1.7f, 2.1f});
    listener = object->addComponent<Listener>();
  }
  void TearDown() override {
    // The tweens go before the objects they point to.
    tween::detail::clearAll();
    teardown();
  }
  // Overwrites both callbacks of the options passed in, so a test that needs its own must not go
  // through here.
  tween::Options counted(tween::Options o = {}) {
    o.onUpdate = listener->updateCallback();
    o.onComplete = listener->completeCallback();
    return o;
  }

  GameObject* object = nullptr;
  Listener* listener = nullptr;
};

// One kind of tween: how to request it, which property to watch and the value that property must
// hold once it is over.
struct KindCase {
  const char* name;
  std::function<void(GameObject*, const tween::Options&)> request;
  std::function<Vec3(GameObject*)> read;
  Vec3 end;
};

Vec3 position(GameObject* o) { return o->position(); }
Vec3 scale(GameObject* o) { return o->localScale(); }
Vec3 rotation(GameObject* o) { return o->localRotation(); }

TEST_F(TweenTest, EveryKindAnimatesReachesItsEndExactlyAndCompletesOnce) {
  // The ends also pin down what a request means: left-out axes keep their start, a "from" tween
  // returns to where the object stood, and rotateBy counts in full turns, so 1.5 gives 540
  // degrees.
  const std::vector<KindCase> cases = {
      {"moveTo",
       [](GameObject* o, auto& op) {
         tween::moveTo(o, Vec3{1.1f, 2.2f, 3.3f}, op);
       },
       position,
       {1.1f, 2.2f, 3.3f}},
      {"moveTo y",
       [](GameObject* o, auto& op) { tween::moveTo(o, tween::Axes{.y = 4.4f}, op); },
       position,
       {0.3f, 4.4f, 2.1f}},
      {"moveFrom",
       [](GameObject* o, auto& op) {
         tween::moveFrom(o, Vec3{9, 9, 9}, op);
       },
       position,
       {0.3f, -1.7f, 2.1f}},
      {"scaleTo x z",
       [](GameObject* o, auto& op) { tween::scaleTo(o, tween::Axes{.x = 0.7f, .z = 3.1f}, op); },
       scale,
       {0.7f, 1, 3.1f}},
      {"scaleFrom",
       [](GameObject* o, auto& op) { tween::scaleFrom(o, tween::Axes{.x = 0, .y = 0}, op); },
       scale,
       {1, 1, 1}},
      {"rotateTo y",
       [](GameObject* o, auto& op) { tween::rotateTo(o, tween::Axes{.y = 180}, op); },
       rotation,
       {0, 180, 0}},
      {"rotateTo short way",
       [](GameObject* o, auto& op) {
         // The turn goes backwards through -90, yet must end on the 270 that was asked for and not
         // on its equal.
         tween::rotateTo(o, Vec3{0, 0, 270}, op);
       },
       rotation,
       {0, 0, 270}},
      {"rotateBy z",
       [](GameObject* o, auto& op) { tween::rotateBy(o, tween::Axes{.z = 1.5f}, op); },
       rotation,
       {0, 0, 540}},
      {"punchScale",
       [](GameObject* o, auto& op) {
         // A punch has no target of its own; it ends at the scale it began with.
         tween::punchScale(o, Vec3{1.25f, 1.25f, 0}, op);
       },
       scale,
       {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Read before the request, because the "from" kinds move the object at once.
    Vec3 before = c.read(object);
    c.request(object, counted({.time = 0.5f, .ease = Ease::Linear}));
    EXPECT_EQ(tween::count(object), 1);
    // 0.5 s is 30 frames, so this is the middle: the value must have left its start without having
    // reached its end.
    frames(15);
    Vec3 halfway = c.read(object);
    EXPECT_FALSE(halfway == c.end);
    EXPECT_FALSE(halfway == before);
    EXPECT_EQ(listener->completes, 0);
    frames(15);
    EXPECT_TRUE(same(c.read(object), c.end));
    EXPECT_EQ(listener->completes, 1);
    EXPECT_EQ(listener->last, 1.0f);  // non-value tweens hand their progress
    EXPECT_EQ(tween::count(object), 0);
    // Frames after the end would show a second completion or a value that drifts on.
    frames(30);
    EXPECT_EQ(listener->completes, 1);
    EXPECT_TRUE(same(c.read(object), c.end));
  }
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoInWorldSpace) {
  GameObject* parent = GameObject::create("parent");
  parent->setLocalPosition({10, 0, 0});
  object->setParent(parent, false);
  object->setLocalPosition({0, 0, 0});
  // The object is already at local zero under a parent at x = 10, so a move in local space would
  // do nothing. Halfway the default ease has covered 1 - 2^-5 = 0.969 of the way, which leaves x
  // at 0.3125.
  tween::moveTo(object, Vec3{0, 0, 0});
  frames(30);
  EXPECT_NEAR(object->position().x, 10 - 10 * (1 - std::pow(2.0f, -5.0f)), 1e-3);
  frames(30);
  EXPECT_TRUE(same(object->position(), {0, 0, 0}));
}

TEST_F(TweenTest, RotateToTakesTheShortWayRound) {
  tween::rotateTo(object, Vec3{0, 0, 270}, {.time = 1, .ease = Ease::Linear});
  frames(30);
  // From 0 to 270 the short way is -90, half of it -45; the long way would stand at 135 here.
  EXPECT_NEAR(object->localRotation().z, -45, 1e-3);
}

TEST_F(TweenTest, PunchSwellsByItsAmountAndSettlesWhereItWas) {
  object->setLocalScale({2, 2, 2});
  float highest = 0, lowest = 10;
  // The amount is added to the scale, so the peak is 2 + 1.25 = 3.25; the swing back must dip
  // below 2. The z axis is not named and has to keep its 2 on every frame.
  tween::punchScale(object, tween::Axes{.x = 1.25f, .y = 1.25f}, {.time = 1});
  for (int i = 0; i < 60; ++i) {
    frames(1);
    highest = std::max(highest, object->localScale().x);
    lowest = std::min(lowest, object->localScale().x);
    EXPECT_EQ(object->localScale().z, 2);
  }
  EXPECT_NEAR(highest, 3.25f, 0.02f);
  EXPECT_LT(lowest, 2);
  EXPECT_TRUE(same(object->localScale(), {2, 2, 2}));

  // A different punch cutting in mid-swell still settles at the original scale.
  tween::punchScale(object, Vec3{1, 1, 1}, {.time = 1});
  frames(5);
  tween::punchScale(object, Vec3{0.5f, 0.5f, 0.5f}, {.time = 1});
  // One frame more than the second punch needs. Had it taken the swollen scale as its rest, it
  // would settle above 2.
  frames(61);
  EXPECT_TRUE(same(object->localScale(), {2, 2, 2}));
}

TEST_F(TweenTest, AxisRequestsLeaveTheOtherAxesToOthers) {
  object->setLocalPosition({0, 0, 0});
  tween::moveTo(object, tween::Axes{.y = 3}, {.ease = Ease::Linear});
  tween::scaleTo(object, tween::Axes{.x = 2}, {.ease = Ease::Linear});
  for (int i = 1; i <= 60; ++i) {
    // Something else moves the free axes before each frame. A tween that wrote back whole vectors
    // from its start would undo this; instead x gathers 60 * 0.1 = 6 and scale z 1 + 6 = 7.
    object->setLocalPosition(object->localPosition() + Vec3{0.1f, 0, 0});
    object->setLocalScale(object->localScale() + Vec3{0, 0, 0.1f});
    frames(1);
  }
  EXPECT_NEAR(object->position().x, 6, 1e-4);
  EXPECT_EQ(object->position().y, 3);
  EXPECT_NEAR(object->localScale().z, 7, 1e-4);
  EXPECT_EQ(object->localScale().x, 2);
}

TEST_F(TweenTest, ValueTweenHandsEveryFrameAValueEndingExactlyAtTo) {
  std::vector<float> seen;
  // Runs down from 1 to 0 in 90 frames; the 30 frames beyond that must bring no more values.
  tween::value(object, 1, 0,
               {.time = 1.5f,
                .ease = Ease::InOutQuad,
                .onUpdate = tween::onUpdate(listener, "fade", [&](float v) { seen.push_back(v); }),
                .onComplete = listener->completeCallback()});
  frames(120);
  ASSERT_EQ(seen.size(), 90u);  // one update per frame over 1.5 s at 60 fps
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
  // The slow start of the ease makes the first step tiny: 2 * (1/90)^2 is about 0.00025, so the
  // first value is just under 1.
  EXPECT_GT(seen.front(), 0.99f);
  EXPECT_EQ(seen.back(), 0.0f);
  EXPECT_EQ(listener->completes, 1);
}

TEST_F(TweenTest, FromRequestsJumpAtOnceEvenWithADelayThenReturn) {
  GameObject* parent = GameObject::create("parent");
  parent->setLocalPosition({10, 0, 0});
  object->setParent(parent, false);
  object->setLocalPosition({1, 2, 0});
  // The move waits 30 frames and takes 15, the scale waits 60 and takes 30. So at frame 29 nothing
  // has moved, at 45 the move is over while the scale still waits, and at 90 the scale is back
  // too.
  tween::moveFrom(object, tween::Axes{.y = 7},
                  {.time = 0.25f, .delay = 0.5f, .ease = Ease::InQuart, .isLocal = true});
  tween::scaleFrom(object, tween::Axes{.x = 0, .y = 0}, {.time = 0.5f, .delay = 1});
  EXPECT_TRUE(same(object->localPosition(), {1, 7, 0}));
  EXPECT_TRUE(same(object->localScale(), {0, 0, 1}));
  frames(29);
  EXPECT_TRUE(same(object->localPosition(), {1, 7, 0}));
  frames(16);
  EXPECT_TRUE(same(object->localPosition(), {1, 2, 0}));
  EXPECT_TRUE(same(object->localScale(), {0, 0, 1}));
  frames(45);
  EXPECT_TRUE(same(object->localScale(), {1, 1, 1}));
}

TEST_F(TweenTest, LoopModesRepeatForeverWithoutCompleting) {
  struct Row {
    tween::Loop loop;
    int frame;
    float y;
  };
  // PingPong goes up for 60 frames and down for 60, so frame 135 is 15 into the third pass: 0.25.
  // Restart jumps back to the start after each 60, so 75 and 615 are both 15 into a pass.
  const std::vector<Row> rows = {
      {tween::Loop::PingPong, 30, 0.5f},   {tween::Loop::PingPong, 60, 1.0f},
      {tween::Loop::PingPong, 90, 0.5f},   {tween::Loop::PingPong, 120, 0},
      {tween::Loop::PingPong, 135, 0.25f}, {tween::Loop::PingPong, 600, 0},
      {tween::Loop::Restart, 30, 0.5f},    {tween::Loop::Restart, 75, 0.25f},
      {tween::Loop::Restart, 615, 0.25f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "loop " << static_cast<int>(row.loop) << " frame " << row.frame);
    SetUp();
    object->setLocalPosition({0, 0, 0});
    tween::moveTo(object, tween::Axes{.y = 1}, counted({.ease = Ease::Linear, .loop = row.loop}));
    frames(row.frame);
    EXPECT_NEAR(object->position().y, row.y, 1e-4);
    EXPECT_EQ(listener->completes, 0);
    // A loop stays in the list until it is stopped or replaced.
    EXPECT_EQ(tween::count(object), 1);
  }
}

TEST_F(TweenTest, SameKindReplacesIdenticalIsDroppedValuesNeverReplace) {
  // Replaced: a new target while one is running takes over; the old one never completes.
  object->setLocalPosition({0, 0, 0});
  Listener* second = object->addComponent<Listener>();
  tween::moveTo(object, tween::Axes{.x = 5}, counted({.ease = Ease::Linear}));
  frames(30);
  // The new tween starts from where the old one got to, x = 2.5, and has a full second for the 7.5
  // to -5: after 30 frames it is at 2.5 - 3.75 = -1.25.
  tween::moveTo(object, tween::Axes{.x = -5},
                {.ease = Ease::Linear, .onComplete = second->completeCallback()});
  EXPECT_EQ(tween::count(object), 1);
  frames(30);
  EXPECT_NEAR(object->position().x, -1.25f, 1e-3);
  frames(30);
  EXPECT_EQ(object->position().x, -5);
  EXPECT_EQ(listener->completes, 0);
  EXPECT_EQ(second->completes, 1);

  // Identical: the running one keeps going undisturbed and completes on its own time, even when
  // the callbacks belong to another component (only method names are compared).
  SetUp();
  second = object->addComponent<Listener>();
  tween::scaleTo(object, Vec3{2, 2, 2}, counted());
  frames(30);
  tween::scaleTo(object, Vec3{2, 2, 2},
                 {.onUpdate = second->updateCallback(), .onComplete = second->completeCallback()});
  EXPECT_EQ(tween::count(object), 1);
  // Frame 61 in all: the first tween is done if it kept its own clock, while one restarted by the
  // second request would still have 29 frames to go.
  frames(31);
  EXPECT_EQ(listener->completes, 1);
  EXPECT_EQ(second->updates, 0);

  // Only a callback's method name differs: not identical, so it replaces.
  SetUp();
  second = object->addComponent<Listener>();
  tween::scaleTo(object, Vec3{2, 2, 2}, counted());
  frames(1);
  tween::scaleTo(object, Vec3{2, 2, 2},
                 {.onUpdate = listener->updateCallback(), .onComplete = second->completeCallback("other")});
  frames(70);
  EXPECT_EQ(listener->completes, 0);
  EXPECT_EQ(second->completes, 1);

  // Different kinds and variants live side by side; value tweens never meet the rule.
  SetUp();
  tween::scaleTo(object, Vec3{2, 2, 2});
  tween::scaleFrom(object, tween::Axes{.z = 0});
  tween::punchScale(object, Vec3{1, 1, 1});
  tween::moveTo(object, Vec3{1, 1, 1});
  tween::value(object, 0, 1, counted());
  tween::value(object, 0, 1, counted());
  // Four tweens of different kinds or variants and both value tweens, although those two are
  // identical.
  EXPECT_EQ(tween::count(object), 6);
  frames(61);
  // Just the value tweens carry counting callbacks, so two means that both ran to their end.
  EXPECT_EQ(listener->completes, 2);
}

TEST_F(TweenTest, ReplaceRuleWaitsForTheDelay) {
  object->setLocalPosition({0, 0, 0});
  tween::moveTo(object, tween::Axes{.x = 5}, counted({.time = 2, .ease = Ease::Linear}));
  // Replacing takes place when the delay ends, not at the request. Until frame 30 the first tween
  // runs on, reaching 5 * 0.4 / 2 = 1 at frame 24; then this one takes over and ends at frame 60.
  tween::moveTo(object, tween::Axes{.x = -5}, {.time = 0.5f, .delay = 0.5f, .ease = Ease::Linear});
  frames(24);
  EXPECT_EQ(tween::count(object), 2);
  EXPECT_NEAR(object->position().x, 1, 1e-3);
  frames(36);
  EXPECT_EQ(object->position().x, -5);
  EXPECT_EQ(tween::count(object), 0);
  EXPECT_EQ(listener->completes, 0);

  // Two identical delayed requests: the second is dropped when both start.
  SetUp();
  tween::scaleTo(object, Vec3{3, 3, 3}, counted({.delay = 0.5f}));
  tween::scaleTo(object, Vec3{3, 3, 3}, counted({.delay = 0.5f}));
  // Both still wait, and waiting tweens count.
  EXPECT_EQ(tween::count(object), 2);
  frames(31);
  EXPECT_EQ(tween::count(object), 1);
  // The one that is left started at frame 30 and ends at 90; this reaches 91.
  frames(60);
  EXPECT_EQ(listener->completes, 1);
}

TEST_F(TweenTest, DelayCountsFrameTimeAndTheStartIsTakenWhenItEnds) {
  object->setLocalPosition({0, 0, 0});
  tween::moveTo(object, tween::Axes{.x = 10}, counted({.delay = 0.5f, .ease = Ease::Linear}));
  frames(15);
  // Moved during the delay: the tween must start from 4, not from the 0 of the time of the
  // request. Halfway at frame 60 it then stands at 4 + 6 / 2 = 7.
  object->setLocalPosition({4, 0, 0});
  frames(14);
  // Frame 29, the last one wholly inside the delay: no step and no update callback yet.
  EXPECT_EQ(object->position().x, 4);
  EXPECT_EQ(listener->updates, 0);
  frames(31);
  EXPECT_NEAR(object->position().x, 7, 1e-3);
  frames(30);
  EXPECT_EQ(object->position().x, 10);
  EXPECT_EQ(listener->completes, 1);

  // With long frames the part of a frame left after the delay already counts as tween time.
  SetUp();
  object->setLocalPosition({0, 0, 0});
  tween::moveTo(object, tween::Axes{.x = 1}, {.delay = 0.25f, .ease = Ease::Linear});
  // Three frames make 0.3 s, of which 0.25 are delay; the remaining 0.05 s of a one-second linear
  // move to 1 give x = 0.05.
  for (int i = 0; i < 3; ++i) nv::Engine::get().frame(0.1);
  EXPECT_NEAR(object->position().x, 0.05f, 1e-4);
}

TEST_F(TweenTest, LocalFlagPicksTheSpaceUnderAParent) {
  GameObject* parent = GameObject::create("parent");
  parent->setLocalPosition({10, 0, 0});
  parent->setLocalScale({2, 2, 2});
  parent->setLocalRotation({0, 0, 90});
  object->setParent(parent, false);
  object->setLocalPosition({0, 0, 0});

  tween::moveTo(object, Vec3{1, 2, 0}, {.time = 0.1f, .isLocal = true});
  frames(6);
  EXPECT_TRUE(same(object->localPosition(), {1, 2, 0}));
  // The parent doubles (1, 2) to (2, 4), turns it by 90 degrees to (-4, 2) and shifts it by 10 to
  // (6, 2).
  EXPECT_TRUE(near(object->position(), {6, 2, 0}));

  tween::moveTo(object, Vec3{1, 2, 0}, {.time = 0.1f});
  frames(6);
  EXPECT_TRUE(near(object->position(), {1, 2, 0}));
  // The same steps backwards: (1, 2) less the shift is (-9, 2), turned back (2, 9), halved (1,
  // 4.5).
  EXPECT_TRUE(near(object->localPosition(), {1, 4.5f, 0}));

  tween::rotateTo(object, tween::Axes{.z = 180}, {.time = 0.1f});
  frames(6);
  // The parent already gives 90 of the 180 world degrees, so 90 are left for the object itself.
  EXPECT_TRUE(near(object->localRotation(), {0, 0, 90}));

  tween::rotateTo(object, tween::Axes{.z = 45}, {.time = 0.1f, .isLocal = true});
  frames(6);
  EXPECT_TRUE(same(object->localRotation(), {0, 0, 45}));
}

TEST_F(TweenTest, TweensStopSafelyWithTheirObject) {
  // Destroyed between frames.
  Listener* watching = GameObject::create("watcher")->addComponent<Listener>();
  tween::Options watched = {.onUpdate = watching->updateCallback(),
                            .onComplete = watching->completeCallback()};
  tween::moveTo(object, Vec3{5, 5, 5}, watched);
  tween::value(object, 0, 1, watched);
  frames(10);
  GameObject::destroy(object);
  frames(90);
  // Two tweens shared these callbacks for 10 frames; the 90 frames after the object was destroyed
  // added nothing.
  EXPECT_EQ(watching->updates, 20);
  EXPECT_EQ(watching->completes, 0);
  EXPECT_EQ(tween::count(object), 0);

  // Destroyed by its own update callback, midway or at the last update: no completion, no
  // further updates.
  for (auto [when, updates] : {std::pair{0.51f, 16}, std::pair{1.0f, 30}}) {
    SCOPED_TRACE(when);
    SetUp();
    GameObject* watcher = GameObject::create("watcher");
    // Sits on another object, so it lives on to count after the tweened one is gone.
    Listener* outside = watcher->addComponent<Listener>();
    GameObject* doomed = object;
    tween::moveTo(doomed, Vec3{5, 5, 5},
                  {.time = 0.5f,
                   .onUpdate = tween::onUpdate(outside, "update",
                                               [&, when = when](float p) {
                                                 ++outside->updates;
                                                 // The progress handed over is the share of time, not
                                                 // the eased value: of 30 updates, number 16 is the
                                                 // first at or above 0.51 (16/30 = 0.533). With 1.0
                                                 // the object goes at the very last update, and the
                                                 // completion due in that frame must not follow.
                                                 if (p >= when) GameObject::destroy(doomed);
                                               }),
                   .onComplete = outside->completeCallback()});
    frames(60);
    EXPECT_EQ(outside->updates, updates);
    EXPECT_EQ(outside->completes, 0);
  }

  // Torn down by a scene load; a survivor keeps going.
  SetUp();
  GameObject* kept = nullptr;
  GameObject* dropped = nullptr;
  nv::Scenes::add("TweenTestFirst", [&] {
    kept = GameObject::create("kept");
    dropped = GameObject::create("dropped");
  });
  nv::Scenes::add("TweenTestSecond", [] {});
  nv::Engine::get().loadNow("TweenTestFirst");
  // Has to be set before the second load, which tears down the objects of the first scene that are
  // not marked.
  nv::Scenes::keepAcrossLoads(kept);
  Listener* keptListener = kept->addComponent<Listener>();
  tween::moveTo(kept, Vec3{1, 0, 0}, {.onComplete = keptListener->completeCallback()});
  // The callback belongs to the surviving listener, so a gone owner cannot be what silences it:
  // the tween itself must have ended with its object.
  tween::moveTo(
      dropped, Vec3{1, 0, 0},
      {.onComplete = tween::onComplete(keptListener, "x", [] { ADD_FAILURE() << "torn-down tween ran"; })});
  frames(10);
  nv::Engine::get().loadNow("TweenTestSecond");
  EXPECT_EQ(tween::count(dropped), 0);
  frames(60);
  EXPECT_EQ(keptListener->completes, 1);
  EXPECT_EQ(kept->position().x, 1);
}

TEST_F(TweenTest, CallbacksOfAGoneOwnerAreSkippedWhileTheTweenRunsOn) {
  GameObject* other = GameObject::create("other");
  Listener* gone = other->addComponent<Listener>();
  bool ran = false;
  tween::moveTo(object, Vec3{1, 1, 1},
                {.onUpdate = tween::onUpdate(gone, "u", [&](float) { ran = true; }),
                 .onComplete = tween::onComplete(gone, "c", [&] { ran = true; })});
  // Destroys the callbacks' owner, not the tweened object, so the move has to go on to its end
  // without them.
  GameObject::destroy(other);
  object->setActive(false);  // inactive objects keep tweening
  frames(61);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(same(object->position(), {1, 1, 1}));
}

TEST_F(TweenTest, StopEndsEveryTweenOfTheObjectWithoutCallbacks) {
  GameObject* other = GameObject::create("other");
  tween::moveTo(object, Vec3{1, 1, 1}, counted());
  tween::scaleTo(object, Vec3{2, 2, 2}, counted({.delay = 1}));
  tween::moveTo(other, Vec3{1, 1, 1});
  frames(10);
  EXPECT_EQ(tween::count(object), 2);  // waiting ones count
  Vec3 at = object->position();
  tween::stop(object);
  // Taken after stop(), so an update made by stop() itself would not show here, but a later one
  // would.
  int updates = listener->updates;
  EXPECT_EQ(tween::count(object), 0);
  EXPECT_EQ(tween::count(other), 1);
  // Two seconds also cover the waiting scale tween, whose delay of one second would have let it
  // start well after the stop.
  frames(120);
  EXPECT_TRUE(same(object->position(), at));
  EXPECT_EQ(listener->updates, updates);
  EXPECT_EQ(listener->completes, 0);
}

TEST_F(TweenTest, CallbacksMayRequestStopAndClearTweens) {
  // A chain: each completion sends the object on; the next tween starts moving the next frame.
  object->setLocalPosition({0, 0, 0});
  tween::moveTo(
      object, Vec3{1, 0, 0},
      {.time = 0.5f,
       .onComplete = tween::onComplete(listener, "next", [this] {
         // Requested while the finished move is still reporting its end. The new one must neither
         // be taken for its replacement nor be removed with it, hence the count of 1 below.
         tween::moveTo(object, Vec3{2, 0, 0}, {.time = 0.5f, .onComplete = listener->completeCallback()});
       })});
  frames(30);
  EXPECT_EQ(object->position().x, 1);
  EXPECT_EQ(tween::count(object), 1);
  frames(30);
  EXPECT_EQ(object->position().x, 2);
  EXPECT_EQ(listener->completes, 1);

  // Stopping and clearing from inside a callback, with more tweens still due this frame.
  SetUp();
  GameObject* other = GameObject::create("other");
  tween::value(object, 0, 1,
               {.onUpdate = tween::onUpdate(listener, "stop", [this](float) { tween::stop(object); })});
  // Requested after the tween that stops them, so in the first frame this one is due later than
  // the stop. No update at all shows that a tween ended in mid-frame is passed over in that same
  // frame.
  tween::moveTo(object, Vec3{1, 1, 1}, counted());
  // A callback with a null owner has nobody to outlive and is still called; without it the count
  // of `other` would not fall to 0.
  tween::value(other, 0, 1,
               {.onUpdate = tween::onUpdate(nullptr, "clear", [](float) { tween::detail::clearAll(); })});
  tween::moveTo(other, Vec3{1, 1, 1}, counted());
  frames(5);
  EXPECT_EQ(tween::count(object), 0);
  EXPECT_EQ(tween::count(other), 0);
  EXPECT_EQ(listener->updates, 0);

  // Stopped by its own last update: the completion does not run.
  SetUp();
  tween::value(object, 0, 1,
               {.time = 0.5f,
                .onUpdate = tween::onUpdate(listener, "last",
                                            [this](float v) {
                                              // Comparing with == works because the last value is
                                              // set to the target itself. The stop comes after the
                                              // final update and before the completion, which it
                                              // must cancel.
                                              if (v == 1) tween::stop(object);
                                            }),
                .onComplete = listener->completeCallback()});
  frames(40);
  EXPECT_EQ(listener->completes, 0);
}

TEST_F(TweenTest, BadRequestsFallBackSoundly) {
  // A request without an object is dropped and leaves nothing to count.
  tween::moveTo(nullptr, Vec3{1, 1, 1});
  EXPECT_EQ(tween::count(nullptr), 0);

  // A time of zero or less, or not a number, completes at the first frame; a bad delay is none.
  for (float bad : {0.0f, -1.0f, std::nanf("")}) {
    SetUp();
    tween::scaleTo(object, Vec3{2, 2, 2}, counted({.time = bad, .delay = bad}));
    // A loop without a length has no pass to repeat, so it is checked that it too lands on its
    // end.
    tween::moveTo(object, Vec3{1, 1, 1}, {.time = bad, .loop = tween::Loop::PingPong});
    frames(1);
    EXPECT_TRUE(same(object->localScale(), {2, 2, 2}));
    EXPECT_TRUE(same(object->position(), {1, 1, 1}));
    // The move carries no callbacks; the one completion is the scale tween's.
    EXPECT_EQ(listener->completes, 1);
  }
}

}  // namespace
