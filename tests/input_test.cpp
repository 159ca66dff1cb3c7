/*
 * Queues raw pointer and key events, steps the engine a frame at a time, and checks what the input
 * state, the hit routing, the buttons and the animator's hook show afterwards. A queued event
 * changes nothing until a frame, or applyQueuedWithoutRouting, takes it, so the tests go in the
 * order queue, step, check. The fixture's camera looks along z at the origin, so the window's
 * centre hits the middle of a canvas and a world box there alike. SetUp runs once for a test, not
 * once for a table row, so the table loops reset the world, the input or both themselves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/app/Subsystems.h"
#include "platform/components/Animator.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/Image.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace nv {
namespace {

using Kind = Input::EventKind;

// Counts downs and not clicks: a press counts here even when its release never arrives. It catches
// no pointer by itself, so something else on the object (a collider, a button, an image) has to be
// what is hit.
class PressCounter : public ComponentOf<PressCounter> {
 public:
  static constexpr const char* kType = "PressCounter";
  int presses = 0;
  void onPointerDown() override { ++presses; }
};

// A 540x960 window (canvas scale 0.5, no letterbox) and a camera at z = -10 looking along +z.
class InputFixture : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  void SetUp() override {
    installSubsystems();
    // Input is static state: an event left in the queue would otherwise take effect in this test's
    // first frame.
    Input::clear();
    Log::setQuiet(true);
    // The window positions below, kCentre among them, are worked out for this size.
    Screen::setSize(540, 960);
    freshWorld();
  }
  void TearDown() override { teardown(); }

  // An empty world but for the camera, for each case of a table.
  static void freshWorld() {
    // The reset takes the old row's boxes and canvases with it, and the camera as well, which is
    // why one is made again here.
    Engine::get().resetWorld();
    GameObject* camera = GameObject::create("Main Camera");
    camera->setPosition({0, 0, -10});
    camera->addComponent<Camera>();
  }

  // Asks the camera at the time of the call, so it needs a main camera, and a point taken before a
  // window resize no longer fits after it.
  static Vec2 onScreen(Vec3 world) {
    Vec3 s = Camera::main()->worldToScreen(world);
    return {s.x, s.y};
  }

  // A world box collider that counts the presses it gets.
  static PressCounter* worldBox(const std::string& name, Vec3 position) {
    GameObject* o = GameObject::create(name);
    o->setPosition(position);
    o->addComponent<BoxCollider>();
    return o->addComponent<PressCounter>();
  }
  static GameObject* canvas(int sortOrder = 0) {
    GameObject* o = GameObject::create("Canvas");
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  // A 200x100 canvas-pixel button at `canvasPosition` that counts its clicks.
  static Button* button(GameObject* parent, int& clicks, Vec2 canvasPosition = {}) {
    // The handler holds `clicks` by reference, so the caller's counter has to outlive the button.
    // Two buttons made here share one name, so tests tell them apart by pointer or counter.
    GameObject* o = GameObject::create("OnPlayClick", parent);
    o->setLocalPosition({canvasPosition.x, canvasPosition.y, 0});
    // At canvas scale 0.5 this is 100x50 window pixels; placed at canvas (0, 0) it covers x 220 to
    // 320 and y 455 to 505.
    o->setRectSize({200, 100});
    auto* b = o->addComponent<Button>();
    b->setHandler("OnPlayClick", [&clicks] { ++clicks; });
    return b;
  }
};

// Half of 540 and half of 960.
const Vec2 kCentre{270, 480};  // canvas (0, 0) and world (0, 0) both land here

// Input state -------------------------------------------------------------------------------

class InputTest : public InputFixture {};

TEST_F(InputTest, EachEventTakesEffectOnTheNextFrameForOneFrame) {
  struct Case {
    const char* name;
    Kind kind;
    bool (*flag)();
    bool needsPress;
  };
  const Case cases[] = {
      {"down", Kind::PointerDown, Input::pointerDown, false},
      {"up", Kind::PointerUp, Input::pointerUp, true},
      {"back key", Kind::BackKey, Input::backKeyDown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::clear();
    // A release without a press is dropped, so the "up" row first gets a press applied. That press
    // is at (1, 1), so finding (12, 34) later shows that the release itself moved the pointer.
    if (c.needsPress) {
      Input::queue(Kind::PointerDown, {1, 1});
      frame();
    }
    Input::queue(c.kind, {12, 34});
    EXPECT_FALSE(c.flag()) << "a queued event waits for the next frame";
    frame();
    EXPECT_TRUE(c.flag());
    if (c.kind != Kind::BackKey) {
      EXPECT_EQ(Input::pointerPosition(), (Vec2{12, 34}));
    }
    frame();
    EXPECT_FALSE(c.flag()) << "only in the frame it applied";
  }
}

TEST_F(InputTest, HeldLastsFromDownToUpWhilePositionFollowsMoves) {
  Input::queue(Kind::PointerDown, {10, 10});
  frame();
  Input::queue(Kind::PointerMove, {50, 60});
  frame();
  // Two frames after the press was queued the down flag is gone but the hold goes on: one marks a
  // moment, the other a state.
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{50, 60}));
  Input::queue(Kind::PointerUp, {70, 80});
  frame();
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{70, 80}));
}

// A tap quicker than a frame must not get lost: both flags show, and the hold has already ended
// because the events apply in the order they were queued.
TEST_F(InputTest, DownAndUpQueuedForOneFrameAreBothSeen) {
  Input::queue(Kind::PointerDown, {5, 5});
  Input::queue(Kind::PointerUp, {5, 5});
  frame();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputTest, StrayRepeatedAndNonFiniteEventsAreDropped) {
  Input::queue(Kind::PointerUp, {5, 5});
  frame();
  EXPECT_FALSE(Input::pointerUp()) << "a release without a press";

  // From here the steps build on each other: this press at (5, 5) stays held until the clear near
  // the end.
  Input::queue(Kind::PointerDown, {5, 5});
  frame();
  Input::queue(Kind::PointerDown, {6, 6});
  frame();
  EXPECT_FALSE(Input::pointerDown()) << "already down";

  // One bad coordinate is enough to drop the whole event: the move is bad in x, the release in y.
  // Were that release taken, the hold would end.
  float nan = std::numeric_limits<float>::quiet_NaN();
  Input::queue(Kind::PointerMove, {nan, 3});
  Input::queue(Kind::PointerUp, {4, std::numeric_limits<float>::infinity()});
  frame();
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{5, 5})) << "a second finger does not take the pointer";

  Input::queue(Kind::PointerUp, {5, 5});
  // Clearing drops the queued release and the hold together, so the next frame reports no release.
  // A pause, in contrast, does report one.
  Input::clear();
  frame();
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputTest, APauseEndsTheHoldWhereItWasAndTheHeldButtonDoesNotClick) {
  struct Case {
    const char* name;
    bool onButton;
  } cases[] = {{"a drag in the world", false}, {"a press on a button", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No camera is made again here: these rows need only the canvas and the pointer.
    Engine::get().resetWorld();
    Input::clear();
    int clicks = 0;
    button(canvas(), clicks);
    // (30, 40) lies well outside the button, which starts at x 220.
    Vec2 at = c.onButton ? kCentre : Vec2{30, 40};
    Input::queue(Kind::PointerDown, at);
    frame();
    // The hold ends within the call, before a frame has run; the release flag follows in the next
    // frame, at the point where the pointer was.
    Engine::get().notifyPause(true);
    Engine::get().notifyPause(false);
    EXPECT_FALSE(Input::pointerHeld());
    frame();
    EXPECT_TRUE(Input::pointerUp()) << "the scene sees the hold end";
    EXPECT_EQ(Input::pointerPosition(), at);
    frame();
    EXPECT_FALSE(Input::pointerUp());
    // The finger that is still on the glass after the resume lifts: nothing more happens.
    Input::queue(Kind::PointerMove, {300, 500});
    // This release is over the button on purpose: with the hold already ended it must count
    // neither as a release nor as a click.
    Input::queue(Kind::PointerUp, kCentre);
    frame();
    EXPECT_FALSE(Input::pointerUp());
    EXPECT_EQ(clicks, 0);
    // And a new press works as ever.
    tap(kCentre);
    // Exactly one, so the interrupted press has not added a late click.
    EXPECT_EQ(clicks, 1);
  }
}

// Routing -----------------------------------------------------------------------------------

class PointerRoutingTest : public InputFixture {};

TEST_F(PointerRoutingTest, InterfaceThatCatchesThePointerCoversTheWorld) {
  struct Case {
    const char* name;
    void (*dress)(GameObject&);
    bool worldGetsIt;
  };
  // Each row dresses the same panel differently. The lambdas capture nothing, which lets them
  // convert to the plain function pointer in Case.
  const Case cases[] = {
      {"button", [](GameObject& o) { o.addComponent<Button>(); }, false},
      {"raycast-target image", [](GameObject& o) { o.addComponent<Image>(); }, false},
      {"image that lets rays through", [](GameObject& o) { o.addComponent<Image>()->raycastTarget = false; },
       true},
      {"disabled button", [](GameObject& o) { o.addComponent<Button>()->setEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshWorld();
    PressCounter* box = worldBox("box", {0, 0, 0});
    GameObject* panel = GameObject::create("panel", canvas());
    // Added before the dressing and present in each row; the last two rows expect 0 from it, which
    // shows that hearing a press and catching one are separate things.
    auto* uiPresses = panel->addComponent<PressCounter>();
    c.dress(*panel);

    tap(kCentre);
    EXPECT_EQ(box->presses, c.worldGetsIt ? 1 : 0);
    EXPECT_EQ(uiPresses->presses, c.worldGetsIt ? 0 : 1) << "the interface target hears the press";
  }
}

TEST_F(PointerRoutingTest, NearestEnabledColliderOnAnActiveObjectGetsThePress) {
  enum class Front { Enabled, ColliderDisabled, Inactive };
  struct Case {
    const char* name;
    Front front;
    float frontZ;
    bool frontGetsIt;
  };
  // The camera is at z = -10, so a front box at -1 is 9 away and the back box at 2 is 12 away. In
  // the last row both are at 2, and the back box wins as the one created later.
  const Case cases[] = {
      {"nearer wins", Front::Enabled, -1, true},
      {"disabled collider is skipped", Front::ColliderDisabled, -1, false},
      {"inactive object is skipped", Front::Inactive, -1, false},
      {"same depth: later in hierarchy wins", Front::Enabled, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshWorld();
    PressCounter* front = worldBox("front", {0, 0, c.frontZ});
    // Shifted by 0.3, so the boxes are not in the same place; the tap at x = 0.1 is meant to fall
    // on both.
    PressCounter* back = worldBox("back", {0.3f, 0, 2});
    auto* second = back->gameObject()->addComponent<PressCounter>();
    // Switches off the collider alone and leaves its object active; the row after it switches off
    // the object. In both the press must go on to the box behind, not stop at the front one.
    if (c.front == Front::ColliderDisabled)
      front->gameObject()->getComponent<BoxCollider>()->setEnabled(false);
    if (c.front == Front::Inactive) front->gameObject()->setActive(false);

    tap(onScreen({0.1f, 0, 0}));
    EXPECT_EQ(front->presses, c.frontGetsIt ? 1 : 0);
    EXPECT_EQ(back->presses, c.frontGetsIt ? 0 : 1);
    EXPECT_EQ(second->presses, back->presses) << "every component of the hit object hears it";
  }
}

TEST_F(PointerRoutingTest, BesideAWideScreensPlayAreaTheUndrawnWorldTakesNoPress) {
  // 1536 * 540 / 960 = 864, which leaves (2048 - 864) / 2 = 592 pixels on either side, so the play
  // area runs from x 592 to 1456.
  Screen::setSize(2048, 1536);  // the play area is the middle 864 pixels
  PressCounter* inside = worldBox("inside", {0, 0, 0});
  PressCounter* beside = worldBox("beside", {8, 0, 0});  // past the portrait view's side
  tap(onScreen({0, 0, 0}));
  // The box is right under this tap, so only the tap's place outside the play area can keep the
  // press from it.
  tap(onScreen({8, 0, 0}));
  EXPECT_EQ(inside->presses, 1);
  EXPECT_EQ(beside->presses, 0);
  Screen::setSize(540, 960);
}

TEST_F(PointerRoutingTest, TopmostButtonByCanvasOrderThenHierarchyTakesIt) {
  struct Case {
    const char* name;
    int firstOrder, secondOrder;
    bool nestedInFirst;  // the second button is a later child inside the first canvas
    int expectFirst, expectSecond;
  };
  const Case cases[] = {
      {"equal orders: later canvas on top", 0, 0, false, 0, 1},
      {"higher order on top though earlier", 5, 0, false, 1, 0},
      {"later sibling on top inside a canvas", 0, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().resetWorld();
    int first = 0, second = 0;
    GameObject* a = canvas(c.firstOrder);
    button(a, first);
    // Inside the first canvas `secondOrder` plays no part: the two buttons are siblings and their
    // order in the hierarchy decides.
    button(c.nestedInFirst ? a : canvas(c.secondOrder), second);
    tap(kCentre);
    EXPECT_EQ(first, c.expectFirst);
    EXPECT_EQ(second, c.expectSecond);
  }
}

TEST_F(PointerRoutingTest, PressOnAPictureInsideAButtonBelongsToTheButton) {
  int clicks = 0;
  Button* b = button(canvas(), clicks);
  GameObject* icon = GameObject::create("icon", b->gameObject());
  icon->setRectSize({50, 50});
  // The image is a raycast target lying over the button's middle, so it is what the tap meets
  // first; the press has to pass from it to the button above it in the hierarchy.
  icon->addComponent<Image>();
  auto* buttonPresses = b->gameObject()->addComponent<PressCounter>();
  tap(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(buttonPresses->presses, 1);
}

TEST_F(PointerRoutingTest, AnOverlayTakesEventsWithoutReachingTheScene) {
  int clicks = 0;
  Button* b = button(canvas(), clicks);
  PressCounter* box = worldBox("box", {0, 0, 0});
  Input::queue(Kind::PointerDown, kCentre);
  Input::queue(Kind::PointerUp, kCentre);
  // The flags are set as on a usual frame, but neither the button nor the box under the point is
  // told.
  Input::applyQueuedWithoutRouting();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerUp());

  Input::queue(Kind::PointerDown, kCentre);
  frame();  // the press reaches the button...
  Input::queue(Kind::PointerUp, kCentre);
  Input::applyQueuedWithoutRouting();  // ...but an ad covered it before the release
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(box->presses, 0);
  // No frame has run since the release, so the squash is taken off at once and not by the spring,
  // which needs frames.
  EXPECT_EQ(b->gameObject()->localScale(), Vec3::one());
}

// Buttons -----------------------------------------------------------------------------------

class ButtonTest : public InputFixture {};

TEST_F(ButtonTest, ClicksOnlyWhenAPressOnItIsReleasedOverIt) {
  // The button reaches 50 pixels either side of its centre: 80 is outside, while the 30 used in
  // the first row is still inside.
  const Vec2 outside{kCentre.x + 80, kCentre.y};  // the button is 100 window pixels wide
  enum class During { Nothing, Hide, MakeNotInteractable };
  struct Case {
    const char* name;
    Vec2 down, up;
    bool sameFrame;
    bool interactable;
    During during;
    int clicks;
  };
  const Case cases[] = {
      {"released over it", kCentre, {kCentre.x + 30, kCentre.y}, false, true, During::Nothing, 1},
      {"down and up in one frame", kCentre, kCentre, true, true, During::Nothing, 1},
      {"released outside", kCentre, outside, false, true, During::Nothing, 0},
      {"pressed outside, released over it", outside, kCentre, false, true, During::Nothing, 0},
      {"not interactable", kCentre, kCentre, false, false, During::Nothing, 0},
      {"hidden while held", kCentre, kCentre, false, true, During::Hide, 0},
      {"made not interactable while held", kCentre, kCentre, false, true, During::MakeNotInteractable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().resetWorld();
    Input::clear();
    int clicks = 0;
    Button* b = button(canvas(), clicks);
    b->interactable = c.interactable;
    Input::queue(Kind::PointerDown, c.down);
    // A change made while the button is held needs a frame between press and release, so it does
    // not apply to a row with both in one frame.
    if (!c.sameFrame) {
      frame();
      if (c.during == During::Hide) b->gameObject()->setActive(false);
      if (c.during == During::MakeNotInteractable) b->interactable = false;
    }
    Input::queue(Kind::PointerUp, c.up);
    frame();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(ButtonTest, SquashesWhileHeldSpringsBackAndLeavesAScaleSetMeanwhile) {
  int clicks = 0;
  Button* b = button(canvas(), clicks);
  GameObject* o = b->gameObject();
  // A rest size other than 1 shows that the squash multiplies the object's own scale and that the
  // spring returns to that scale, not to 1.
  o->setLocalScale({2, 2, 1});
  Input::queue(Kind::PointerDown, kCentre);
  frame();
  const Vec3 squashed{2 * Button::kPressedWidth, 2 * Button::kPressedScale, 1};
  EXPECT_EQ(o->localScale(), squashed);
  EXPECT_GT(o->localScale().x, o->localScale().y) << "flatter, not just smaller";
  Input::queue(Kind::PointerUp, kCentre);
  frame();
  EXPECT_GT(o->localScale().y, squashed.y) << "on its way back";
  float highest = 0;
  // Half a second at 60 frames a second, enough for the spring to pass its rest size and settle.
  for (int i = 0; i < 30; ++i) {
    frame();
    highest = std::max(highest, o->localScale().y);
  }
  EXPECT_GT(highest, 2.0f) << "a little past its size, a spring";
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 1})) << "and at rest once the spring is over";

  // Pressed again while it springs: squashed from its rest size.
  Input::queue(Kind::PointerDown, kCentre);
  frame();
  Input::queue(Kind::PointerUp, kCentre);
  // A twentieth of a second, so the next press comes in mid-spring. Were the squash taken from the
  // scale of that moment, repeated presses would drift away from the rest size.
  frames(3);
  Input::queue(Kind::PointerDown, kCentre);
  frame();
  EXPECT_EQ(o->localScale(), squashed);
  Input::queue(Kind::PointerUp, kCentre);
  frames(30);
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 1}));

  Input::queue(Kind::PointerDown, kCentre);
  frame();
  // A scale set by someone else during the hold wins: the release must not bring back the 2 it
  // remembered.
  o->setLocalScale({3, 3, 3});  // e.g. a tween took over
  Input::queue(Kind::PointerUp, kCentre);
  frames(30);
  EXPECT_EQ(o->localScale(), (Vec3{3, 3, 3}));
  // One for each release above: the first, the two around the interrupted spring, and the one
  // after the scale was changed.
  EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonTest, ShowsItsHandlerAndCopiesCarrySettingsNotThePress) {
  int clicks = 0;
  Button* b = button(canvas(), clicks);
  // Replaces the handler that button() set. Adding 10 instead of 1 tells them apart: 11 would mean
  // that both ran.
  b->setHandler("OnSoundClick(true)", [&clicks] { clicks += 10; });
  Input::queue(Kind::PointerDown, kCentre);
  frame();
  // Copied while the original is held, so a copy that took over the press would show it at once.
  GameObject* copy = GameObject::instantiate(b->gameObject(), b->gameObject()->parent());
  Button* copied = copy->getComponent<Button>();
  EXPECT_FALSE(copied->pressed());
  copied->click();
  EXPECT_EQ(clicks, 10);

  nlohmann::json shown;
  Inspector out(shown);
  b->describe(out);
  // The whole object is compared, so a further field, such as the press still held here, would
  // fail the test.
  EXPECT_EQ(shown, (nlohmann::json{{"handler", "OnSoundClick(true)"}, {"interactable", true}}));

  Button* empty = GameObject::create("empty", canvas())->addComponent<Button>();
  empty->click();  // nothing to call: logged, no crash
}

// Animator ----------------------------------------------------------------------------------

class AnimatorTest : public InputFixture {};

TEST_F(AnimatorTest, IntegersByNameDriveTheHookOnEverySetWhilePlaying) {
  auto* animator = GameObject::create("carrier")->addComponent<Animator>();
  std::vector<std::pair<std::string, int>> heard;
  animator->onChanged = [&heard](const std::string& name, int value) { heard.emplace_back(name, value); };

  EXPECT_EQ(animator->getInteger("MoveTo"), 0) << "never set";
  animator->setInteger("MoveTo", 1);
  // The same value again: a hook that fired only on a change would hear one call, not two.
  animator->setInteger("MoveTo", 1);
  // An inactive object's animator keeps the value but stays silent, so "AnimState" is missing from
  // what was heard and yet can be read back.
  animator->gameObject()->setActive(false);
  animator->setInteger("AnimState", 2);
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"MoveTo", 1}, {"MoveTo", 1}}));
  EXPECT_EQ(animator->getInteger("AnimState"), 2) << "kept while not playing";

  nlohmann::json shown;
  Inspector out(shown);
  animator->describe(out);
  EXPECT_EQ(shown, (nlohmann::json{{"AnimState", 2}, {"MoveTo", 1}}));
}

}  // namespace
}  // namespace nv
