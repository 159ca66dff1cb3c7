/*
 * Checks drawing end to end: a scene built from game objects becomes a DrawList, and a renderer
 * turns that list into pixels that the tests read back. The tests stop at the stage that shows the
 * rule they are after: some compare list items, some paint pictures or text straight into
 * surfaces, and some feed SDL events to a window and look at the input state that follows. World,
 * screen size, input, log and font settings are shared by the whole process, so a test that
 * changes one puts it back before the next test runs. Window events take effect only when the
 * input frame is stepped, so the order is always handle, then step, then check. Tests that need
 * real fonts skip themselves when no text or emoji picture can be made.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game_driver.h"
#include "offscreen_window.h"
#include "platform/app/Subsystems.h"
#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/components/Image.h"
#include "platform/components/ParticleEmitter.h"
#include "platform/components/SpriteBatch.h"
#include "platform/components/SpriteRenderer.h"
#include "platform/components/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Highlight.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Painting.h"
#include "platform/render/Pictures.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneFade.h"
#include "platform/render/sdl/SdlRenderer.h"
#include "platform/render/sdl/Sprites.h"
#include "platform/render/sdl/TextCache.h"
#include "platform/window/sdl/SdlWindow.h"

namespace nv {
namespace {

// The particle test steps the engine by this much at a time, so its 90 steps come to 1.5 s of game
// time.
constexpr double kStep = 1.0 / 60;

// A 540x960 window (canvas scale 0.5, no bars) and a camera at z = -10 with a black background.
class RenderFixture : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  // Recording is switched on and then cleared, so the events pending in a test are its own and
  // logLines() counts from zero. The size is set before the camera exists, and the tests' numbers
  // rely on it: 540x960 is half the 1080x1920 design, with the canvas filling the window.
  void SetUp() override {
    Engine::get().resetWorld();
    Log::setQuiet(true);
    PlatformEvents::setRecording(true);
    PlatformEvents::clear();
    Screen::setSize(540, 960);
    GameObject* cam = GameObject::create("Main Camera");
    cam->setPosition({0, 0, -10});
    cam->addComponent<Camera>()->background = Color::black();
  }
  // The world goes first, while the screen still has the size the test left. Size and insets are
  // then put back because they are process-wide, and a leftover inset would move the canvas in
  // later tests.
  void TearDown() override {
    Engine::get().resetWorld();
    Screen::setSize(540, 960);
    Screen::setSafeArea({});
    Log::setQuiet(false);
  }

  // The position is local to the parent, so it is a world position only when no parent is given.
  // The object takes the sprite's name, and creation order matters: it decides the drawing order
  // between sprites that tie on sorting order and depth.
  static SpriteRenderer* worldSprite(const std::string& sprite, Vec3 position, int order = 0,
                                     GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(sprite, parent);
    o->setLocalPosition(position);
    auto* sr = o->addComponent<SpriteRenderer>(sprite);
    sr->sortingOrder = order;
    return sr;
  }
  // Must be the root of whatever image() makes, since the tests treat objects under a canvas as
  // interface objects measured in canvas pixels, with the origin at the centre and y up.
  static GameObject* canvas(int sortOrder = 0) {
    GameObject* o = GameObject::create("Canvas");
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  // Position and size are in canvas pixels, and the object is named after its sprite, which lets a
  // test compare object names and sprite names against the same words. At the fixture's scale of
  // 0.5 the default 200x100 covers 100x50 window pixels.
  static Image* image(GameObject* parent, const std::string& sprite, Vec2 position = {},
                      Vec2 size = {200, 100}) {
    GameObject* o = GameObject::create(sprite, parent);
    o->setLocalPosition({position.x, position.y, 0});
    o->setRectSize(size);
    return o->addComponent<Image>(sprite);
  }
  // Gives the items in drawing order, the bottom one first. A text item is shown by its words,
  // because it is the text and not the sprite that tells it apart.
  static std::vector<std::string> spritesDrawn(const DrawList& list) {
    std::vector<std::string> out;
    for (auto& item : list.items) out.push_back(item.kind == DrawItem::Kind::Text ? item.text : item.sprite);
    return out;
  }
  // Reads the events still pending, without taking them away, so it can be asked twice. It depends
  // on the recording that SetUp() turns on.
  static int logLines(const std::string& containing) {
    int n = 0;
    for (auto& e : PlatformEvents::pending())
      if (e["type"] == "log" && e["text"].get<std::string>().find(containing) != std::string::npos) ++n;
    return n;
  }
};

// Two separate checks, so that a failure tells which axis is off. The default suits window pixels
// computed directly; round trips pass a looser 1e-2, since they multiply and divide by the scale
// and lose some float precision.
void expectNear(Vec2 a, Vec2 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

// Letterbox -----------------------------------------------------------------------------------

TEST(Letterbox, CanvasTakesTheScreensShapeFitsBetweenTheInsetsAndRoundTrips) {
  // Sizes, insets and the expected canvas are all in window pixels. The insets go top first and
  // bottom third, as the tablet row shows: 48 at the top moves the canvas down to y = 48, and 40
  // stays free below it.
  struct Case {
    const char* what;
    int width, height;
    SafeArea insets;
    Rect canvas;
  };
  // The canvas is 9:16 in a wider window and grows with a taller one up to 9:20. For 1000x1000 the
  // width is 1000 * 9 / 16 = 562.5, leaving 218.75 on each side. For 540x1400 the height stops at
  // 540 * 20 / 9 = 1200, leaving 100 above and below. The tablet has 1536 - 48 - 40 = 1448 pixels
  // of height between its insets, hence a width of 814.5 and (2048 - 814.5) / 2 = 616.75 at the
  // left.
  const Case cases[] = {
      {"exact portrait", 540, 960, {}, {0, 0, 540, 960}},
      {"wide: the background left and right", 1080, 960, {}, {270, 0, 540, 960}},
      {"a tall phone: the canvas grows to its shape", 1080, 2340, {}, {0, 0, 1080, 2340}},
      {"9:20, the tallest canvas", 540, 1200, {}, {0, 0, 540, 1200}},
      {"taller still: the background above and below", 540, 1400, {}, {0, 100, 540, 1200}},
      {"square", 1000, 1000, {}, {218.75f, 0, 562.5f, 1000}},
      {"reference size", 1080, 1920, {}, {0, 0, 1080, 1920}},
      {"a landscape tablet: fitted between its insets",
       2048,
       1536,
       {48, 0, 40, 0},
       {616.75f, 48, 814.5f, 1448}},
      {"a tall phone: the insets are its objects' to keep clear of",
       1080,
       2340,
       {141, 0, 102, 0},
       {0, 0, 1080, 2340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::setSize(c.width, c.height);
    Screen::setSafeArea(c.insets);
    Rect r = Screen::canvasRect();
    EXPECT_NEAR(r.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(r.y, c.canvas.y, 1e-3);
    EXPECT_NEAR(r.w, c.canvas.w, 1e-3);
    EXPECT_NEAR(r.h, c.canvas.h, 1e-3);
    // The canvas is 1080 units wide in all these cases, but its height varies with the window, so
    // the corner has to be taken from canvasHeight() and not from the design's 960.
    const float halfHeight = Screen::canvasHeight() / 2;
    expectNear(Screen::canvasToWindow({0, 0}), {r.x + r.w / 2, r.y + r.h / 2});
    expectNear(Screen::canvasToWindow({-540, halfHeight}), {r.x, r.y}, 1e-2f);  // top-left corner, y up
    for (Vec2 p : {Vec2{0, 0}, Vec2{-300, 700}, Vec2{512, -901}})
      expectNear(Screen::windowToCanvas(Screen::canvasToWindow(p)), p, 1e-2f);
  }
  // This test has no fixture to put the screen back, so it does so itself.
  Screen::setSize(540, 960);
  Screen::setSafeArea({});
}

// Anchored objects are shifted when their world position is asked for, and the designed local
// position stays as it was set. That is why the same four objects can be checked under one screen
// shape after another without being built again.
TEST(Letterbox, EdgeObjectsReachTheRealEdgeClearOfTheInsetsAndTheRestStayCentred) {
  Engine::get().resetWorld();
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<Canvas>();
  // The x of 100 is the same for all three, so only the anchor and y tell them apart.
  auto placed = [canvas](Anchor anchor, float y) {
    GameObject* o = GameObject::create("o", canvas);
    o->setLocalPosition({100, y, 0});
    o->setAnchor(anchor);
    return o;
  };
  GameObject* top = placed(Anchor::Top, 860);
  GameObject* bottom = placed(Anchor::Bottom, -860);
  GameObject* middle = placed(Anchor::Centre, 300);
  // The child has no anchor of its own. It sits 50 below its parent, at 860 - 50 = 810, and may
  // move only because the parent does.
  GameObject* child = GameObject::create("child", top);
  child->setLocalPosition({0, -50, 0});
  struct Case {
    const char* what;
    int width, height;
    SafeArea insets;
    float topShift, bottomShift;  // canvas pixels
  };
  // At 1080 wide one canvas pixel is one window pixel, so the shifts can be read off directly.
  // 2340 - 1920 = 420 extra, or 210 at each end. A top inset of 300 takes that to 210 - 300 = -90,
  // and a bottom inset of 102 leaves 210 - 102 = 108 downwards. On the tablet the canvas is
  // already fitted between the insets and keeps the design's height, so nothing moves.
  const Case cases[] = {
      {"the design's shape", 540, 960, {}, 0, 0},
      {"9:19.5: 210 more at each end", 1080, 2340, {}, 210, -210},
      {"a notch deeper than the room gained", 1080, 2340, {300, 0, 102, 0}, -90, -108},
      {"insets past the fitted canvas of a tablet", 2048, 1536, {48, 0, 40, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::setSize(c.width, c.height);
    Screen::setSafeArea(c.insets);
    EXPECT_NEAR(top->position().y, 860 + c.topShift, 1e-3);
    EXPECT_NEAR(child->position().y, 810 + c.topShift, 1e-3) << "children go with their parent";
    EXPECT_NEAR(bottom->position().y, -860 + c.bottomShift, 1e-3);
    EXPECT_NEAR(middle->position().y, 300, 1e-3);
    EXPECT_NEAR(top->localPosition().y, 860, 1e-3) << "the designed place is kept";
    // A move to a world place lands there, whatever the shift.
    top->setPosition({5, 700, 0});
    EXPECT_NEAR(top->position().y, 700, 1e-3);
    EXPECT_NEAR(top->localPosition().y, 700 - c.topShift, 1e-3);
    // Puts the object back at its designed place, as the next case measures its shift from 860
    // again.
    top->setLocalPosition({100, 860, 0});
  }
  Screen::setSize(540, 960);
  Screen::setSafeArea({});
  Engine::get().resetWorld();
}

// In a 1080x960 shot the canvas covers x from 270 to 810. The blue rectangle is 3000 * 0.5 = 1500
// window pixels wide and would reach x = 10 if it were not cut at the canvas edge.
TEST_F(RenderFixture, BeyondTheCanvasTheScenesBackgroundShowsAndOnlyCoversReachThere) {
  Camera::main()->background = Color::rgb(0x00ff00);
  GameObject* ui = canvas();
  Image* wide = image(ui, "", {0, 0}, {3000, 200});  // a plain rectangle, far wider than the canvas
  wide->color = Color::rgb(0x0000ff);
  Picture shot;
  ASSERT_TRUE(renderShot(shot, 1080, 960));
  // The mask drops the top byte, the alpha, so that only red, green and blue are compared.
  EXPECT_EQ(shot.at(10, 100) & 0xffffff, 0x00ff00u) << "the camera's background, never a flat bar";
  EXPECT_EQ(shot.at(10, 480) & 0xffffff, 0x00ff00u) << "what does not cover keeps to the canvas";
  EXPECT_EQ(shot.at(540, 480) & 0xffffff, 0x0000ffu);
  EXPECT_EQ(Screen::width(), 540);  // the shot gives the window its size back

  // At the canvas scale of 0.5 this picture would be 540x960 and leave the sides open. The Cover
  // anchor is what makes it reach x = 10 and x = 1070.
  Image* backdrop = image(ui, "", {0, 0}, {1080, 1920});
  backdrop->color = Color::rgb(0xff0000);
  backdrop->gameObject()->setAnchor(Anchor::Cover);
  ASSERT_TRUE(renderShot(shot, 1080, 960));
  EXPECT_EQ(shot.at(10, 100) & 0xffffff, 0xff0000u) << "a backdrop covers the whole window";
  EXPECT_EQ(shot.at(1070, 900) & 0xffffff, 0xff0000u);
  // The shot has given the window its old size back, and interfaceRectOnScreen() measures against
  // the current screen, so the wide size has to be set here by hand.
  Screen::setSize(1080, 960);
  EXPECT_EQ(interfaceRectOnScreen(backdrop->gameObject()), (Rect{0, 0, 1080, 960})) << "and blocks it all";
}

// Camera ---------------------------------------------------------------------------------------

TEST_F(RenderFixture, CameraScreenAndWorldRoundTripAndScreenCentreAgrees) {
  Camera* cam = Camera::main();
  cam->gameObject()->setPosition({2, -1, -10});
  cam->orthographicSize = 5;
  for (Vec2 size : {Vec2{540, 960}, Vec2{1080, 960}, Vec2{400, 1000}}) {
    Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Rect r = Screen::canvasRect();
    Vec3 centre = cam->worldToScreen({2, -1, 0});
    // The camera looks at the middle of the canvas rectangle. In the 400x1000 window that
    // rectangle is about 888.9 high and starts at about y = 55.6.
    EXPECT_NEAR(centre.x, r.x + r.w / 2, 1e-3);
    EXPECT_NEAR(centre.y, r.y + r.h / 2, 1e-3);
    // orthographicSize above the camera: the top edge of the design's 1920-high canvas, which a
    // taller one shows more above.
    Vec3 top = cam->worldToScreen({2, 4, 0});
    // y = 4 is the camera's -1 plus its size of 5. In the 540x960 window this is 480 - 1920 * 0.5
    // / 2 = 0, the top edge. In the 400x1000 one the scale is 400 / 1080, so the point lies about
    // 355.6 above the centre, inside the taller canvas and not at its edge.
    EXPECT_NEAR(top.y, r.y + r.h / 2 - Canvas::kHeight * Screen::canvasScale() / 2, 1e-3);
    for (Vec3 s : {Vec3{0, 0, 10}, Vec3{123, 456, 10}, Vec3{size.x, size.y, 10}}) {
      Vec3 back = cam->worldToScreen(cam->screenToWorld(s));
      EXPECT_NEAR(back.x, s.x, 1e-2);
      EXPECT_NEAR(back.y, s.y, 1e-2);
    }
    // The sprite is off the camera's axis in x, y and depth, so screenCenter() has to go through
    // the same projection as worldToScreen() to agree.
    GameObject* o = worldSprite("apple", {3.5f, 0.25f, 4})->gameObject();
    Vec3 expected = cam->worldToScreen(o->position());
    expectNear(screenCenter(o), {expected.x, expected.y}, 1e-3f);
  }
}

TEST_F(RenderFixture, CameraLessScenesUseTheDefaultView) {
  // Throws away the camera that SetUp() made, so the object is the only thing left in the world.
  Engine::get().resetWorld();
  GameObject* o = GameObject::create("o");
  o->setPosition({1, 1, 0});
  float pixelsPerUnit = 960 / (2 * Camera::kDefaultSize);
  // The default view is centred on the origin, at (270, 480) in this window. World y points up and
  // window y down, so one unit up is subtracted from 480.
  expectNear(screenCenter(o), {270 + pixelsPerUnit, 480 - pixelsPerUnit});
}

// The child's centre is the parent's place plus its own offset times the parent's scale: 100 + 2 *
// 10 = 120 and 200 + 2 * -20 = 160. A rectangle that ignored the parent's scale would miss in both
// place and size.
TEST_F(RenderFixture, InterfaceRectsAndCentresFollowTheCanvas) {
  Screen::setSize(1080, 960);  // canvas scale 0.5, bars of 270 at the sides
  GameObject* parent = GameObject::create("panel", canvas());
  parent->setLocalPosition({100, 200, 0});
  parent->setLocalScale({2, 2, 1});
  Image* img = image(parent, "rounded", {10, -20}, {100, 50});
  Rect r = interfaceRectOnScreen(img->gameObject());
  Vec2 c = Screen::canvasToWindow({120, 160});  // parent + scaled local offset
  expectNear({r.x + r.w / 2, r.y + r.h / 2}, c);
  expectNear({r.w, r.h}, {100, 50});  // 100x50 canvas px × 2 × 0.5 window px per canvas px
  expectNear(screenCenter(img->gameObject()), c);
}

// Draw order -----------------------------------------------------------------------------------

TEST_F(RenderFixture, WorldByOrderThenFarFirstThenHierarchyThenCanvasesBySortOrder) {
  // The canvas with the higher sort order is made first, and both are made before the world
  // sprites, so an order taken from creation alone would fail.
  GameObject* topCanvas = canvas(2);
  image(topCanvas, "star_gold");
  GameObject* lowCanvas = canvas(1);
  Image* parent = image(lowCanvas, "panel");
  image(parent->gameObject(), "circle");
  image(lowCanvas, "ring");
  worldSprite("apple", {0, 0, 0});
  worldSprite("banana", {0, 0, 5}, 1);
  worldSprite("cherries", {0, 0, 5});
  worldSprite("grapes", {0, 0, 0});
  worldSprite("pear", {0, 0, -3});

  // The camera looks from z = -10, so a larger z is farther away and is drawn earlier. Among the
  // sprites of order 0 that puts cherries (5) first, then apple and grapes (both 0, in creation
  // order), then pear (-3). Banana is as far off as cherries, but its order of 1 puts it after
  // them all. In the canvases a child follows its parent, so circle comes before ring.
  std::vector<std::string> expected{"cherries", "apple",  "grapes", "pear",     "banana",
                                    "panel",    "circle", "ring",   "star_gold"};
  EXPECT_EQ(spritesDrawn(DrawList::build()), expected);

  // The same order turned round, for interface objects only. The canvases' own objects are in it
  // too, each after everything on it, though they draw nothing.
  std::vector<GameObject*> topmost = interfaceObjectsTopmostFirst();
  std::vector<std::string> names;
  for (GameObject* o : topmost) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"star_gold", "Canvas", "ring", "circle", "panel", "Canvas"}));
}

// The press goes where the draw order puts the topmost thing that catches the pointer.
TEST_F(RenderFixture, PointerTargetIsTheTopmostDrawnObjectThatCatchesThePointer) {
  // The change is a plain function pointer, so the lambdas in the table may capture nothing and
  // work only on the image they are given.
  struct Case {
    const char* name;
    void (*change)(Image& above);
    bool aboveGetsIt;
  };
  const Case cases[] = {
      {"as drawn", [](Image&) {}, true},
      {"lets rays through", [](Image& a) { a.raycastTarget = false; }, false},
      {"inactive", [](Image& a) { a.gameObject()->setActive(false); }, false},
      {"image disabled", [](Image& a) { a.setEnabled(false); }, false},
      {"no size",
       [](Image& a) {
         a.gameObject()->setRectSize({0, 0});
       },
       false},
      {"a button with a see-through picture",
       [](Image& a) {
         a.raycastTarget = false;
         a.gameObject()->addComponent<Button>();
       },
       true},
  };
  // Computed once for all cases, which holds because the screen size does not change in the loop.
  const Vec2 centre = Screen::canvasToWindow({0, 0});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh world for each case, since the changes are not undone. The fixture's camera goes
    // too, and the interface is hit without one.
    Engine::get().resetWorld();
    GameObject* c = canvas();
    // The lower image is 400 wide and the upper one 200, both centred. The centre is therefore on
    // both, and x = 300 is beyond the lower one's edge at 200.
    Image* below = image(c, "panel", {0, 0}, {400, 400});
    Image* above = image(c, "circle", {0, 0}, {200, 200});
    k.change(*above);
    // When the upper image does not catch the pointer, the press must fall through to the lower
    // one and not be lost, so the expectation is never null here.
    EXPECT_EQ(Input::pointerTargetAt(centre), k.aboveGetsIt ? above->gameObject() : below->gameObject());
    EXPECT_EQ(Input::pointerTargetAt(Screen::canvasToWindow({300, 0})), nullptr);  // outside both
  }
}

// Each object is hidden for one reason of its own: inactive object, disabled component, zero
// alpha, zero fill, cleared sprite, out of view, disabled canvas. An item in the list therefore
// means that one of these checks no longer works.
TEST_F(RenderFixture, HiddenThingsAreLeftOut) {
  GameObject* c = canvas();
  image(c, "panel")->gameObject()->setActive(false);
  image(c, "circle")->setEnabled(false);
  image(c, "ring")->color.a = 0;
  image(c, "dot")->fillAmount = 0;
  worldSprite("apple", {0, 0, 0})->sprite.clear();
  worldSprite("pear", {100, 0, 0});  // far off screen
  GameObject* hidden = canvas();
  image(hidden, "star_gold");
  hidden->getComponent<Canvas>()->setEnabled(false);
  EXPECT_TRUE(DrawList::build().items.empty());
}

// Equality -------------------------------------------------------------------------------------

TEST_F(RenderFixture, UnchangedSceneGivesAnEqualListAndAnyChangeADifferentOne) {
  // The scene has one world sprite, one image and one text, so that a change to any of the three
  // kinds of item has to show in the comparison.
  SpriteRenderer* sr = worldSprite("apple", {0, 0, 0});
  Image* img = image(canvas(), "panel");
  auto* text = GameObject::create("label", img->gameObject())->addComponent<Text>("Hi");
  DrawList first = DrawList::build();
  EXPECT_EQ(first, DrawList::build());

  // The undo has to restore exactly the value that the first list was built with, as the loop
  // compares with that same list after each case. A case that left something behind would make the
  // later ones fail.
  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  // The resize to 600x960 leaves the canvas scale at 0.5, because the height still sets it. The
  // canvas only moves right by (600 - 540) / 2 = 30 pixels, and that alone must make the lists
  // differ.
  const Change changes[] = {
      {"moved",
       [&] {
         sr->gameObject()->setPosition({0.5f, 0, 0});
       },
       [&] { sr->gameObject()->setPosition({}); }},
      {"faded", [&] { img->color.a = 0.5f; }, [&] { img->color.a = 1; }},
      {"filled", [&] { img->fillAmount = 0.4f; }, [&] { img->fillAmount = 1; }},
      {"new text", [&] { text->text = "Ho"; }, [&] { text->text = "Hi"; }},
      {"recoloured", [&] { text->color = Color::white(); }, [&] { text->color = Color::black(); }},
      {"window resized", [] { Screen::setSize(600, 960); }, [] { Screen::setSize(540, 960); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    EXPECT_NE(DrawList::build(), first);
    c.undo();
    EXPECT_EQ(DrawList::build(), first);
  }
}

// Sprite renderers -----------------------------------------------------------------------------

TEST_F(RenderFixture, ANewSceneShowsAtOnceUnderAFadeThatIsGoneInAQuarterSecond) {
  // The fade has to be installed before the first load, because it needs to see that load to know
  // that nothing came before it.
  SceneFade::install();
  // The background is captured by value, since the builder runs later, when the scene is loaded,
  // and the parameter is gone by then.
  auto scene = [](const char* name, Color background) {
    Scenes::add(name, [background] {
      GameObject* cam = GameObject::create("Main Camera");
      cam->setPosition({0, 0, -10});
      cam->addComponent<Camera>()->background = background;
      GameObject::create("marker")->addComponent<SpriteRenderer>("star");
    });
  };
  scene("FadeA", Color::black());
  scene("FadeB", Color::white());
  scene("OneFrame", Color::black());
  // The alpha is set to 1 before comparing, so a fade item is recognised at whatever strength it
  // has reached.
  auto fadeItems = [] {
    int n = 0;
    for (const DrawItem& item : DrawList::build().items)
      if (item.kind == DrawItem::Kind::Rect && item.color.withAlpha(1) == SceneFade::kColour) ++n;
    return n;
  };

  Engine::get().loadNow("FadeA");
  frames(1);
  EXPECT_EQ(fadeItems(), 0) << "the first scene of a process comes without one";
  // Lets the first scene last well over one frame. A scene of a single frame would hand over
  // without a fade, as the end of this test shows.
  frames(30);
  Scenes::load("FadeB");
  frames(1);  // the load happens at the end of this frame
  ASSERT_EQ(Scenes::activeName(), "FadeB");
  std::vector<float> cover;
  // Runs 17 frames where the fade needs 15, so the list is also seen after the fade has gone and
  // must then hold no fade item at all, not one with zero alpha.
  for (int i = 0; i < 17; ++i) {
    frames(1);
    cover.push_back(SceneFade::coverNow());
    DrawList list = DrawList::build();
    EXPECT_EQ(list.background, Color::white()) << "the new scene is drawn at once, under the fade";
    if (cover.back() > 0) {
      ASSERT_EQ(fadeItems(), 1);
      // The fade must be the last item, as the list is drawn from front to back of the vector and
      // later items cover earlier ones.
      EXPECT_EQ(list.items.back().rect, list.viewport) << "over everything, the whole canvas";
    } else {
      EXPECT_EQ(fadeItems(), 0);
    }
  }
  // 0.25 s at 60 frames per second is 15 frames, and the cover drops by 1/15 in each. After the
  // first frame it is 14/15, after the fourteenth (index 13) 1/15, and after the fifteenth (index
  // 14) zero.
  EXPECT_NEAR(cover.front(), 1 - 1 / 15.0, 1e-3);
  for (size_t i = 1; i < cover.size(); ++i) EXPECT_LE(cover[i], cover[i - 1]);
  EXPECT_GT(cover[13], 0);
  EXPECT_EQ(cover[14], 0) << "gone 0.25 s after the load";

  // A scene that lasted one frame (the boot scene) hands over without one.
  Engine::get().loadNow("OneFrame");
  Scenes::load("FadeA");
  // The first frame ends with the load and the second is the first one of the new scene, where a
  // fade would have been seen.
  frames(2);
  ASSERT_EQ(Scenes::activeName(), "FadeA");
  EXPECT_EQ(SceneFade::coverNow(), 0);
}

TEST_F(RenderFixture, SpriteTurnedAboutYNarrowsAndShowsItsBackPastNinety) {
  struct Case {
    float degrees;
    const char* back;
    const char* shown;
    bool mirrored;
  };
  // The picture changes once the turn goes past 90 degrees either way, which is why -120 behaves
  // like 120. Only the row that still shows its front picture at 180 expects a mirrored one; a
  // separate back picture is drawn the right way round.
  const Case cases[] = {
      {0, "card_front", "card_back", false},
      {60, "card_front", "card_back", false},
      {120, "card_front", "card_front", false},
      {180, "card_front", "card_front", false},
      {180, "", "card_back", true},
      {-120, "card_front", "card_front", false},
  };
  // Measured once, in the first case and before any turn, and then used for all rows, which works
  // because the sprite and the camera are the same each time.
  float fullWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " back=" << c.back);
    Engine::get().resetWorld();
    // The world was just emptied, so each case needs a camera of its own at the usual place.
    GameObject* cam = GameObject::create("cam");
    cam->setPosition({0, 0, -10});
    cam->addComponent<Camera>();
    SpriteRenderer* sr = worldSprite("card_back", {0, 0, 0});
    sr->backSprite = c.back;
    if (fullWidth == 0) fullWidth = DrawList::build().items.at(0).rect.w;
    sr->gameObject()->setLocalRotation({0, c.degrees, 0});
    DrawList list = DrawList::build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.sprite, c.shown);
    EXPECT_EQ(item.flipX, c.mirrored);
    // The width shrinks with the cosine and the sign is dropped, as a width cannot be negative. At
    // 60 and at 120 degrees it is half the full width, and at 180 the full width again.
    EXPECT_NEAR(item.rect.w, fullWidth * std::fabs(std::cos(c.degrees * kPi / 180)), 0.05f);
    // A turn about y must not come out as a turn in the picture's plane.
    EXPECT_NEAR(item.angle, 0, 1e-3);
  }
}

TEST_F(RenderFixture, SpriteFaceChildShowsOnlyWhenTheCardIsTurned) {
  SpriteRenderer* card = worldSprite("card_back", {0, 0, 0});
  card->backSprite = "card_front";
  // The face is a child, so it turns with the card and needs no rotation of its own. Its order of
  // 1 keeps it above the card, with which it shares its place.
  SpriteRenderer* face = worldSprite("", {0, 0, 0}, 1, card->gameObject());
  face->backSprite = "apple";
  EXPECT_EQ(spritesDrawn(DrawList::build()), std::vector<std::string>{"card_back"});
  card->gameObject()->setLocalRotation({0, 180, 0});
  EXPECT_EQ(spritesDrawn(DrawList::build()), (std::vector<std::string>{"card_front", "apple"}));
}

// The size of 2x1 times the scale of -2 and 1 gives a 4x1 sprite. Turned by 90 degrees about (1,
// 1) it is 1 wide and 4 high, so x runs from 0.5 to 1.5 and y from -1 to 3. The minus sign must
// mirror the picture without swapping min and max.
TEST_F(RenderFixture, SpriteScaleRotationAndBounds) {
  SpriteRenderer* sr = worldSprite("tray", {1, 1, 2});
  sr->size = {2, 1};
  sr->gameObject()->setLocalScale({-2, 1, 1});
  sr->gameObject()->setLocalRotation({0, 0, 90});
  Bounds b = sr->bounds();
  EXPECT_NEAR(b.min.x, 0.5f, 1e-4);
  EXPECT_NEAR(b.max.x, 1.5f, 1e-4);
  EXPECT_NEAR(b.min.y, -1, 1e-4);
  EXPECT_NEAR(b.max.y, 3, 1e-4);
  EXPECT_NEAR(b.min.z, 2, 1e-4);
  // The item keeps the size from before the turn, 4x1 in world units, and carries the turn as its
  // angle. The bounds above already include the turn.
  DrawItem item = DrawList::build().items.at(0);
  float ppu = 960 / (2 * Camera::kDefaultSize);
  EXPECT_NEAR(item.rect.w, 4 * ppu, 1e-2);  // width and height before the turn
  EXPECT_NEAR(item.rect.h, 1 * ppu, 1e-2);
  EXPECT_NEAR(std::fabs(item.angle), 90, 1e-2);
  EXPECT_TRUE(item.flipX);  // negative x scale mirrors
}

TEST_F(RenderFixture, PicturesInABatchDrawExactlyAsTheirRenderersDidAndOnlyNearTheView) {
  GameObject* heap = GameObject::create("heap");  // first: drawn under the sprites created later
  auto* batch = heap->addComponent<SpriteBatch>();
  GameObject* holder = GameObject::create("holder");
  holder->setPosition({0.5f, -1, 0});
  holder->setLocalRotation({0, 0, 10});
  // Each row stresses a different part of the transform: a small tilt, an uneven scale with a
  // flip, a negative scale under a turned parent, and a sprite turned over to its back. The batch
  // has to get the same items from all of them.
  struct Case {
    const char* sprite;
    Vec3 position, rotation, scale;
    bool flipX, underHolder, turnedOver;
    long long rank;  // where the renderer came in the drawing order
  };
  const Case cases[] = {
      {"sandwich_piece", {-2, -3, 0}, {0, 0, 3.5f}, {1, 1, 1}, false, false, false, 1},
      {"tray", {1, -2.6f, 0}, {0, 0, -20}, {1.5f, 0.7f, 1}, true, false, false, 2},
      {"apple", {0, 1, 0}, {0, 0, 45}, {-1, 1, 1}, false, true, false, 0},  // the holder comes first
      {"card_back", {2, 2, 0}, {0, 150, 0}, {1, 1, 1}, false, false, true, 3},
  };
  std::vector<SpriteRenderer*> renderers;
  for (const Case& c : cases) {
    SpriteRenderer* sr = worldSprite(c.sprite, c.position, 0, c.underHolder ? holder : nullptr);
    sr->gameObject()->setLocalRotation(c.rotation);
    sr->gameObject()->setLocalScale(c.scale);
    sr->size = {2.6f, 0.62f};
    sr->flipX = c.flipX;
    sr->color = Color(1, 0.8f, 0.6f, 0.9f);
    if (c.turnedOver) sr->backSprite = "card_front";
    renderers.push_back(sr);
  }
  // The reference list, built while the renderers are alive and the batch is still empty.
  DrawList asRenderers = DrawList::build();
  ASSERT_EQ(asRenderers.items.size(), std::size(cases));

  // Added out of order: the rank puts them back in the order they were drawn in.
  for (size_t i : {3u, 0u, 2u, 1u}) batch->add(*renderers[i], cases[i].rank);
  // With the renderers gone, whatever is drawn comes from the batch. The frame in between comes
  // before the list is built, so the comparison also shows that the batch does not need the
  // renderers after add().
  for (SpriteRenderer* sr : renderers) GameObject::destroy(sr->gameObject());
  frames(1);
  EXPECT_EQ(DrawList::build().items, asRenderers.items);

  // A thousand pictures up a tall heap: a frame looks at the few near the view.
  for (int i = 0; i < 1000; ++i) {
    // The heap runs from y = 20 up to 20 + 0.5 * 999 = 519.5, which leaves the range from -10 to
    // 10 asked for below to the first four pictures.
    SpriteRenderer* sr = worldSprite("sandwich_piece", {0, 20.0f + 0.5f * static_cast<float>(i), 0});
    batch->add(*sr, 100 + i);
    GameObject::destroy(sr->gameObject());
  }
  frames(1);
  int visited = 0;
  batch->forEachNear(-10, 10, [&](const SpriteBatch::Picture&) { ++visited; });
  EXPECT_EQ(visited, static_cast<int>(std::size(cases)));
  EXPECT_EQ(DrawList::build().items, asRenderers.items) << "the heap above the view is not drawn";
  // Half way up the heap: y = 270 is picture 500. The pictures are 0.5 apart, so the limits of 30
  // and 60 allow a view about 15 to 30 units high, and 1000 pictures would be far past them.
  GameObject::find("Main Camera")->setPosition({0, 270, -10});
  DrawList up = DrawList::build();
  EXPECT_GT(up.items.size(), 30u);
  EXPECT_LT(up.items.size(), 60u) << "only what the view shows";
}

// Sprite catalogue -----------------------------------------------------------------------------

TEST(SpriteCatalogue, NamesTheGamesNeedAreThereOnceEach) {
  // Putting the names in a set drops repeats, so equal sizes mean that no name is listed twice.
  std::vector<std::string> names = spriteNames();
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  for (const char* name :
       {"apple",        "banana",    "watermelon",   "carrot",      "cheese",       "cookie",
        "burger",       "pizza",     "bear",         "smile",       "star-eyes",    "star",
        "glowstar",     "sparkles",  "point_up",     "thumbs_up",   "clap",         "tick",
        "cross",        "home",      "sound_on",     "sound_off",   "play",         "replay",
        "video",        "coin",      "clock",        "gift",        "share",        "trophy",
        "heart",        "lock",      "panel",        "rounded",     "button_green", "button_yellow",
        "round_red",    "circle",    "ring",         "dot",         "star_solid",   "star_gold",
        "star_slot",    "bar_frame", "bar_fill",     "tray",        "plate",        "box",
        "box_red",      "card_back", "card_front",   "bun_bottom",  "bun_top",      "patty",
        "cheese_slice", "lettuce",   "tomato_slice", "onion_slice", "bacon",        "sandwich_piece",
        "ground"}) {
    EXPECT_TRUE(hasSprite(name)) << name;
    EXPECT_TRUE(unique.count(name)) << name;
  }
  EXPECT_FALSE(hasSprite("no_such_picture"));
  EXPECT_FALSE(hasSprite(""));
}

TEST_F(RenderFixture, SpriteUnknownNameDrawsAMagentaPlaceholderAndLogsOnce) {
  // Compares addresses, not contents: an unknown name must give the one shared placeholder and not
  // a copy of it. The second call is there for the log count, which has to stay at 1.
  EXPECT_EQ(&sdl::spriteArt("no_such_picture"), &sdl::placeholderArt());
  EXPECT_EQ(&sdl::spriteArt("no_such_picture"), &sdl::placeholderArt());
  EXPECT_EQ(logLines("no_such_picture"), 1);
  EXPECT_NE(&sdl::spriteArt("panel"), &sdl::placeholderArt());

  auto renderer = createOffscreenRenderer(100, 100);
  ASSERT_TRUE(renderer);
  // The list is filled by hand, without a scene, so only the renderer's treatment of the name is
  // under test.
  DrawList list;
  list.viewport = {0, 0, 100, 100};
  list.background = Color::black();
  DrawItem item;
  item.sprite = "no_such_picture";
  item.rect = {0, 0, 100, 100};
  list.items.push_back(item);
  renderer->draw(list);
  Picture p;
  ASSERT_TRUE(renderer->readPixels(p));
  std::set<std::uint32_t> colours;
  // Collects the distinct colours without their alpha. Looking for exact colours works because the
  // drawing must leave at least some pixels of each one unblended.
  for (std::uint32_t px : p.pixels) colours.insert(px & 0xffffff);
  EXPECT_TRUE(colours.count(0xff00ffu));  // the magenta checker
  EXPECT_TRUE(colours.count(0xffc0ffu));
  EXPECT_TRUE(colours.count(0x202020u));  // the question mark
}

// Painted pictures are kept between launches: a circle's distance must stay the library's to the
// bit, or a kept picture and a fresh one would differ.
TEST(ShapeDistance, ACirclesDistanceIsTheLibrarysHypotToTheBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // Squaring these values in float would go wrong at both ends: 3e30 squared overflows and 1e-30
    // squared becomes zero, yet the true results fit. With one infinite coordinate hypot gives
    // infinity even when the other is not a number, and the {inf, nan} row checks that.
    float x, y;
  } cases[] = {{0, 0},           {3, 4},
               {0.5f, 7.25f},    {-123.456f, 789.01f},
               {1e-30f, 1e-30f}, {3e30f, 4e30f},
               {1e38f, 1e38f},   {-0.0f, 5},
               {inf, 1},         {1, -inf},
               {nan, 2},         {inf, nan},
               {1e-45f, 0},      {2047.5f, -1023.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // With centre (0, 0) and radius 0 the distance to the circle's edge is the plain distance from
    // the origin, which is just what hypot computes.
    float mine = nv::shape::circle(0, 0, 0)(c.x, c.y);
    float theirs = std::hypot(c.x, c.y);
    // A NaN is not equal to itself, so it needs a check of its own. The other branch uses
    // EXPECT_EQ because EXPECT_FLOAT_EQ would let the last bits differ.
    if (std::isnan(theirs)) {
      EXPECT_TRUE(std::isnan(mine));
    } else {
      EXPECT_EQ(mine, theirs);
    }
  }
}

// Painting decides blocks far from a shape's edge by one sample: each pixel must still come out
// as painting it on its own would make it, to the bit (kept pictures are compared with fresh ones).
TEST(ShapePainting, BlocksGiveEachPixelWhatPaintingItAloneGives) {
  // The shapes are picked to reach awkward places. The first circle, centred at (70, 10) with
  // radius 40, runs off the right and top edges; the outline, ripples and hole have edges in the
  // inside of the canvas; the glow has a ramp 14 pixels wide.
  struct Case {
    const char* name;
    Distance d;
    float softness;
    Color top, bottom;
  } cases[] = {
      {"circle past the corner", shape::circle(70, 10, 40), 1, hex(0xff8800), hex(0xff8800)},
      {"ellipse", shape::ellipse(40, 30, 33, 12), 1, hex(0x3366ff, 0.6f), hex(0x3366ff, 0.6f)},
      {"star", shape::grow(shape::star(38, 28, 30, 13), 2), 1, hex(0xffe766), hex(0xffa800)},
      {"thin outline", shape::outline(shape::roundedRect(3, 4, 70, 44, 14), 3), 1, hex(0x202020, 0.5f),
       hex(0x202020, 0.5f)},
      {"ripples", shape::wavy(shape::circle(39, 27, 22), 2.5f, 9), 1, Color::white(), Color::white()},
      {"hole", shape::subtract(shape::circle(39, 27, 25), shape::circle(45, 27, 9)), 1, hex(0x38b54a),
       hex(0xa6ec5c)},
      {"soft glow", shape::circle(20, 40, 10), 14, hex(0x000000, 0.35f), hex(0x000000, 0.35f)},
  };
  constexpr int kW = 77, kH = 53;  // not whole blocks, so the last ones are cut
  // One pixel after another, each from its own distance.
  auto reference = [](std::vector<float>& px, const Distance& d, float softness, Color top, Color bottom) {
    for (int y = 0; y < kH; ++y) {
      // Samples the gradient at the middle of the row, so t runs from 0.5/53 to 52.5/53. Where top
      // and bottom are the same colour, t has no effect.
      float t = std::clamp((y + 0.5f) / kH, 0.0f, 1.0f);
      Color k{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
              top.a + (bottom.a - top.a) * t};
      for (int x = 0; x < kW; ++x) {
        // The distance is negative inside the shape. With a softness of 1, a pixel centre on the
        // edge gets 0.5, one half a pixel inside gets 1 and one half a pixel outside gets 0. A
        // softness of 14 stretches the same ramp to 7 pixels on each side.
        float cover = std::clamp(0.5f - d(x + 0.5f, y + 0.5f) / softness, 0.0f, 1.0f);
        if (cover <= 0) continue;
        float a = k.a * cover;
        float* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        p[0] = k.r * a + p[0] * (1 - a);
        p[1] = k.g * a + p[1] * (1 - a);
        p[2] = k.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
      }
    }
  };
  const Distance backdrop = shape::roundedRect(0, 0, kW, kH, 0);
  const Color sky = hex(0x8fd3ff, 0.5f);  // something to blend over
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeCanvas canvas(kW, kH);
    canvas.fill(backdrop, sky);
    // The gradient of fill() is given the whole height, 0 to kH, to match the t of the reference.
    // A soft shape takes one colour only, and its row has the same top and bottom.
    if (c.softness > 1) canvas.fillSoft(c.d, c.top, c.softness);
    else canvas.fill(c.d, c.top, c.bottom, 0, kH);
    // Starts fully transparent, like a new canvas, and gets the backdrop and then the shape in the
    // same order, since blending depends on the order.
    std::vector<float> want(static_cast<size_t>(kW) * kH * 4, 0.0f);
    reference(want, backdrop, 1, sky, sky);
    reference(want, c.d, c.softness, c.top, c.bottom);
    const float* got = canvas.premultiplied();
    // Four floats to a pixel, row after row. The message turns the index back: i = 311 is pixel
    // 77, which is x = 0, y = 1, channel 3, the alpha.
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << "pixel " << i / 4 % kW << "," << i / 4 / kW << " channel " << i % 4;
  }
}

// Every painted picture's texture is its canvas in straight alpha, each channel rounded half up.
TEST(ShapePainting, APaintedPicturesBytesAreItsCanvasRounded) {
  // Adding 0.5 before the cast cuts off the fraction rounds half up: 0.5 * 255 + 0.5 = 128.
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  for (const std::string& name : Pictures::names()) {
    SCOPED_TRACE(name);
    // Painted afresh here, while the surface comes from the sprite art, so the two sides of the
    // comparison take different ways to the same bytes.
    ShapeCanvas canvas = Pictures::find(name)->paint();
    SDL_Surface* s = sdl::spriteArt(name).level(0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, canvas.width());
    ASSERT_EQ(s->h, canvas.height());
    for (int y = 0; y < s->h; ++y) {
      // Rows are stepped by the pitch, in bytes, because SDL may pad a row beyond its width times
      // four.
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        Color c = canvas.pixel(x, y);
        // Packed as alpha, red, green, blue from the top byte down. A fully transparent pixel must
        // be all zero, so no colour may remain under a zero alpha.
        std::uint32_t want =
            c.a <= 0 ? 0 : (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
        ASSERT_EQ(row[x], want) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST(SpriteCatalogue, ShapesAndEmojiHaveArtAndSmallerLevels) {
  // The emoji comes last, so where its font is missing the painted shapes have been checked before
  // the skip ends the test.
  for (const char* name : {"panel", "button_blue", "star_gold", "bun_top", "apple"}) {
    SCOPED_TRACE(name);
    const sdl::SpriteArt& art = sdl::spriteArt(name);
    if (&art == &sdl::placeholderArt()) GTEST_SKIP() << "emoji font not installed";
    ASSERT_GE(art.levelCount(), 2);
    ASSERT_NE(art.level(1), nullptr);
    EXPECT_EQ(art.level(1)->w, art.level(0)->w / 2);
    // Asking one past the last level must give null and not read outside the levels.
    EXPECT_EQ(art.level(art.levelCount()), nullptr);
  }
  EXPECT_TRUE(sdl::spriteArt("panel").sliced());
  EXPECT_FALSE(sdl::spriteArt("star_gold").sliced());
  const sdl::SpriteArt& apple = sdl::spriteArt("apple");
  EXPECT_EQ(apple.width(), apple.height());  // emoji are centred in squares
}

// Every painted picture, the engine's and each game's, is drawn from its own painter.
TEST(SpriteCatalogue, EveryPaintedPictureIsDrawnNotThePlaceholder) {
  std::vector<std::string> names = Pictures::names();
  std::vector<std::string> all = spriteNames();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(hasSprite(name));
    // Counted and not just looked up, so a picture listed both as painted and from another source
    // is noticed.
    EXPECT_EQ(std::count(all.begin(), all.end(), name), 1);
    EXPECT_NE(&sdl::spriteArt(name), &sdl::placeholderArt());
  }
}

TEST_F(RenderFixture, APictureAddedByNameIsKnownDrawnAndPaintedAgainWhenReplaced) {
  // Returns a painter that holds its colour by value, as the painter is kept by name and runs
  // after this call has returned.
  auto square = [](int rgb) {
    return [rgb] {
      ShapeCanvas c(32, 32);
      c.fill(shape::roundedRect(0, 0, 32, 32, 0), Color::rgb(rgb));
      return c;
    };
  };
  // Draws the picture by name with a new renderer each time, so no texture from an earlier call
  // can stand in for the replaced painting. It uses EXPECT and a plain return because ASSERT can
  // leave only functions that return nothing.
  auto drawnCentre = [] {
    auto renderer = createOffscreenRenderer(40, 40);
    EXPECT_TRUE(renderer);
    if (!renderer) return 0u;
    DrawList list;
    list.viewport = {0, 0, 40, 40};
    list.background = Color::black();
    DrawItem item;
    item.sprite = "test_added_square";
    item.rect = {0, 0, 40, 40};
    list.items.push_back(item);
    renderer->draw(list);
    Picture p;
    EXPECT_TRUE(renderer->readPixels(p));
    return p.pixels.empty() ? 0u : p.at(20, 20) & 0xffffffu;
  };
  EXPECT_FALSE(hasSprite("test_added_square"));
  // The four border widths are what makes the art sliced. The second add() below gives none, and
  // the art must then stop being sliced.
  Pictures::add("test_added_square", square(0x12c034), {4, 4, 4, 4});
  EXPECT_TRUE(hasSprite("test_added_square"));
  std::vector<std::string> names = spriteNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "test_added_square"), 1);
  const sdl::SpriteArt& art = sdl::spriteArt("test_added_square");
  ASSERT_NE(&art, &sdl::placeholderArt());
  EXPECT_TRUE(art.sliced());
  EXPECT_EQ(drawnCentre(), 0x12c034u);
  EXPECT_EQ(logLines("test_added_square"), 0) << "a known picture is not reported as unknown";

  // The art is looked up again after this and the earlier reference is not used, since the
  // replacement may have changed what the name stands for.
  Pictures::add("test_added_square", square(0x2040e0));
  EXPECT_EQ(drawnCentre(), 0x2040e0u) << "the new painter replaces the kept painting";
  EXPECT_FALSE(sdl::spriteArt("test_added_square").sliced());
}

// Text -----------------------------------------------------------------------------------------

class TextCacheTest : public ::testing::Test {
 protected:
  // A software renderer that draws into a plain surface in memory, so text textures can be made
  // without a window or a video driver.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(renderer_);
  }
  // The renderer goes before the surface, because it draws into that surface and must not outlive
  // it.
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  static DrawItem textItem(const std::string& text, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text;
    item.textSize = 24;
    item.color = color;
    return item;
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Alpha is left out of the key, so a text that fades uses one picture for its whole fade. The
// three get() calls therefore make two pictures, one red and one blue.
TEST_F(TextCacheTest, KeysSeparateColourSizeAndWeightButNotAlpha) {
  DrawItem red = textItem("Yum", Color::rgb(0xff0000));
  DrawItem fadedRed = textItem("Yum", Color::rgb(0xff0000, 0.3f));
  DrawItem blue = textItem("Yum", Color::rgb(0x0000ff));
  DrawItem bigger = red;
  bigger.textSize = 30;
  DrawItem bold = red;
  bold.bold = true;
  EXPECT_EQ(sdl::TextKey::of(red), sdl::TextKey::of(fadedRed));
  for (const DrawItem* other : {&blue, &bigger, &bold})
    EXPECT_NE(sdl::TextKey::of(red), sdl::TextKey::of(*other));

  sdl::TextCache cache(renderer_);
  cache.get(sdl::TextKey::of(red));
  cache.get(sdl::TextKey::of(fadedRed));
  cache.get(sdl::TextKey::of(blue));
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.renders(), 2u);
}

TEST_F(TextCacheTest, DropsTheLeastRecentlyUsedPastItsCapacity) {
  sdl::TextCache cache(renderer_, 2);
  auto key = [](const char* s) { return sdl::TextKey::of(textItem(s, Color::black())); };
  cache.get(key("one"));
  cache.get(key("two"));
  cache.get(key("one"));    // "two" is now the oldest
  cache.get(key("three"));  // pushes "two" out
  EXPECT_EQ(cache.size(), 2u);
  // Counting renders shows which text was dropped: a kept one costs nothing and a dropped one
  // costs exactly one more. The order matters, because getting "two" first would push out another
  // entry.
  size_t before = cache.renders();
  cache.get(key("one"));
  EXPECT_EQ(cache.renders(), before);
  cache.get(key("two"));
  EXPECT_EQ(cache.renders(), before + 1);

  sdl::TextCache tight(renderer_, 100, 1);  // a byte budget below one picture keeps only the newest
  tight.get(key("one"));
  tight.get(key("two"));
  EXPECT_EQ(tight.size(), 1u);
}

TEST_F(TextCacheTest, MissingFontLogsOnceAndDrawsNothing) {
  // The font files are shared by the whole process, so they are kept here and put back at the end.
  // The emoji font stays as it was; only the two text fonts are made to fail.
  FontFiles saved = fontFiles();
  setFontFiles({"/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf", saved.emoji});
  // This fixture does not set up the log as RenderFixture does, so the test turns recording on
  // itself and clears what earlier tests left pending.
  Log::setQuiet(true);
  PlatformEvents::setRecording(true);
  PlatformEvents::clear();
  EXPECT_EQ(sdl::renderText(sdl::TextKey::of(textItem("Hello", Color::black()))), nullptr);
  // A different text, so a second log line would show that the failure is remembered for each text
  // and not for the font.
  EXPECT_EQ(sdl::renderText(sdl::TextKey::of(textItem("Again", Color::black()))), nullptr);
  int lines = 0;
  for (auto& e : PlatformEvents::pending())
    if (e["type"] == "log" && e["text"].get<std::string>().find("Regular.ttf") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  sdl::TextCache cache(renderer_);
  EXPECT_EQ(cache.get(sdl::TextKey::of(textItem("Hello", Color::black()))).texture, nullptr);
  setFontFiles(saved);
  Log::setQuiet(false);
}

TEST_F(TextCacheTest, TextWithEmojiIsOnePictureWithBoth) {
  DrawItem plain = textItem("Yum", Color::black());
  DrawItem withEmoji = textItem("Yum \xF0\x9F\x8D\x93", Color::black());  // strawberry
  SDL_Surface* a = sdl::renderText(sdl::TextKey::of(plain));
  SDL_Surface* b = sdl::renderText(sdl::TextKey::of(withEmoji));
  if (!a || !b) GTEST_SKIP() << "fonts not installed";
  // At size 24 an emoji is wider than 20 pixels, while an emoji that was left out would add little
  // more than the space.
  EXPECT_GT(b->w, a->w + 20);
  // The emoji keeps its colours: somewhere on the right a red pixel.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
  bool red = false;
  for (int y = 0; y < argb->h; ++y)
    for (int x = a->w; x < argb->w; ++x) {
      Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
      if ((p >> 24) > 200 && ((p >> 16) & 0xff) > 180 && ((p >> 8) & 0xff) < 90) red = true;
    }
  EXPECT_TRUE(red);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(TextCacheTest, FittingTextShrinksIntoItsBoxAndTextThatFitsKeepsItsSize) {
  // Where height is not bound, only the width is checked: a single line may stand a little out of
  // its box and keep its size.
  struct Case {
    const char* text;
    int size;
    Rect box;
    bool shrinks;
    bool heightBound;  // wrapped lines must fit the box's height too
    int outline = 0;   // the rim may stand out of the box by its width on each side
    bool bold = false;
  } cases[] = {
      {"Burger Maker", 54, {0, 0, 400, 90}, false, true},
      {"Burger Maker", 54, {0, 0, 90, 40}, true, false},  // a tile label in a tiny window
      {"Watch a video for 5 more moves", 64, {0, 0, 300, 90}, true, true},
      {"Leave the game?", 90, {0, 0, 120, 400}, true, true},
      {"Mini Games", 55, {0, 0, 400, 50}, false, false},        // one line a little taller than its box stays
      {"Nomvia", 95, {0, 0, 500, 120}, false, false, 5, true},  // the menu title, outlined
      {"Watch a video for 5 more moves", 64, {0, 0, 300, 90}, true, true, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DrawItem item = textItem(c.text, Color::black());
    item.textSize = c.size;
    item.rect = c.box;
    item.wrapWidth = static_cast<int>(c.box.w);
    item.outline = c.outline;
    item.outlineColor = Color::white();
    item.bold = c.bold;
    // Drawn once without fitting and once with it from the same item, so any difference in size
    // comes from the fitting alone.
    SDL_Surface* loose = sdl::renderText(sdl::TextKey::of(item));
    item.fit = true;
    SDL_Surface* fitted = sdl::renderText(sdl::TextKey::of(item));
    if (!loose || !fitted) GTEST_SKIP() << "fonts not installed";
    // The rim is added on both sides of the glyphs. The title may be up to 500 + 2 * 5 = 510 wide,
    // and the last row 300 + 2 * 4 = 308 wide and 90 + 8 = 98 high.
    EXPECT_LE(fitted->w, c.box.w + 2 * c.outline);
    if (c.heightBound) {
      EXPECT_LE(fitted->h, c.box.h + 2 * c.outline);
    }
    bool same = fitted->w == loose->w && fitted->h == loose->h;
    EXPECT_EQ(same, !c.shrinks);
    SDL_FreeSurface(loose);
    SDL_FreeSurface(fitted);
  }
}

// Outlines and fills use fonts whose sizes, outlines and alignments change from text to text: a
// text's picture must not depend on which texts were drawn before it.
TEST_F(TextCacheTest, ATextsPictureDoesNotDependOnTheTextsDrawnBeforeIt) {
  struct Case {
    const char* text;
    int size;
    int outline;
    bool bold;
    TextAlign align;
    int wrap;
    bool fit;
  } cases[] = {
      {"Nomvia", 95, 5, true, TextAlign::Center, 0, false},
      {"Nomvia", 95, 0, true, TextAlign::Center, 0, false},
      {"Nomvia", 95, 2, true, TextAlign::Center, 0, false},
      {"Yummy mini games and more words", 40, 3, false, TextAlign::Left, 200, false},
      {"Yummy mini games and more words", 40, 0, false, TextAlign::Right, 200, false},
      {"Watch a video for 5 more moves", 64, 4, true, TextAlign::Center, 300, true},
      {"Leave the game?", 30, 0, false, TextAlign::Center, 0, false},
  };
  // Gives the picture as one string: its size, then its pixels row by row without the padding. The
  // size is part of it because two pictures of different shape can hold the same number of bytes.
  // An empty string means that nothing was drawn.
  auto render = [](const Case& c) {
    DrawItem item = textItem(c.text, Color::black());
    item.textSize = c.size;
    item.outline = c.outline;
    item.outlineColor = Color::white();
    item.bold = c.bold;
    item.align = c.align;
    item.wrapWidth = c.wrap;
    item.rect = {0, 0, static_cast<float>(c.wrap), 90};
    item.fit = c.fit;
    SDL_Surface* s = sdl::renderText(sdl::TextKey::of(item));
    std::string bytes;
    if (s) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      bytes = std::to_string(argb->w) + "x" + std::to_string(argb->h) + ":";
      for (int y = 0; y < argb->h; ++y)
        bytes.append(static_cast<const char*>(argb->pixels) + y * argb->pitch, 4 * argb->w);
      SDL_FreeSurface(argb);
      SDL_FreeSurface(s);
    }
    return bytes;
  };
  const int n = static_cast<int>(std::size(cases));
  std::vector<std::string> forward(n), backward(n);
  // Two passes in opposite order give the texts different predecessors. The plain title follows
  // the outline of 5 in the first pass and the outline of 2 in the second, so an outline left set
  // on the font would show.
  for (int i = 0; i < n; ++i) forward[i] = render(cases[i]);
  for (int i = n - 1; i >= 0; --i) backward[i] = render(cases[i]);
  if (forward[0].empty()) GTEST_SKIP() << "fonts not installed";
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(std::string(cases[i].text) + " outline " + std::to_string(cases[i].outline));
    EXPECT_FALSE(forward[i].empty());
    // Compared inside EXPECT_TRUE so that a failure does not print the raw pixels of both
    // pictures.
    EXPECT_TRUE(forward[i] == backward[i]);
  }
  // An outline makes a bigger picture than the fill alone: the plain one was not drawn outlined.
  EXPECT_NE(forward[0].substr(0, forward[0].find(':')), forward[1].substr(0, forward[1].find(':')));
}

// Fill -----------------------------------------------------------------------------------------

TEST(RenderFill, ShowsOnlyTheFilledPart) {
  // Samples are fractions of the rectangle with y going down, so 0.95 is near the bottom. They
  // keep clear of the fill's edge, where blending could give a colour that is neither filled nor
  // empty.
  struct Case {
    const char* what;
    DrawItem::Kind kind;
    const char* sprite;
    FillMethod method;
    float fill;
    std::vector<std::pair<Vec2, bool>> samples;  // point in 0..1 of the rectangle, filled?
  };
  // At 0.3 of 200 pixels the horizontal fill ends at x = 60, between the samples at 50 and 70. The
  // vertical one grows from the bottom up to y = 140, between 150 and 130. A radial fill of 0.25
  // covers the top right quarter only.
  const Case cases[] = {
      {"horizontal from the left",
       DrawItem::Kind::Rect,
       "",
       FillMethod::Horizontal,
       0.3f,
       {{{0.05f, 0.5f}, true}, {{0.25f, 0.5f}, true}, {{0.35f, 0.5f}, false}, {{0.9f, 0.5f}, false}}},
      {"vertical from the bottom",
       DrawItem::Kind::Rect,
       "",
       FillMethod::Vertical,
       0.3f,
       {{{0.5f, 0.95f}, true}, {{0.5f, 0.75f}, true}, {{0.5f, 0.65f}, false}, {{0.5f, 0.1f}, false}}},
      {"radial clockwise from the top",
       DrawItem::Kind::Rect,
       "",
       FillMethod::Radial,
       0.25f,
       {{{0.7f, 0.2f}, true}, {{0.8f, 0.45f}, true}, {{0.7f, 0.8f}, false}, {{0.3f, 0.2f}, false}}},
      {"sliced sprite, horizontal",
       DrawItem::Kind::Sprite,
       "rounded",
       FillMethod::Horizontal,
       0.5f,
       {{{0.3f, 0.5f}, true}, {{0.45f, 0.5f}, true}, {{0.55f, 0.5f}, false}, {{0.8f, 0.5f}, false}}},
      {"full", DrawItem::Kind::Rect, "", FillMethod::Horizontal, 1.0f, {{{0.99f, 0.5f}, true}}},
  };
  // One renderer serves all cases, as each list has a background that paints over the case before.
  auto renderer = createOffscreenRenderer(200, 200);
  ASSERT_TRUE(renderer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    list.viewport = {0, 0, 200, 200};
    list.background = Color::black();
    DrawItem item;
    item.kind = c.kind;
    item.sprite = c.sprite;
    item.rect = {0, 0, 200, 200};
    item.fill = c.fill;
    item.fillMethod = c.method;
    item.sliceScale = 1;
    list.items.push_back(item);
    renderer->draw(list);
    Picture p;
    ASSERT_TRUE(renderer->readPixels(p));
    for (auto& [at, filled] : c.samples) {
      // All the fractions are below 1, so the largest, 0.99, lands on pixel 198 and stays inside
      // the picture.
      std::uint32_t px = p.at(static_cast<int>(at.x * 200), static_cast<int>(at.y * 200)) & 0xffffff;
      EXPECT_EQ(px == 0xffffffu, filled) << at.x << "," << at.y << " is " << std::hex << px;
    }
  }
}

// Shots ----------------------------------------------------------------------------------------

TEST_F(RenderFixture, SaveShotWritesAPngWithoutAnyDisplay) {
  // Takes away everything that could lead SDL to a real screen, so the shot has to succeed with
  // drawing in memory alone.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  Camera::main()->background = Color::rgb(0x3366cc);
  worldSprite("rounded", {0, 0, 0})->color = Color::rgb(0xff0000);
  Text* t = GameObject::create("label", canvas())->addComponent<Text>("Nomvia", 120, Color::white());
  t->gameObject()->setRectSize({800, 200});

  std::string path = ::testing::TempDir() + "render_test_shot.png";
  // Removes a file left by an earlier run, which could otherwise be loaded in place of a shot that
  // was never written.
  std::remove(path.c_str());
  ASSERT_TRUE(saveShot(path, 300, 400));
  Picture p;
  ASSERT_TRUE(loadPng(path, p));
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 400);
  // Sorts pixels by exact colour. What is neither the sprite, the background nor the bars is the
  // text and the smoothed edges. At 300x400 the canvas scale is 400 / 1920, so the text of size
  // 120 is about 25 pixels high, enough for well over 50 such pixels.
  int red = 0, other = 0;
  for (std::uint32_t px : p.pixels) {
    std::uint32_t rgb = px & 0xffffff;
    if (rgb == 0xff0000) ++red;
    else if (rgb != 0x3366cc && rgb != static_cast<std::uint32_t>(sdl::SdlRenderer::kBarColor)) ++other;
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(other, 50);  // the text
  std::remove(path.c_str());
}

// Particles ------------------------------------------------------------------------------------

TEST_F(RenderFixture, ParticlesFlyFallFadeAndRepeatWithTheSameSeed) {
  // The same seed for each emitter, so two emitters made in the same place must throw the same
  // particles.
  auto make = [](GameObject* parent) {
    GameObject* o = GameObject::create("fx", parent);
    auto* pe = o->addComponent<ParticleEmitter>();
    pe->seed = 42;
    return pe;
  };
  ParticleEmitter* a = make(nullptr);
  ParticleEmitter* b = make(nullptr);
  a->emit(12);
  b->emit(12);
  EXPECT_EQ(a->aliveCount(), 12);
  // The two are compared after a step, so the movement has to repeat as well as the starting
  // values.
  Engine::get().frame(kStep);
  ASSERT_EQ(a->particles().size(), b->particles().size());
  for (size_t i = 0; i < a->particles().size(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
  EXPECT_EQ(DrawList::build().items.size(), 24u);

  float vy = a->particles()[0].velocity.y;
  Engine::get().frame(kStep);
  EXPECT_LT(a->particles()[0].velocity.y, vy);  // gravity

  for (int i = 0; i < 90; ++i) Engine::get().frame(kStep);  // 1.5 s: past every lifetime
  EXPECT_EQ(a->aliveCount(), 0);
  // The total emitted stays at 12 when the particles have died; only the count of the living goes
  // back to zero.
  EXPECT_EQ(a->emittedCount(), 12);
  EXPECT_TRUE(DrawList::build().items.empty());

  // Under a canvas they live in canvas pixels and draw with the interface.
  ParticleEmitter* ui = make(canvas());
  worldSprite("apple", {0, 0, 0});
  ui->emit(3);
  DrawList list = DrawList::build();
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[0].sprite, "apple");
  EXPECT_GT(ui->particles()[0].size, 10);

  nlohmann::json out;
  // The inspector writes into the JSON value it is given, so that value has to outlive it.
  Inspector in(out);
  ui->describe(in);
  EXPECT_EQ(out["alive"], 3);
  EXPECT_EQ(out["emitted"], 3);
}

// Components show their state ----------------------------------------------------------------

TEST(RenderComponents, DescribeTheirState) {
  Image img("panel", Color::white().withAlpha(0.5f));
  img.fillAmount = 0.25f;
  Text text("Score: 5");
  SpriteRenderer sr("apple");
  sr.color.a = 0;
  nlohmann::json i, t, s;
  Inspector ii(i), ti(t), si(s);
  img.describe(ii);
  text.describe(ti);
  sr.describe(si);
  EXPECT_EQ(i["sprite"], "panel");
  EXPECT_FLOAT_EQ(i["alpha"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(i["fill"].get<float>(), 0.25f);
  EXPECT_EQ(t["text"], "Score: 5");
  EXPECT_EQ(s["sprite"], "apple");
  EXPECT_FLOAT_EQ(s["alpha"].get<float>(), 0);
}

// Both names must be reported in all three combinations, also when one of them is empty, so a
// reader can tell a card from a sprite with a single picture.
TEST(RenderComponents, SpriteRendererShowsBothOfItsPictures) {
  struct Case {
    const char* name;
    const char* sprite;
    const char* backSprite;
  };
  const Case cases[] = {
      {"one picture", "apple", ""},
      {"card", "card_back", "card_front"},
      {"food on a card's face", "", "apple"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer sr(c.sprite);
    sr.backSprite = c.backSprite;
    nlohmann::json out;
    Inspector in(out);
    sr.describe(in);
    EXPECT_EQ(out["sprite"], c.sprite);
    EXPECT_EQ(out["backSprite"], c.backSprite);
  }
}

// Window events ---------------------------------------------------------------------------------

class PauseWatcher : public ComponentOf<PauseWatcher> {
 public:
  static constexpr const char* kType = "PauseWatcher";
  std::vector<bool> calls;
  void onApplicationPause(bool paused) override { calls.push_back(paused); }
};

// These tests call handle() directly on a window that is never opened, so they need no video
// driver. Input is process-wide, so it is cleared on both sides of a test to stop a held button or
// finger from reaching the next one.
class RenderWindowEvents : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Input::clear();
  }
  void TearDown() override {
    Input::clear();
    RenderFixture::TearDown();
  }
  static SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The number goes into the button field. SDL's own field called which, the mouse's id, stays
  // zero, so these events count as coming from a real mouse and not from a touch.
  static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  sdl::SdlWindow window;
};

// Positions are fractions times the window size: 0.5 * 540 = 270 and 0.25 * 960 = 240. If the
// second finger or the mouse copy were taken, the pointer would be elsewhere.
TEST_F(RenderWindowEvents, FirstFingerIsThePointerInWindowPixels) {
  window.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  window.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
  SDL_Event fromTouch = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 900);
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  window.handle(fromTouch);  // SDL's copy of the touch as a mouse press
  detail::inputFrameStep();
  EXPECT_TRUE(Input::pointerDown());
  expectNear(Input::pointerPosition(), {270, 240});

  // The second finger is lifted first and must not end the press, which belongs to finger 7.
  window.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  window.handle(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  detail::inputFrameStep();
  EXPECT_TRUE(Input::pointerHeld());
  expectNear(Input::pointerPosition(), {135, 480});
  window.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  detail::inputFrameStep();
  EXPECT_TRUE(Input::pointerUp());
}

TEST_F(RenderWindowEvents, AnyMouseButtonPressesUntilTheLastOneIsLetGo) {
  for (Uint8 which : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1}) {
    SCOPED_TRACE(static_cast<int>(which));
    window.handle(button(SDL_MOUSEBUTTONDOWN, which, 500, 900));
    detail::inputFrameStep();
    EXPECT_TRUE(Input::pointerDown());
    expectNear(Input::pointerPosition(), {500, 900});
    window.handle(button(SDL_MOUSEBUTTONUP, which, 500, 900));
    detail::inputFrameStep();
    EXPECT_TRUE(Input::pointerUp());
    // One more step ends the frame in which the pointer went up, so the next button starts from
    // rest.
    detail::inputFrameStep();
  }
  // Two buttons make one press: a second one down is no new press, the first one up no release.
  window.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 900));
  detail::inputFrameStep();
  window.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 900));
  // Both events fall in one input frame. A button is down throughout, so neither a press nor a
  // release may be seen.
  window.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 500, 900));
  detail::inputFrameStep();
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_TRUE(Input::pointerHeld());
  window.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 500, 900));  // never pressed
  detail::inputFrameStep();
  EXPECT_TRUE(Input::pointerHeld());
  window.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 900));
  detail::inputFrameStep();
  EXPECT_TRUE(Input::pointerUp());
}

TEST_F(RenderWindowEvents, EscapeAndAndroidBackAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    window.handle(e);
    detail::inputFrameStep();
    EXPECT_TRUE(Input::backKeyDown()) << key;
    // The key counts as pressed for one frame only. Without this step the second key could pass on
    // what the first one left.
    detail::inputFrameStep();
  }
}

// The window's keys reach the highlight: Tab and Shift+Tab move it, Return presses the
// highlighted button as a tap would, and a held key's repeats do nothing.
TEST_F(RenderWindowEvents, TabMovesTheHighlightAndReturnPressesTheButtonUnderIt) {
  GameObject* ui = canvas();
  std::vector<std::string> clicked;
  // The names serve as sprite, object and handler name at once. The pictures are 400 canvas pixels
  // apart and 200 wide, so they do not touch and "left" comes first in reading order.
  for (const char* name : {"left", "right"}) {
    Image* picture = image(ui, name, {std::string(name) == "left" ? -200.0f : 200.0f, 0});
    picture->raycastTarget = true;
    picture->gameObject()->addComponent<Button>()->setHandler(name,
                                                              [&clicked, name] { clicked.push_back(name); });
  }
  // Two input steps for each key: the first presses the highlighted button and the second lets it
  // go, as the click comes only with the release.
  auto key = [this](SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    window.handle(e);
    detail::inputFrameStep();
    detail::inputFrameStep();  // the tap's release
  };
  key(SDLK_TAB);
  ASSERT_NE(Highlight::current(), nullptr);
  EXPECT_EQ(Highlight::current()->name(), "left") << "reading order";
  key(SDLK_TAB);
  EXPECT_EQ(Highlight::current()->name(), "right");
  key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Highlight::current()->name(), "left");
  // Return clicks "left", the right arrow moves on, Space clicks "right", its repeat does nothing,
  // and Enter on the keypad clicks "right" again: three clicks in all.
  key(SDLK_RETURN);
  key(SDLK_RIGHT);
  key(SDLK_SPACE);
  key(SDLK_SPACE, 0, 1);
  key(SDLK_KP_ENTER);
  EXPECT_EQ(clicked, (std::vector<std::string>{"left", "right", "right"}));
  EXPECT_FALSE(Input::backKeyDown());
  // The highlight is shared state and points at a button of this world, so it is dropped before
  // TearDown() empties the world.
  Highlight::clear();
}

// Lost focus and minimising are two reasons for one pause. The window runs again only when both
// have gone, and components hear of the change from running to paused and back, not of each event.
TEST_F(RenderWindowEvents, MinimisedOrUnfocusedPausesOnceAndRestoringResumes) {
  auto* watcher = GameObject::create("watcher")->addComponent<PauseWatcher>();
  window.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(window.isPaused());
  window.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(window.isPaused());  // still without focus
  window.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(window.isPaused());
  EXPECT_EQ(watcher->calls, (std::vector<bool>{true, false}));
  window.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(window.quitRequested());
}

// A window SDL draws nowhere: the driver is asked for by name, as tests do.
class RenderOffscreenWindow : public nv::testing::WithOffscreenSoftwareWindow<RenderFixture> {
 protected:
  // Asks SDL's renderer for the size it really draws at, the figure that the game's own Screen has
  // to agree with.
  Vec2 outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  static Vec2 screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
};

TEST_F(RenderOffscreenWindow, OpeningLeavesTheComposeTableVariableAsTheUserHadIt) {
  // SDL's video starts without the table of compose sequences; the programs the game starts
  // must still see the user's own setting.
  for (const char* users : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
    SCOPED_TRACE(users ? users : "unset");
    if (users) setenv("XCOMPOSEFILE", users, 1);
    else unsetenv("XCOMPOSEFILE");
    // The variable is read after open() returns, while the window is still open, as that is when
    // the game could start other programs.
    ASSERT_TRUE(window.open("Nomvia", 540, 960, false)) << SDL_GetError();
    const char* after = std::getenv("XCOMPOSEFILE");
    if (users) {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, users);
    } else {
      EXPECT_EQ(after, nullptr);
    }
    window.close();
  }
  // The loop ends with the variable set, so it is removed for the tests that follow.
  unsetenv("XCOMPOSEFILE");
}

TEST_F(RenderOffscreenWindow, ThePictureFollowsTheRealOutputSizeWhateverTheSizeEventsSaid) {
  ASSERT_TRUE(window.open("Nomvia", 540, 960, false)) << SDL_GetError();
  window.pollEvents();
  expectNear(screenSize(), {540, 960});

  // A full screen the window manager refused: the size event told of a size the window never got.
  Screen::setSize(1920, 1080);
  window.pollEvents();
  expectNear(screenSize(), outputSize());
  EXPECT_EQ(Screen::canvasRect(), (Rect{0, 0, 540, 960})) << "the letterbox of the real window";

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  // The first press enters full screen and the second leaves it. After each one Screen must match
  // the output, whatever size the driver gave.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    window.handle(f11);
    window.pollEvents();
    EXPECT_EQ(window.isFullscreen(), press == 1);
    expectNear(screenSize(), outputSize());
  }
}

}  // namespace
}  // namespace nv
