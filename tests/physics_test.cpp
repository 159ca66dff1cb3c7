/*
 * Checks ray casts against box colliders and the behaviour of 2D bodies by building small scenes
 * in the engine's one shared world, running frames, and reading back positions, hits and touches.
 * The fixture resets the world before each test, and several table tests reset it again for each
 * case, so object pointers must not be carried from one case to the next. Frames last a 60th of a
 * second unless a test passes another length. Objects that take part in contacts carry a log
 * component, which the tests read after the frames have run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_driver.h"
#include "platform/app/Subsystems.h"
#include "platform/components/Camera.h"
#include "platform/components/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"

namespace nv {
namespace {

using BodyType = RigidBody2D::BodyType;

// Inherits the driver as protected, so tests call frame() and frames() as their own. Each test
// begins with the subsystems installed and the world reset.
class PhysicsFixture : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  void SetUp() override {
    installSubsystems();
    Engine::get().resetWorld();
  }
  void TearDown() override { teardown(); }
};

// Ray casts ---------------------------------------------------------------------------------

class ColliderTest : public PhysicsFixture {};

TEST_F(ColliderTest, RayHitsABoxOnlyWithinItsPlacedBounds) {
  struct Case {
    const char* name;
    Vec3 position, scale, rotation, center;
    Vec3 size;
    bool underCanvas;
    float rayX;
    float maxDistance;
    bool hits;
    float distance;  // from the ray's start at z = -10
  };
  const float far = 1e9f;
  const Vec3 one{1, 1, 1}, none{};
  // The ray starts at z = -10, and a unit box has its front at -0.5, hence 9.5. Scale also moves
  // the centre: an offset of 1 at scale 2 puts the box from x = 1 to 3, so 2.9 hits. Turned 90
  // degrees about y, a 2 by 0.2 box is 0.1 wide to each side and has its front at z = -1, so 0.09
  // hits at distance 9 and 0.2 misses.
  const Case cases[] = {
      {"centre", none, one, none, none, one, false, 0, far, true, 9.5f},
      {"inside the edge", none, one, none, none, one, false, 0.49f, far, true, 9.5f},
      {"past the edge", none, one, none, none, one, false, 0.51f, far, false, 0},
      {"scaled wider", none, {2, 1, 1}, none, none, one, false, 0.9f, far, true, 9.5f},
      {"centre offset, scaled", none, {2, 1, 1}, none, {1, 0, 0}, one, false, 2.9f, far, true, 9.5f},
      {"centre offset leaves the origin", none, one, none, {1, 0, 0}, one, false, -0.1f, far, false, 0},
      {"no depth is still hit", {0, 0, 3}, {1, 1, 0}, none, none, one, false, 0, far, true, 13},
      {"no area across the ray", none, {0, 0, 1}, none, none, one, false, 0, far, false, 0},
      {"turned about y: narrower", none, one, {0, 90, 0}, none, {2, 1, 0.2f}, false, 0.09f, far, true, 9},
      {"turned about y: past the edge",
       none,
       one,
       {0, 90, 0},
       none,
       {2, 1, 0.2f},
       false,
       0.2f,
       far,
       false,
       0},
      {"behind the ray's start", {0, 0, -20}, one, none, none, one, false, 0, far, false, 0},
      {"beyond max distance", none, one, none, none, one, false, 0, 9, false, 0},
      {"under a canvas", none, one, none, none, one, true, 0, far, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().resetWorld();
    GameObject* parent = nullptr;
    // This box lies straight in the ray's path; only its Canvas parent keeps it from being hit.
    if (c.underCanvas) {
      parent = GameObject::create("Canvas");
      parent->addComponent<Canvas>();
    }
    GameObject* o = GameObject::create("box", parent);
    o->setPosition(c.position);
    o->setLocalScale(c.scale);
    o->setLocalRotation(c.rotation);
    auto* box = o->addComponent<BoxCollider>();
    box->center = c.center;
    box->size = c.size;

    Ray ray{{c.rayX, 0, -10}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_EQ(Physics::raycast(ray, hit, c.maxDistance), c.hits);
    // The distance given in a row that misses is only a filler, so nothing more is checked there.
    if (!c.hits) continue;
    EXPECT_EQ(hit.object, o);
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(hit.point.z, -10 + c.distance, 1e-4);
    EXPECT_NEAR(hit.point.x, c.rayX, 1e-6);
  }
}

// One scene goes through all the steps, each starting from what the step before left, so their
// order matters. The near box is at z = -2 and the far one at 0, so the near one wins whenever
// both can be hit.
TEST_F(ColliderTest, RaycastFollowsCollidersAddedRemovedAndMoved) {
  GameObject* near = GameObject::create("near");
  near->setPosition({0, 0, -2});
  GameObject* far = GameObject::create("far");
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<Canvas>();
  // Set by the step that adds the nearer box and read by the later ones, which is why the lambdas
  // capture by reference.
  BoxCollider* nearBox = nullptr;
  struct Step {
    const char* name;
    std::function<void()> change;
    GameObject* hit;
  };
  std::vector<Step> steps = {
      {"nothing to hit", [] {}, nullptr},
      {"a box added", [&] { far->addComponent<BoxCollider>(); }, far},
      {"a nearer box added", [&] { nearBox = near->addComponent<BoxCollider>(); }, near},
      {"the nearer one disabled", [&] { nearBox->setEnabled(false); }, far},
      {"enabled again", [&] { nearBox->setEnabled(true); }, near},
      {"moved under a canvas", [&] { near->setParent(canvas); }, far},
      {"back in the world", [&] { near->setParent(nullptr); }, near},
      {"its box removed", [&] { near->destroyComponent(nearBox); }, far},
      {"the other object destroyed", [&] { GameObject::destroy(far); }, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    frame();
    RaycastHit hit;
    bool hits = Physics::raycast({{0, 0, -10}, {0, 0, 1}}, hit, 100);
    EXPECT_EQ(hits, step.hit != nullptr);
    // `hit` is new for each step, so its object is null after a miss and matches the null in the
    // table.
    EXPECT_EQ(hit.object, step.hit);
  }
}

// 2D physics --------------------------------------------------------------------------------

// Remembers the names of the objects it began touching.
class TouchLog : public ComponentOf<TouchLog> {
 public:
  static constexpr const char* kType = "TouchLog";
  std::vector<std::string> touched;
  // When set, the handler destroys the object it touched while that contact is still being
  // reported.
  bool destroyOther = false;
  void onCollisionBegin2D(GameObject& other) override {
    // The name is copied first, so `other` is not read after it has been destroyed.
    touched.push_back(other.name());
    if (destroyOther) GameObject::destroy(&other);
  }
};

class Physics2DTest : public PhysicsFixture {
 protected:
  // Adds a collider and a log but no rigid body, which makes the object fixed scenery until body()
  // is called on it.
  static GameObject* box(const std::string& name, Vec3 position, Vec2 size = {1, 1}) {
    GameObject* o = GameObject::create(name);
    o->setPosition(position);
    o->addComponent<BoxCollider2D>()->size = size;
    o->addComponent<TouchLog>();
    return o;
  }
  static RigidBody2D* body(GameObject* o, BodyType type) {
    auto* b = o->addComponent<RigidBody2D>();
    b->setBodyType(type);
    return b;
  }
  // Its top is at y = 0.5, so a box of height 1 comes to rest on it with its centre at 1.
  static GameObject* ground() {
    GameObject* g = box("Ground", {0, 0, 0}, {10, 1});
    body(g, BodyType::Static);
    return g;
  }
  // The shared pointer keeps the log readable after its object is destroyed, which the plain
  // reference from touched() does not.
  static std::shared_ptr<TouchLog> logOf(GameObject* o) {
    return std::static_pointer_cast<TouchLog>(o->getComponent<TouchLog>()->shared_from_this());
  }
  static const std::vector<std::string>& touched(GameObject* o) {
    return o->getComponent<TouchLog>()->touched;
  }
};

TEST_F(Physics2DTest, DynamicPieceLandsOnTheGroundAndBothHearOfIt) {
  enum class Shape { Box, Circle };
  struct Case {
    const char* name;
    Shape shape;
    bool groundHasBody;  // or only a collider: fixed scenery
    float scale;
    float restingY;  // the ground's top is at 0.5
  };
  // The resting height is the ground's top plus half the piece's height: 0.5 + 0.5 = 1, or 0.5 + 1
  // = 1.5 for the box scaled to twice its height.
  const Case cases[] = {
      {"box on a static body", Shape::Box, true, 1, 1.0f},
      {"circle on collider-only scenery", Shape::Circle, false, 1, 1.0f},
      {"box scaled twice as tall", Shape::Box, true, 2, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().resetWorld();
    GameObject* g = box("Ground", {0, 0, 0}, {10, 1});
    if (c.groundHasBody) body(g, BodyType::Static);
    GameObject* piece = GameObject::create("Piece");
    piece->setPosition({0, 3, 4});
    piece->setLocalScale({1, c.scale, 1});
    if (c.shape == Shape::Box) piece->addComponent<BoxCollider2D>();
    else piece->addComponent<CircleCollider2D>();
    piece->addComponent<TouchLog>();
    body(piece, BodyType::Dynamic);

    frames(120);
    EXPECT_NEAR(piece->position().y, c.restingY, 0.03);
    EXPECT_EQ(piece->position().z, 4) << "depth is kept";
    EXPECT_EQ(g->position(), (Vec3{0, 0, 0}));
    // One entry on each side: the touch is reported when it begins and not again while the piece
    // lies there.
    EXPECT_EQ(touched(piece), std::vector<std::string>{"Ground"});
    EXPECT_EQ(touched(g), std::vector<std::string>{"Piece"});
  }
}

TEST_F(Physics2DTest, KinematicBodyGoesWhereCodeMovesItAndHoldsWhatLandsOnIt) {
  GameObject* tray = box("Tray", {-2, 2, 0});
  body(tray, BodyType::Kinematic);
  // 40 steps of 0.05 take the tray 2 units, from x = -2 to 0. The tray reaches only 0.5 to each
  // side, so a body left behind at -2 would let the piece dropped at x = 0 fall past it.
  for (int i = 0; i < 40; ++i) {
    tray->setPosition(tray->position() + Vec3{0.05f, 0, 0});
    frames(1);
  }
  EXPECT_NEAR(tray->position().y, 2, 1e-6) << "a kinematic body does not fall";
  EXPECT_NEAR(tray->position().x, 0, 1e-4);

  GameObject* piece = box("Piece", {0, 4, 0});
  body(piece, BodyType::Dynamic);
  frames(90);
  EXPECT_NEAR(piece->position().y, 3, 0.03) << "it landed on the tray where the tray was moved to";
  EXPECT_EQ(touched(tray), std::vector<std::string>{"Piece"});
}

TEST_F(Physics2DTest, SwitchingKinematicToDynamicMakesItFall) {
  GameObject* piece = box("Sandwitch", {0, 3, 0});
  RigidBody2D* rb = body(piece, BodyType::Kinematic);
  frames(30);
  EXPECT_EQ(piece->position().y, 3);

  rb->setBodyType(BodyType::Dynamic);
  frames(30);  // half a second: about 1.2 units under gravity
  // 0.5 × 9.81 × 0.5² is about 1.23, so the piece is near 1.77. That holds only if it starts from
  // rest, with no speed gathered while it was kinematic.
  EXPECT_NEAR(piece->position().y, 3 - 0.5 * 9.81 * 0.25, 0.08);

  nlohmann::json shown;
  Inspector out(shown);
  rb->describe(out);
  EXPECT_EQ(shown["bodyType"], "Dynamic");
  EXPECT_NEAR(shown["velocity"][1].get<float>(), -9.81 * 0.5, 0.1);
}

TEST_F(Physics2DTest, VelocityAndGravityScaleMoveADynamicBody) {
  GameObject* piece = box("Piece", {0, 0, 0});
  RigidBody2D* rb = body(piece, BodyType::Dynamic);
  // Without gravity only the set velocity is left: 2 units a second for 60 frames, one second,
  // gives x = 2 with y unchanged.
  rb->gravityScale = 0;
  rb->setVelocity({2, 0});
  frames(60);
  EXPECT_NEAR(piece->position().x, 2, 1e-3);
  EXPECT_NEAR(piece->position().y, 0, 1e-6);
}

// Each rate covers the same second, with frames of 0.05 s at 20 a second and about 0.008 s at 120.
// Steps as long as the frame would shift a simple integration by centimetres or more, far beyond
// the 1e-4 allowed, so the simulation's step must not depend on the frame's length.
TEST_F(Physics2DTest, FallIsTheSameAtEveryFrameRate) {
  auto fallAfterOneSecond = [this](int framesPerSecond) {
    Engine::get().resetWorld();
    GameObject* piece = box("Piece", {0, 10, 0});
    body(piece, BodyType::Dynamic);
    frames(framesPerSecond, 1.0 / framesPerSecond);
    return piece->position().y;
  };
  float reference = fallAfterOneSecond(60);
  EXPECT_NEAR(reference, 10 - 0.5 * 9.81, 0.1);
  for (int fps : {30, 20, 120}) {
    SCOPED_TRACE(fps);
    EXPECT_NEAR(fallAfterOneSecond(fps), reference, 1e-4);
  }
}

TEST_F(Physics2DTest, TiltedPieceTipsOverAndItsRotationIsWrittenBack) {
  ground();
  GameObject* piece = box("Piece", {0, 2, 0}, {1, 0.5f});
  piece->setLocalRotation({0, 0, 30});
  body(piece, BodyType::Dynamic);
  frames(240);
  float z = piece->rotation().z;
  // The box may settle on either long side, so 0 and 180 degrees both count as flat. The remainder
  // lies between -90 and 90: 179.6 gives -0.4.
  float offFlat = std::fabs(std::remainder(z, 180.0f));
  EXPECT_LT(offFlat, 1.0f) << "came to rest flat, at " << z << " degrees";
  // 0.5 for the ground's top plus half of the 0.5 height. Standing on its short end, the piece
  // would be at 1.
  EXPECT_NEAR(piece->position().y, 0.75, 0.03);
}

TEST_F(Physics2DTest, DestroyingObjectsAroundAContactIsSafe) {
  enum class Who { HandlerDestroysTheOther, GroundGoesWhileResting, PieceDisabledWhileResting };
  struct Case {
    const char* name;
    Who who;
  };
  const Case cases[] = {
      {"a handler destroys the other object", Who::HandlerDestroysTheOther},
      {"the ground is destroyed under a resting piece", Who::GroundGoesWhileResting},
      {"a resting piece's body is switched off", Who::PieceDisabledWhileResting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().resetWorld();
    GameObject* g = ground();
    GameObject* piece = box("Piece", {0, 2, 0});
    RigidBody2D* rb = body(piece, BodyType::Dynamic);
    if (c.who == Who::HandlerDestroysTheOther) {
      // Held here, so both logs can be read after one side is torn down.
      std::shared_ptr<TouchLog> groundLog = logOf(g), pieceLog = logOf(piece);
      groundLog->destroyOther = pieceLog->destroyOther = true;
      frames(60);
      // Whichever side hears first destroys the other, which then hears nothing.
      EXPECT_EQ(groundLog->touched.size() + pieceLog->touched.size(), 1u);
      frames(30);
      // One of the two objects is gone by now, so `g` and `piece` must not be used below.
      continue;
    }
    frames(90);
    float resting = piece->position().y;
    EXPECT_NEAR(resting, 1, 0.03);
    if (c.who == Who::GroundGoesWhileResting) {
      GameObject::destroy(g);
      frames(30);
      EXPECT_LT(piece->position().y, resting - 0.5) << "nothing holds it up any more";
    } else {
      rb->setEnabled(false);
      frames(30);
      EXPECT_EQ(piece->position().y, resting) << "without its rigid body it is fixed scenery";
      // The ground goes while the body is off, so nothing lies under the piece when it is switched
      // on again. The fall then shows that the body takes part in the simulation once more.
      GameObject::destroy(g);
      rb->setEnabled(true);
      frames(30);
      EXPECT_LT(piece->position().y, resting - 0.5);
    }
  }
}

TEST_F(Physics2DTest, ABoxSetHoldsWhatLandsOnEachBoxAndTakesNewBoxesAtTheNextStep) {
  GameObject* heap = GameObject::create("Heap");
  heap->setPosition({1, 0, 0});
  auto* boxes = heap->addComponent<BoxSetCollider2D>();
  heap->addComponent<TouchLog>();
  // Centres count from the heap, which stands at x = 1: this box reaches from x = -1 to 3 with its
  // top at 0.5.
  boxes->add({.center = {0, 0}, .size = {4, 1}});
  GameObject* first = box("First", {1, 3, 0});
  body(first, BodyType::Dynamic);
  frames(90);
  EXPECT_NEAR(first->position().y, 1.0, 0.03) << "on the box under it, placed from the set's object";
  EXPECT_EQ(touched(first), std::vector<std::string>{"Heap"});

  // A box too small to hold anything keeps its place; the one after it still joins, turned.
  boxes->add({.center = {3, 0}, .size = {0, 0}});
  // The centre comes to x = 7, y = 2 in the world, right under where the second piece is dropped.
  // With the top at 3, a piece of height 1 rests at 3.5.
  boxes->add({.center = {6, 2}, .size = {2, 3}, .degrees = 90});  // 3 wide, 2 high: its top at 3
  GameObject* second = box("Second", {7, 6, 0});
  body(second, BodyType::Dynamic);
  frames(120);
  EXPECT_NEAR(second->position().y, 3.5, 0.03);
  ASSERT_FALSE(touched(second).empty());
  for (const std::string& other : touched(second)) EXPECT_EQ(other, "Heap");  // it may bounce once
  EXPECT_NEAR(first->position().y, 1.0, 0.03) << "adding boxes leaves the ones there alone";

  nlohmann::json shown;
  Inspector out(shown);
  boxes->describe(out);
  // The box of no size is counted too, as it keeps its place in the set.
  EXPECT_EQ(shown["boxes"], 3);

  // Switching the set off takes away all its boxes at once, so both resting pieces fall.
  boxes->setEnabled(false);
  frames(30);
  EXPECT_LT(first->position().y, 0) << "without the set nothing holds them";
  EXPECT_LT(second->position().y, 3);
}

}  // namespace
}  // namespace nv
