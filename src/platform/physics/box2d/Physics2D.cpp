#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RigidBody2D.h"

namespace nv {

namespace {

constexpr float kGravity = -9.81f;
constexpr double kFixedStep = 1.0 / 60;
constexpr double kStepSlack = 1e-6;  // frame times are float sums; don't lose a step to rounding
constexpr int kMaxSubSteps = 8;      // after a long stall, drop the backlog instead of catching up
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kMinExtent = 1e-3f;      // smaller shapes are left out until they grow
constexpr float kMovedDistance = 1e-4f;  // code moved the object: place the body there
constexpr float kMovedDegrees = 1e-3f;
constexpr float kDegreesPerRadian = 180.0f / kPi;

b2BodyType toBox2D(RigidBody2D::BodyType type) {
  switch (type) {
    case RigidBody2D::BodyType::Dynamic:
      return b2_dynamicBody;
    case RigidBody2D::BodyType::Kinematic:
      return b2_kinematicBody;
    case RigidBody2D::BodyType::Static:
      return b2_staticBody;
  }
  return b2_dynamicBody;
}

// What a fixture was built from; when any of it changes the fixture is rebuilt.
struct ShapeSource {
  Vec2 offset;
  Vec2 size;
  float radius = 0;
  float friction = 0;
  float bounciness = 0;
  Vec3 scale;
  bool operator==(const ShapeSource&) const = default;
};

struct Shape {
  Collider2D* collider;
  b2Fixture* fixture = nullptr;
  ShapeSource source;
  // The collider's kind, looked up once: its shape is compared with the fixture's every frame.
  const BoxCollider2D* box = nullptr;
  const CircleCollider2D* circle = nullptr;
  // A box set: one fixture a box, in the set's order; boxes past these are built at the next step.
  const BoxSetCollider2D* boxSet = nullptr;
  std::vector<b2Fixture*> setFixtures;
};

// One object's body: its rigid body (if any), its colliders and the Box2D body made of them.
struct BodyRecord {
  GameObject* object;
  RigidBody2D* rigidBody = nullptr;
  std::vector<Shape> shapes;
  b2Body* body = nullptr;
  b2Vec2 placedPosition;  // the pose last given to or taken from the object
  float placedAngle = 0;
  float appliedMass = -1;
};

ShapeSource sourceOf(const Shape& shape) {
  const Collider2D& collider = *shape.collider;
  ShapeSource s;
  s.offset = collider.offset;
  s.friction = collider.friction;
  s.bounciness = collider.bounciness;
  s.scale = collider.gameObject()->lossyScale();
  if (shape.box) s.size = shape.box->size;
  if (shape.circle) s.radius = shape.circle->radius;
  return s;
}

float wrappedDegrees(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

class World2D final : public b2ContactListener {
 public:
  World2D() { fresh(); }
  World2D(const World2D&) = delete;
  World2D& operator=(const World2D&) = delete;

  void addRigidBody(RigidBody2D& rigidBody) {
    BodyRecord& record = recordFor(*rigidBody.gameObject());
    if (record.rigidBody && record.rigidBody != &rigidBody) {
      Log::once("rigidbody2d-twice:" + record.object->name(),
                "\"" + record.object->name() + "\" has two 2D rigid bodies: the second is ignored");
      return;
    }
    record.rigidBody = &rigidBody;
    applyBodyType(record);
  }

  void removeRigidBody(RigidBody2D& rigidBody) {
    BodyRecord* record = find(rigidBody.gameObject());
    if (!record || record->rigidBody != &rigidBody) return;
    record->rigidBody = nullptr;
    if (record->shapes.empty()) {
      drop(record);
      return;
    }
    applyBodyType(*record);  // the colliders stay behind as fixed scenery
  }

  void addCollider(Collider2D& collider) {
    BodyRecord& record = recordFor(*collider.gameObject());
    record.shapes.push_back({&collider,
                             nullptr,
                             {},
                             dynamic_cast<const BoxCollider2D*>(&collider),
                             dynamic_cast<const CircleCollider2D*>(&collider),
                             dynamic_cast<const BoxSetCollider2D*>(&collider),
                             {}});
    build(record, record.shapes.back());
    applyMass(record);
  }

  void removeCollider(Collider2D& collider) {
    BodyRecord* record = find(collider.gameObject());
    if (!record) return;
    auto& shapes = record->shapes;
    auto it =
        std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.collider == &collider; });
    if (it == shapes.end()) return;
    if (it->fixture) record->body->DestroyFixture(it->fixture);
    for (b2Fixture* fixture : it->setFixtures)
      if (fixture) record->body->DestroyFixture(fixture);
    shapes.erase(it);
    if (shapes.empty() && !record->rigidBody) {
      drop(record);
      return;
    }
    record->appliedMass = -1;
    applyMass(*record);
  }

  void applyBodyType(RigidBody2D& rigidBody) {
    BodyRecord* record = find(rigidBody.gameObject());
    if (record && record->rigidBody == &rigidBody) applyBodyType(*record);
  }

  b2Body* bodyOf(const RigidBody2D& rigidBody) {
    BodyRecord* record = find(rigidBody.gameObject());
    return record && record->rigidBody == &rigidBody ? record->body : nullptr;
  }

  void step(float deltaTime) {
    if (records_.empty()) return;
    for (auto& record : records_) takeFromObject(*record);
    accumulator_ += std::max(0.0f, deltaTime);
    int steps = 0;
    while (accumulator_ + kStepSlack >= kFixedStep && steps < kMaxSubSteps) {
      world_->Step(static_cast<float>(kFixedStep), kVelocityIterations, kPositionIterations);
      accumulator_ -= kFixedStep;
      ++steps;
    }
    if (accumulator_ >= kFixedStep) accumulator_ = 0;
    for (auto& record : records_) giveToObject(*record);
    deliverCollisions();
  }

 private:
  // Box2D reuses freed proxies and contacts in an order that depends on what lived before, which
  // changes how a stack settles: an emptied world is replaced, so a scene that loads again plays
  // exactly as it did the first time.
  std::unique_ptr<b2World> world_;
  std::vector<std::unique_ptr<BodyRecord>> records_;  // creation order, so events come in a stable order
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> begun_;
  double accumulator_ = 0;

  // Box2D calls this inside Step: only note the pair, deliver after the step.
  void BeginContact(b2Contact* contact) override {
    auto* a = reinterpret_cast<BodyRecord*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<BodyRecord*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
    if (a && b && a != b) begun_.emplace_back(a->object, b->object);
  }

  BodyRecord* find(const GameObject* object) {
    for (auto& record : records_)
      if (record->object == object) return record.get();
    return nullptr;
  }

  BodyRecord& recordFor(GameObject& object) {
    if (BodyRecord* existing = find(&object)) return *existing;
    auto record = std::make_unique<BodyRecord>();
    record->object = &object;
    Vec3 position = object.position();
    b2BodyDef def;
    def.type = b2_staticBody;  // until a rigid body says otherwise
    def.position.Set(position.x, position.y);
    def.angle = object.rotation().z / kDegreesPerRadian;
    def.userData.pointer = reinterpret_cast<uintptr_t>(record.get());
    record->body = world_->CreateBody(&def);
    record->placedPosition = record->body->GetPosition();
    record->placedAngle = record->body->GetAngle();
    records_.push_back(std::move(record));
    return *records_.back();
  }

  void drop(BodyRecord* record) {
    world_->DestroyBody(record->body);  // also ends its contacts
    records_.erase(std::find_if(records_.begin(), records_.end(),
                                [&](const std::unique_ptr<BodyRecord>& r) { return r.get() == record; }));
    if (records_.empty()) fresh();
  }

  void fresh() {
    world_ = std::make_unique<b2World>(b2Vec2(0, kGravity));
    world_->SetContactListener(this);
    accumulator_ = 0;
  }

  void applyBodyType(BodyRecord& record) {
    RigidBody2D* rigidBody = record.rigidBody;
    b2BodyType type = rigidBody ? toBox2D(rigidBody->bodyType()) : b2_staticBody;
    if (record.body->GetType() != type) record.body->SetType(type);
    if (rigidBody) record.body->SetGravityScale(rigidBody->gravityScale);
    record.appliedMass = -1;
    applyMass(record);
  }

  // Box2D derives mass from shape areas; a dynamic body gets the mass its rigid body asks for.
  void applyMass(BodyRecord& record) {
    RigidBody2D* rigidBody = record.rigidBody;
    if (!rigidBody || record.body->GetType() != b2_dynamicBody || rigidBody->mass == record.appliedMass)
      return;
    record.appliedMass = rigidBody->mass;
    record.body->ResetMassData();
    if (!(rigidBody->mass > 0) || !std::isfinite(rigidBody->mass)) {
      Log::once(
          "rigidbody2d-mass:" + record.object->name(),
          "\"" + record.object->name() + "\": a 2D body's mass must be positive; using its shapes' mass");
      return;
    }
    b2MassData data;
    record.body->GetMassData(&data);
    float factor = data.mass > 0 ? rigidBody->mass / data.mass : 1;
    data.mass = rigidBody->mass;
    data.I *= factor;
    record.body->SetMassData(&data);
  }

  void build(BodyRecord& record, Shape& shape) {
    if (shape.fixture) {
      record.body->DestroyFixture(shape.fixture);
      shape.fixture = nullptr;
    }
    for (b2Fixture* fixture : shape.setFixtures)
      if (fixture) record.body->DestroyFixture(fixture);
    shape.setFixtures.clear();
    shape.source = sourceOf(shape);
    if (shape.boxSet) {
      buildMoreBoxes(record, shape);
      return;
    }
    const ShapeSource& s = shape.source;
    b2Vec2 center(s.offset.x * s.scale.x, s.offset.y * s.scale.y);
    float scaleX = std::fabs(s.scale.x), scaleY = std::fabs(s.scale.y);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (shape.box) {
      float halfWidth = std::fabs(s.size.x) * scaleX / 2, halfHeight = std::fabs(s.size.y) * scaleY / 2;
      if (!(halfWidth >= kMinExtent && halfHeight >= kMinExtent)) return;
      box.SetAsBox(halfWidth, halfHeight, center, 0);
      def.shape = &box;
    } else {
      float radius = std::fabs(s.radius) * std::max(scaleX, scaleY);
      if (!(radius >= kMinExtent)) return;
      circle.m_p = center;
      circle.m_radius = radius;
      def.shape = &circle;
    }
    def.density = 1;
    def.friction = std::max(0.0f, s.friction);
    def.restitution = std::clamp(s.bounciness, 0.0f, 1.0f);
    shape.fixture = record.body->CreateFixture(&def);
    record.appliedMass = -1;
  }

  // The boxes of a set that have no fixture yet.
  void buildMoreBoxes(BodyRecord& record, Shape& shape) {
    const ShapeSource& s = shape.source;
    const auto& boxes = shape.boxSet->boxes();
    float scaleX = std::fabs(s.scale.x), scaleY = std::fabs(s.scale.y);
    b2FixtureDef def;
    def.density = 1;
    def.friction = std::max(0.0f, s.friction);
    def.restitution = std::clamp(s.bounciness, 0.0f, 1.0f);
    for (size_t i = shape.setFixtures.size(); i < boxes.size(); ++i) {
      const BoxSetCollider2D::Box& b = boxes[i];
      float halfWidth = std::fabs(b.size.x) * scaleX / 2, halfHeight = std::fabs(b.size.y) * scaleY / 2;
      b2Fixture* fixture = nullptr;
      if (halfWidth >= kMinExtent && halfHeight >= kMinExtent && std::isfinite(b.degrees)) {
        b2PolygonShape box;
        box.SetAsBox(halfWidth, halfHeight,
                     b2Vec2((s.offset.x + b.center.x) * s.scale.x, (s.offset.y + b.center.y) * s.scale.y),
                     b.degrees / kDegreesPerRadian);
        def.shape = &box;
        fixture = record.body->CreateFixture(&def);
      }
      shape.setFixtures.push_back(fixture);  // a box too small keeps its place, without a fixture
    }
    record.appliedMass = -1;
  }

  // Before the step: shapes follow their colliders, bodies go where code put their objects.
  void takeFromObject(BodyRecord& record) {
    bool rebuilt = false;
    for (Shape& shape : record.shapes)
      if (!(sourceOf(shape) == shape.source)) {
        build(record, shape);
        rebuilt = true;
      } else if (shape.boxSet && shape.setFixtures.size() != shape.boxSet->boxes().size()) {
        buildMoreBoxes(record, shape);
        rebuilt = true;
      }
    if (RigidBody2D* rigidBody = record.rigidBody) {
      if (record.body->GetGravityScale() != rigidBody->gravityScale)
        record.body->SetGravityScale(rigidBody->gravityScale);
      if (rebuilt || rigidBody->mass != record.appliedMass) applyMass(record);
    }
    Vec3 position = record.object->position();
    float degrees = record.object->rotation().z;
    b2Vec2 placed = record.placedPosition;
    bool moved = std::fabs(position.x - placed.x) > kMovedDistance ||
                 std::fabs(position.y - placed.y) > kMovedDistance ||
                 std::fabs(wrappedDegrees(degrees - record.placedAngle * kDegreesPerRadian)) > kMovedDegrees;
    if (!moved) return;
    record.body->SetTransform(b2Vec2(position.x, position.y), degrees / kDegreesPerRadian);
    record.body->SetAwake(true);  // a body placed against a sleeping one must still touch it
    record.placedPosition = record.body->GetPosition();
    record.placedAngle = record.body->GetAngle();
  }

  // After the step: moving bodies carry their objects; x and y rotation and depth stay as they were.
  void giveToObject(BodyRecord& record) {
    b2Body* body = record.body;
    if (body->GetType() == b2_staticBody) return;
    b2Vec2 position = body->GetPosition();
    float angle = body->GetAngle();
    if (position == record.placedPosition && angle == record.placedAngle) return;
    GameObject* object = record.object;
    object->setPosition({position.x, position.y, object->position().z});
    if (angle != record.placedAngle) {
      Vec3 rotation = object->rotation();
      object->setRotation({rotation.x, rotation.y, angle * kDegreesPerRadian});
    }
    record.placedPosition = position;
    record.placedAngle = angle;
  }

  static void tell(GameObject& object, GameObject& other) {
    auto components = object.components();  // a handler may add or remove components
    for (auto& component : components) {
      if (object.isDestroyed() || other.isDestroyed()) return;
      if (!component->isDestroyed()) component->onCollisionBegin2D(other);
    }
  }

  void deliverCollisions() {
    auto pairs = std::move(begun_);
    begun_.clear();
    for (auto& [first, second] : pairs) {
      GameObject* a = first.get();
      GameObject* b = second.get();
      if (!a || !b) continue;
      auto keepA = a->shared_from_this();
      auto keepB = b->shared_from_this();
      tell(*a, *b);
      tell(*b, *a);
    }
  }
};

World2D& world() {
  static World2D instance;
  return instance;
}

}  // namespace

namespace detail {

void physicsAddRigidBody(RigidBody2D& body) { world().addRigidBody(body); }
void physicsRemoveRigidBody(RigidBody2D& body) { world().removeRigidBody(body); }
void physicsApplyBodyType(RigidBody2D& body) { world().applyBodyType(body); }

bool physicsVelocity(const RigidBody2D& body, Vec2& velocity) {
  b2Body* b = world().bodyOf(body);
  if (!b) return false;
  b2Vec2 v = b->GetLinearVelocity();
  velocity = {v.x, v.y};
  return true;
}

void physicsSetVelocity(RigidBody2D& body, Vec2 velocity) {
  if (b2Body* b = world().bodyOf(body)) b->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void physicsAddCollider(Collider2D& collider) { world().addCollider(collider); }
void physicsRemoveCollider(Collider2D& collider) { world().removeCollider(collider); }

// Fixed sub-steps of 1/60 s, however long the frame was, keep stacks stable and results the same
// at every frame rate.
void physicsFrameStep() { world().step(Time::deltaTime()); }

}  // namespace detail

}  // namespace nv
