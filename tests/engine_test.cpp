/*
 * Steps the engine frame by frame and checks in which order it wakes, starts, updates and tears
 * down components, and how routines, delayed calls, scene loads and name lookups fit into that
 * order. Small components write what happens to them into one process-wide journal, or count it,
 * and a test compares the record with the exact sequence it expects. The fixture empties the world
 * before each test and the journal after that. Several tests run a list of named changes on the
 * same objects, so each step starts from the state the one before it left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/app/Subsystems.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace nv {
namespace {

// The step for tests that call Engine::frame themselves instead of going through frames().
constexpr double kStep = 1.0 / 60;

// A local static, so it exists from its first use and keeps its address: routines that take it by
// reference and stage hooks that outlast their test can still write to it.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes its tag with each lifecycle step, so one journal shows how several components interleave.
// Updates are counted and not written, so an expected journal stays the same however many frames a
// test runs.
class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr const char* kType = "Recorder";
  // Read at the moment of each callback, so a change shows in the entries still to come.
  std::string tag = "r";
  int updates = 0;

 protected:
  void awake() override { journal().push_back(tag + ".awake"); }
  void onEnable() override { journal().push_back(tag + ".enable"); }
  void start() override { journal().push_back(tag + ".start"); }
  void update() override { ++updates; }
  void onDisable() override { journal().push_back(tag + ".disable"); }
  void onDestroy() override { journal().push_back(tag + ".destroy"); }
};

class EngineTest : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  void SetUp() override {
    installSubsystems();
    Engine::get().resetWorld();
    // Comes last, since components torn down by the reset could still write their disable and
    // destroy entries.
    journal().clear();
  }
  void TearDown() override { teardown(); }
};

TEST_F(EngineTest, LifecycleRunsInOrderOverAComponentsLife) {
  GameObject* o = GameObject::create("o");
  auto* r = o->addComponent<Recorder>();
  // On an active object awake and enable run inside addComponent, before a frame has passed; start
  // waits for the first frame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable"}));
  frames(2);
  EXPECT_EQ(r->updates, 2);
  o->setActive(false);
  frames(1);
  EXPECT_EQ(r->updates, 2) << "an inactive object gets no update";
  // Coming back enables again but does not start again: the journal below holds a single r.start.
  // The destroy that follows happens outside a frame and is carried out at once, so o and r are
  // not to be used after it.
  o->setActive(true);
  GameObject::destroy(o);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.disable", "r.enable",
                                                 "r.disable", "r.destroy"}));
}

// Runs whatever a test hands it from its start and its updates, which lets one component change
// another in the middle of a pass.
class Hook : public ComponentOf<Hook> {
 public:
  static constexpr const char* kType = "Hook";
  std::function<void()> onStart, onUpdate;
  int* tally = nullptr;  // counts updates, also past teardown

 protected:
  void start() override {
    if (onStart) onStart();
  }
  void update() override {
    // Counted before the callback, so an update that changes or destroys components has already
    // counted itself.
    if (tally) ++*tally;
    if (onUpdate) onUpdate();
  }
};

// What one component does to another inside a frame decides whether that one runs in the same frame:
// only what comes later in creation order, was there when the frame began and has started does.
TEST_F(EngineTest, ChangesMadeDuringTheUpdatePassReachOnlyWhatComesLater) {
  struct Case {
    const char* name;
    std::function<Hook*(Hook* first, Hook* second)> arrange;  // returns the component to watch
    // Both totals run from the moment the tally is attached, so the second includes the first: 0,
    // 1 means no update in the first frame and one in the second.
    int afterOneFrame, afterTwoFrames;
  };
  const Case cases[] = {
      {"a later component enabled by an update starts next frame",
       [](Hook* a, Hook* b) {
         b->setEnabled(false);
         // The starts of a frame come before its updates, so when a enables b here, b has missed
         // its chance to start and its turn passes without an update: 0 after one frame, 1 after
         // two.
         a->onUpdate = [b] { b->setEnabled(true); };
         return b;
       },
       0, 1},
      {"an earlier component enabled by a later update waits a frame",
       [](Hook* a, Hook* b) {
         a->setEnabled(false);
         // The turn of a is already over when b enables it, and it has not started either.
         b->onUpdate = [a] { a->setEnabled(true); };
         return a;
       },
       0, 1},
      {"a later object woken by a start runs in the same frame",
       [](Hook* a, Hook* b) {
         b->gameObject()->setActive(false);
         // This happens while components are being started, early enough for b to be started and
         // updated in the same frame: 1, then 2.
         a->onStart = [b] { b->gameObject()->setActive(true); };
         return b;
       },
       1, 2},
      {"a later component disabled by an update misses the frame",
       [](Hook* a, Hook* b) {
         a->onUpdate = [b] { b->setEnabled(false); };
         return b;
       },
       0, 0},
      {"a component added during the pass waits for the next frame",
       [](Hook* a, Hook*) {
         // Static because the callback stored in a uses it in later frames, long after this
         // function has returned. It is set to null again so that a repeated run of the test adds
         // a new component.
         static Hook* added;
         added = nullptr;
         a->onUpdate = [a] {
           if (!added) added = a->gameObject()->addComponent<Hook>();
         };
         // The component to watch exists only once a has updated, so this case spends a frame of
         // its own. The tally is attached afterwards and counts the second and third frames: 1,
         // then 2.
         Engine::get().frame(kStep);
         return added;
       },
       1, 2},
      {"a later component destroyed by an update runs until the frame ends",
       [](Hook* a, Hook* b) {
         // Inside a frame a destroy is put off to the frame's end, so b still gets its turn in
         // this pass and its total stays at 1. The flag keeps a from touching b again in the next
         // frame, when it is gone.
         a->onUpdate = [b, done = false]() mutable {
           if (!done) GameObject::destroy(b->gameObject());
           done = true;
         };
         return b;
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty world: a Hook left over from the case before would write through
    // its tally into a variable that no longer exists.
    Engine::get().resetWorld();
    Hook* a = GameObject::create("a")->addComponent<Hook>();
    Hook* b = GameObject::create("b")->addComponent<Hook>();
    Hook* watched = c.arrange(a, b);
    ASSERT_NE(watched, nullptr);
    int seen = 0;
    watched->tally = &seen;
    Engine::get().frame(kStep);
    EXPECT_EQ(seen, c.afterOneFrame);
    Engine::get().frame(kStep);
    EXPECT_EQ(seen, c.afterTwoFrames);
  }
}

TEST_F(EngineTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
  GameObject* parent = GameObject::create("p");
  GameObject* child = GameObject::create("c", parent);
  parent->setActive(false);
  auto* r = child->addComponent<Recorder>();
  // The child is active itself, but its parent is not, so awake is put off. Activating the parent
  // runs awake and enable at once, without waiting for a frame.
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.enable"}));
  frames(1);
  EXPECT_EQ(r->updates, 1);
}

TEST_F(EngineTest, SceneBuilderFieldsAreVisibleInAwakeAndLoadTearsDownAllButSurvivors) {
  Scenes::add("A", [] {
    auto* r = GameObject::create("a")->addComponent<Recorder>();
    r->tag = "a";  // set after addComponent: awake must still see it
    auto* keeper = GameObject::create("keeper");
    keeper->addComponent<Recorder>()->tag = "k";
    Scenes::keepAcrossLoads(keeper);
  });
  Scenes::add("B", [] { GameObject::create("b")->addComponent<Recorder>()->tag = "b"; });
  Engine::get().loadNow("A");
  // In a load no component wakes until the builder has returned, and all awakes come before the
  // first enable. Outside a builder, addComponent runs both straight away.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "k.awake", "a.enable", "k.enable"}));
  journal().clear();

  Scenes::load("B");
  EXPECT_EQ(Scenes::activeName(), "A") << "a load waits for the end of the frame";
  frames(1);
  EXPECT_EQ(Scenes::activeName(), "B");
  // The old scene's objects still start, since the load comes at the end of the frame. The one
  // that leaves is torn down before the new scene wakes, and the survivor has no further entry: it
  // is neither disabled nor woken again.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "k.start", "a.disable", "a.destroy", "b.awake",
                                                 "b.enable"}));
  EXPECT_EQ(GameObject::find("a"), nullptr);
  ASSERT_NE(GameObject::find("keeper"), nullptr);
  EXPECT_NE(GameObject::find("b"), nullptr);
}

TEST_F(EngineTest, DelayedCallsFallDueInTimeThenRequestOrderAndDieWithTheirObject) {
  GameObject* o = GameObject::create("o");
  auto* r = o->addComponent<Recorder>();
  std::vector<std::string> calls;
  // Asked for out of order: the due time decides first, and the two calls due at 0.6 s keep the
  // order in which they were requested.
  r->invoke("Second", 0.6f, [&] { calls.push_back("Second"); });
  r->invoke("First", 0.5f, [&] { calls.push_back("First"); });
  r->invoke("Third", 0.6f, [&] { calls.push_back("Third"); });
  // 29 frames are 29/60, about 0.483 s, just short of the first call.
  frames(29);
  EXPECT_TRUE(calls.empty());
  frames(1);  // 0.5 s
  EXPECT_EQ(calls, (std::vector<std::string>{"First"}));
  frames(6);  // 0.6 s
  EXPECT_EQ(calls, (std::vector<std::string>{"First", "Second", "Third"}));

  r->invoke("Never", 0.1f, [&] { calls.push_back("Never"); });
  EXPECT_TRUE(r->isInvoking("Never"));
  // The call would fall due after 6 frames; the 20 that follow show that it went with its object.
  GameObject::destroy(o);
  frames(20);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EngineTest, DelayedCallsAreDroppedByASceneLoadAndCanBeCancelled) {
  int fired = 0;
  Scenes::add("A", [&] {
    auto* r = GameObject::create("a")->addComponent<Recorder>();
    r->invoke("ShowDelayAd", 1.0f, [&] { ++fired; });
    r->invoke("Other", 0.5f, [&] { ++fired; });
    r->cancelInvoke("Other");
  });
  Scenes::add("B", [] {});
  Engine::get().loadNow("A");
  // Ten frames are about 0.17 s, so the call due at 1 s is still waiting when the load removes its
  // object. The 100 frames afterwards, about 1.67 s, would carry it past its time, and the
  // cancelled one too.
  frames(10);
  Scenes::load("B");
  frames(100);
  EXPECT_EQ(fired, 0);
}

// The log is a reference held by the coroutine across its waits, so the vector must outlive the
// routine.
Routine countdown(std::vector<std::string>& log) {
  for (int n = 3; n >= 1; --n) {
    log.push_back(std::to_string(n) + "@" + std::to_string(Time::frameCount()));
    co_await WaitSeconds{1.0f};
  }
  log.push_back("go@" + std::to_string(Time::frameCount()));
}

TEST_F(EngineTest, RoutineWaitsSecondsAndStartsAtOnce) {
  auto* r = GameObject::create("o")->addComponent<Recorder>();
  std::vector<std::string> log;
  frames(1);
  r->startRoutine(countdown(log));
  // startRoutine runs the body up to its first wait before it returns, so the 3 carries the number
  // of the frame already passed.
  EXPECT_EQ(log, (std::vector<std::string>{"3@1"}));
  frames(180);
  // Each wait of one second takes 60 frames, hence 1, 61, 121 and 181. A routine that has run to
  // its end no longer counts as running.
  EXPECT_EQ(log, (std::vector<std::string>{"3@1", "2@61", "1@121", "go@181"}));
  EXPECT_EQ(r->runningRoutines(), 0);
}

Routine frameSteps(std::vector<std::string>& log) {
  log.push_back("a" + std::to_string(Time::frameCount()));
  co_await NextFrame{};
  log.push_back("b" + std::to_string(Time::frameCount()));
  co_await EndOfFrame{};
  log.push_back("c" + std::to_string(Time::frameCount()));
  // Asked for while the end of a frame is being worked through, so it waits for the end of the
  // next one. Were it resumed in the same pass, a loop of such waits would never let the frame
  // finish.
  co_await EndOfFrame{};
  log.push_back("d" + std::to_string(Time::frameCount()));
}

TEST_F(EngineTest, RoutineNextFrameAndEndOfFrame) {
  auto* r = GameObject::create("o")->addComponent<Recorder>();
  std::vector<std::string> log;
  r->startRoutine(frameSteps(log));
  frames(1);
  // b in frame 1's routine pass, c at the end of that same frame, d at the end of the next.
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b1", "c1"}));
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b1", "c1", "d2"}));
}

// Has no end of its own and stops only from outside, so the counter must stay valid until then.
// The first step runs inside startRoutine, so n frames give n + 1 steps.
Routine forever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame{};
  }
}

class SelfStopper : public ComponentOf<SelfStopper> {
 public:
  static constexpr const char* kType = "SelfStopper";
  int steps = 0;
  // The body works on the component itself, which has to stay alive for as long as the routine can
  // be resumed.
  Routine run() {
    ++steps;
    co_await NextFrame{};
    ++steps;
    gameObject()->setActive(false);  // stops this very routine while it runs
    // The deactivation returns like any other call and the body runs on to this wait, but it is
    // not resumed from it, so the count stays at 2.
    co_await NextFrame{};
    ++steps;
  }
};

TEST_F(EngineTest, RoutinesEndWithTheirObjectAndWhenDeactivated) {
  GameObject* o = GameObject::create("o");
  auto* r = o->addComponent<Recorder>();
  int steps = 0;
  r->startRoutine(forever(steps));
  frames(3);
  EXPECT_EQ(steps, 4);
  o->setActive(false);
  frames(3);
  EXPECT_EQ(steps, 4);
  o->setActive(true);
  frames(3);
  EXPECT_EQ(steps, 4) << "a deactivated object's routines do not come back";
  // The new routine takes its first step at once, making 5, and is ended with its object before a
  // frame can resume it.
  r->startRoutine(forever(steps));
  GameObject::destroy(o);
  frames(3);
  EXPECT_EQ(steps, 5);

  auto* s = GameObject::create("s")->addComponent<SelfStopper>();
  s->startRoutine(s->run());
  frames(5);
  EXPECT_EQ(s->steps, 2);
}

TEST_F(EngineTest, TransformsComposeThroughTheHierarchyAndReparentKeepsOrMovesPlacement) {
  GameObject* parent = GameObject::create("parent");
  parent->setLocalPosition({10, 0, 0});
  parent->setLocalScale({2, 2, 1});
  parent->setLocalRotation({0, 0, 90});
  GameObject* child = GameObject::create("child", parent);
  child->setLocalPosition({1, 0, 0});
  // The local point (1, 0) is scaled to (2, 0), turned a quarter to (0, 2) and moved by the
  // parent's (10, 0), which gives (10, 2).
  Vec3 p = child->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(child->lossyScale().x, 2, 1e-5);

  // The same way backwards: (12, 0) less (10, 0) is (2, 0), turned back it is (0, -2), and divided
  // by the scale of 2 it is (0, -1).
  child->setPosition({12, 0, 0});
  EXPECT_NEAR(child->localPosition().x, 0, 1e-4);
  EXPECT_NEAR(child->localPosition().y, -1, 1e-4);

  GameObject* other = GameObject::create("other");
  other->setLocalPosition({-5, 0, 0});
  // With true the world position stays and the local one is worked out anew: 12 - (-5) = 17.
  child->setParent(other, true);
  EXPECT_NEAR(child->position().x, 12, 1e-4);
  EXPECT_NEAR(child->localPosition().x, 17, 1e-4);
  child->setParent(parent, false);
  EXPECT_NEAR(child->localPosition().x, 17, 1e-4) << "without keeping placement the local values stay";
  EXPECT_EQ(parent->childCount(), 1);
  EXPECT_EQ(other->childCount(), 0);
  EXPECT_EQ(parent->child(0), child);
  EXPECT_EQ(parent->child(5), nullptr);
}

// Carries a pointer into its own object tree next to a plain value, the two kinds of field a copy
// has to treat differently.
class Holder : public ComponentOf<Holder> {
 public:
  static constexpr const char* kType = "Holder";
  GameObject* inner = nullptr;
  int value = 0;
  // The map leads from an original object to its copy. A pointer it doesn't contain is left as it
  // is, so a reference to something outside the copied tree goes on naming the same object.
  void remapReferences(const ObjectMap& map) override {
    auto it = map.find(inner);
    if (it != map.end()) inner = it->second;
  }
};

TEST_F(EngineTest, CloningCopiesComponentsChildrenAndInnerReferences) {
  GameObject* tmpl = GameObject::create("card");
  GameObject* face = GameObject::create("face", tmpl);
  GameObject* tick = GameObject::create("tick", tmpl);
  tick->setActive(false);
  auto* h = tmpl->addComponent<Holder>();
  h->inner = face;
  h->value = 7;
  tmpl->setActive(false);

  GameObject* parent = GameObject::create("level");
  parent->setLocalPosition({3, 0, 0});
  GameObject* copy = GameObject::instantiate(tmpl, parent);
  EXPECT_EQ(copy->name(), "card");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_FALSE(copy->activeSelf()) << "a copy of an inactive template stays inactive";
  ASSERT_EQ(copy->childCount(), 2);
  EXPECT_FALSE(copy->child(1)->activeSelf());
  auto* hc = copy->getComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_NE(hc, h);
  EXPECT_EQ(hc->value, 7);
  // Copying the field alone would leave it at the template's own face; remapReferences has turned
  // it to the copy's.
  EXPECT_EQ(hc->inner, copy->child(0));
  EXPECT_NEAR(copy->position().x, 3, 1e-5);

  // The original has a parent, but a copy made without naming one is a root.
  GameObject* free = GameObject::instantiate(face);
  EXPECT_EQ(free->parent(), nullptr);
}

TEST_F(EngineTest, RefGoesNullWhenItsTargetIsTornDown) {
  Scenes::add("A", [] { GameObject::create("a")->addComponent<Recorder>(); });
  Scenes::add("B", [] {});
  Engine::get().loadNow("A");
  // A Ref may be held across a load, where a plain pointer would be left dangling: once the target
  // is gone it tests false and gives null.
  Ref<Recorder> ref = GameObject::find("a")->getComponent<Recorder>();
  EXPECT_TRUE(ref);
  Engine::get().loadNow("B");
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(EngineTest, FindAllAndFindSkipDestroyedAndInactive) {
  GameObject* a = GameObject::create("x");
  a->addComponent<Recorder>();
  GameObject* b = GameObject::create("x");
  b->addComponent<Recorder>();
  a->setActive(false);
  EXPECT_EQ(GameObject::find("x"), b);
  // Here the two lookups differ: find passes over the inactive object, while findAll still counts
  // its component and leaves out only destroyed ones.
  EXPECT_EQ(Engine::get().findAll<Recorder>().size(), 2u);
  GameObject::destroy(b);
  EXPECT_EQ(GameObject::find("x"), nullptr);
  EXPECT_EQ(Engine::get().findAll<Recorder>().size(), 1u);
}

// The first active object of a name, found by walking the whole hierarchy as `find` once did.
GameObject* walkForActive(const std::string& name) {
  GameObject* found = nullptr;
  Engine::get().forEachObject([&](GameObject* o) {
    // The callback can't end the walk, so after the first match it lets the remaining objects go
    // by.
    if (found || o->name() != name) return;
    // One inactive or destroyed object anywhere above rules the candidate out, even if its own
    // flag says active.
    for (GameObject* up = o; up; up = up->parent())
      if (!up->activeSelf() || up->isDestroyed()) return;
    found = o;
  });
  return found;
}

TEST_F(EngineTest, FindFollowsEveryChangeOfTheHierarchy) {
  GameObject* a = GameObject::create("x");
  GameObject* group = GameObject::create("group");
  GameObject* b = GameObject::create("x", group);
  GameObject* c = GameObject::create("y");
  GameObject* third = nullptr;
  struct Step {
    const char* name;
    std::function<void()> change;
    GameObject* expected;  // null: the third one, once it is made
  };
  // Order matters as much as names. Late in the list b moves under c and still comes before the
  // third one, which is a later root; destroying c then takes b with it and leaves only the third.
  std::vector<Step> steps = {
      {"the first in hierarchy order", [] {}, a},
      {"the first one inactive", [&] { a->setActive(false); }, b},
      {"its parent inactive too: none", [&] { group->setActive(false); }, nullptr},
      {"a third one made, last", [&] { third = GameObject::create("x"); }, nullptr},
      {"renamed into the name", [&] { c->setName("x"); }, c},
      {"renamed out of it", [&] { c->setName("y"); }, nullptr},
      {"the parent active again", [&] { group->setActive(true); }, b},
      {"moved under a later root", [&] { b->setParent(c); }, b},
      {"the first one active again", [&] { a->setActive(true); }, a},
      {"the first one destroyed", [&] { GameObject::destroy(a); }, b},
      {"its new parent destroyed", [&] { GameObject::destroy(c); }, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // A null in the table stands for third, read only now because a later step makes it. Before
    // that step third is itself null, so the same entry then means that nothing is found.
    EXPECT_EQ(GameObject::find("x"), step.expected ? step.expected : third);
    EXPECT_EQ(GameObject::find("x"), walkForActive("x"));
    frames(1);
    EXPECT_EQ(GameObject::find("x"), walkForActive("x")) << "after the frame's teardown";
  }
}

TEST_F(EngineTest, AComponentStartsOnTheFirstFrameItCanHoweverLongItWaited) {
  GameObject* parent = GameObject::create("parent");
  GameObject* child = GameObject::create("child", parent);
  // The steps capture this variable itself and point it at newer components, so the check below
  // looks at the latest one.
  auto* waiting = child->addComponent<Recorder>();
  waiting->tag = "w";
  struct Step {
    const char* name;
    std::function<void()> change;
    bool started;
  };
  const std::vector<Step> steps = {
      {"started at once", [] {}, true},
      {"a second one, its parent deactivated before a frame",
       [&] {
         waiting = child->addComponent<Recorder>();
         parent->setActive(false);
       },
       false},
      {"still waiting", [] {}, false},
      {"the parent active again", [&] { parent->setActive(true); }, true},
      {"a third one disabled",
       [&] {
         waiting = child->addComponent<Recorder>();
         waiting->setEnabled(false);
       },
       false},
      {"enabled after frames of standing still", [&] { waiting->setEnabled(true); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    frames(5);
    // The count never goes down, so a step that expects no start must watch a component that has
    // not run yet; that is why steps add fresh ones.
    EXPECT_EQ(waiting->updates > 0, step.started);
  }
}

TEST_F(EngineTest, ActiveInHierarchyFollowsEveryChangeAboveAnObject) {
  GameObject* top = GameObject::create("top");
  GameObject* middle = GameObject::create("middle", top);
  GameObject* leaf = GameObject::create("leaf", middle);
  auto keepLeaf = leaf->shared_from_this();  // still there to ask once its parent is destroyed
  GameObject* other = GameObject::create("other");
  auto walked = [](const GameObject* o) {
    for (const GameObject* up = o; up; up = up->parent())
      if (!up->activeSelf()) return false;
    return true;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    bool leafActive;
  };
  const std::vector<Step> steps = {
      {"all active", [] {}, true},
      {"the top deactivated", [&] { top->setActive(false); }, false},
      {"the middle moved to an active root", [&] { middle->setParent(other); }, true},
      {"that root deactivated", [&] { other->setActive(false); }, false},
      {"moved back under the top, activated again",
       [&] {
         top->setActive(true);
         // Here other is still inactive and top is active again, so it is this move that brings
         // the leaf back.
         middle->setParent(top);
       },
       true},
      {"itself deactivated", [&] { leaf->setActive(false); }, false},
      {"itself activated", [&] { leaf->setActive(true); }, true},
      {"its parent destroyed", [&] { GameObject::destroy(middle); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(leaf->activeInHierarchy(), step.leafActive);
    // The walk looks at active flags alone and knows nothing of destruction, so for a destroyed
    // leaf the table's value is the only check.
    if (!leaf->isDestroyed()) {
      EXPECT_EQ(leaf->activeInHierarchy(), walked(leaf));
    }
  }
}

TEST_F(EngineTest, FindSeesTheScenesObjectsBeforeTheSurvivors) {
  static GameObject* survivor = nullptr;
  Scenes::add("A", [] {
    survivor = GameObject::create("x");
    Scenes::keepAcrossLoads(survivor);
  });
  Scenes::add("B", [] { GameObject::create("x"); });
  Engine::get().loadNow("A");
  EXPECT_EQ(GameObject::find("x"), survivor);
  Engine::get().loadNow("B");
  EXPECT_NE(GameObject::find("x"), survivor) << "the new scene's object comes first";
  EXPECT_EQ(GameObject::find("x"), walkForActive("x"));
  // With the scene's own object out of the way the search goes on to the survivor, although that
  // one was made first.
  GameObject::find("x")->setActive(false);
  EXPECT_EQ(GameObject::find("x"), survivor);
}

class PauseListener : public ComponentOf<PauseListener> {
 public:
  static constexpr const char* kType = "PauseListener";
  std::vector<bool> seen;
  // Keeps every notification in order, so a missing, doubled or swapped one shows.
  void onApplicationPause(bool paused) override { seen.push_back(paused); }
};

TEST_F(EngineTest, PauseNotificationReachesLiveComponents) {
  auto* p = GameObject::create("p")->addComponent<PauseListener>();
  Engine::get().notifyPause(true);
  Engine::get().notifyPause(false);
  EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

class Destroyer : public ComponentOf<Destroyer> {
 public:
  static constexpr const char* kType = "Destroyer";
  std::string victim;

 protected:
  void awake() override {
    // Nothing is destroyed when no active object has the name.
    if (GameObject* v = GameObject::find(victim)) GameObject::destroy(v);
  }
};

TEST_F(EngineTest, DestroyingDuringTheWakeOfASceneLoadedOutsideAFrameIsSafe) {
  // Start-up loads the first scene outside any frame; a wake that destroys a sibling must not free
  // it while the wake pass still walks the scene.
  Scenes::add("A", [] {
    GameObject::create("first")->addComponent<Destroyer>()->victim = "second";
    GameObject::create("second")->addComponent<Recorder>()->tag = "second";
  });
  Engine::get().loadNow("A");
  EXPECT_EQ(GameObject::find("second"), nullptr);
  // The victim is destroyed before its own turn, yet it still wakes and is enabled; its teardown
  // follows the wake pass. All four entries are there when loadNow returns, with no frame run.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"second.awake", "second.enable", "second.disable", "second.destroy"}));
  frames(1);
  // A load made outside a frame is not counted towards the frame that follows.
  EXPECT_FALSE(Engine::get().loadedThisFrame());
}

TEST_F(EngineTest, RoutinesOutliveADisabledComponentButNotADeactivatedObject) {
  GameObject* o = GameObject::create("o");
  auto* r = o->addComponent<Recorder>();
  int steps = 0;
  r->startRoutine(forever(steps));
  // One step at the start and one in each of the two frames make 3; only the deactivation further
  // down stops it.
  r->setEnabled(false);
  frames(2);
  EXPECT_EQ(steps, 3) << "disabling alone leaves it running";
  o->setActive(false);
  frames(2);
  EXPECT_EQ(steps, 3);
}

TEST_F(EngineTest, AFrameThatLoadsASceneSaysSo) {
  Scenes::add("A", [] {});
  Scenes::load("A");
  frames(1);
  EXPECT_TRUE(Engine::get().loadedThisFrame());
  frames(1);
  EXPECT_FALSE(Engine::get().loadedThisFrame());
}

Routine noteAfter(std::vector<std::string>& log, const char* what, int wait) {
  // Zero seconds still suspends: the routine goes on in the next frame's routine pass, not inside
  // startRoutine. The text is held as a bare pointer meanwhile, so callers pass literals.
  if (wait == 0) co_await WaitSeconds{0};
  if (wait == 1) co_await NextFrame{};
  if (wait == 2) co_await EndOfFrame{};
  log.push_back(what);
}

// Starts, updates once, and then has the frame's end destroy `victim` and load scene "Next".
class Stager : public ComponentOf<Stager> {
 public:
  static constexpr const char* kType = "Stager";
  GameObject* victim = nullptr;

 protected:
  void start() override { journal().push_back("start"); }
  void update() override {
    journal().push_back("update");
    // Both calls only make a request: the update pass, the late hooks and the end-of-frame
    // routines still run before either is carried out.
    GameObject::destroy(victim);
    Scenes::load("Next");
  }
};

// The steps Engine.h numbers, as one frame runs them.
TEST_F(EngineTest, AFrameRunsItsStepsInTheOrderTheEngineDocuments) {
  static bool listening = false;  // hooks stay for the process: they note only during this test
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Listed against the running order, so the order of registration cannot produce the expected
    // journal by chance.
    const std::pair<Engine::Stage, const char*> stages[] = {{Engine::Stage::Late, "late hooks"},
                                                            {Engine::Stage::Physics, "physics hooks"},
                                                            {Engine::Stage::Early, "early hooks"},
                                                            {Engine::Stage::Input, "input hooks"}};
    for (auto [stage, name] : stages)
      Engine::get().addHook(stage, [name = name] {
        if (listening) journal().push_back(name);
      });
  }
  Scenes::add("Next", [] { journal().push_back("next scene built"); });
  auto* holder = GameObject::create("holder")->addComponent<Recorder>();
  holder->tag = "holder";
  auto* victim = GameObject::create("victim")->addComponent<Recorder>();
  victim->tag = "victim";
  // Lets holder and victim start now, so their start entries stay out of the measured frame. The
  // stager is made after it, because its start belongs to that frame.
  frames(1);
  // Started in reverse, so only the engine's order puts them in order.
  holder->startRoutine(noteAfter(journal(), "end-of-frame routine", 2));
  holder->startRoutine(noteAfter(journal(), "next-frame routine", 1));
  holder->startRoutine(noteAfter(journal(), "seconds routine", 0));
  holder->invoke("note", 0, [] { journal().push_back("delayed call"); });
  GameObject::create("stager")->addComponent<Stager>()->victim = victim->gameObject();
  journal().clear();

  listening = true;
  frames(1);
  listening = false;
  // The destroyed victim goes first, then what the load removes, and the next scene is built only
  // when the old one is gone.
  const std::vector<std::string> expected{
      "input hooks",    "early hooks",     "physics hooks",      "start",          "update",
      "delayed call",   "seconds routine", "next-frame routine", "late hooks",     "end-of-frame routine",
      "victim.disable", "victim.destroy",  "holder.disable",     "holder.destroy", "next scene built"};
  EXPECT_EQ(journal(), expected);
}

}  // namespace
}  // namespace nv
