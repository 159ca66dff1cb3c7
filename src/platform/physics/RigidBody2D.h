#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// A body in the 2D physics world (gravity 0, -9.81 world units/s²), made from the object's world
// position and z rotation when it is enabled, and removed when it is disabled or torn down.
// Dynamic bodies fall and write their position and z rotation back to the object after each step;
// kinematic bodies go where code moves the object (and by their velocity); static bodies stay.
// Its shapes are the 2D colliders on the same object. Collision-begin events reach every component
// of both objects through onCollisionBegin2D, after the step.
class RigidBody2D : public ComponentOf<RigidBody2D> {
 public:
  static constexpr const char* kType = "RigidBody2D";
  enum class BodyType { Dynamic, Kinematic, Static };

  float mass = 1;          // of a dynamic body, whatever its shapes' sizes
  float gravityScale = 1;  // read at every step

  RigidBody2D() = default;
  RigidBody2D(const RigidBody2D& other);  // settings only: a copy starts at rest

  BodyType bodyType() const { return bodyType_; }
  void setBodyType(BodyType type);

  Vec2 velocity() const;  // world units per second
  void setVelocity(Vec2 velocity);

  void describe(Inspector& out) const override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  BodyType bodyType_ = BodyType::Dynamic;
  Vec2 velocity_{};  // kept while the body is not in the world
};

const char* bodyTypeName(RigidBody2D::BodyType type);

namespace detail {
// The 2D world's side of a rigid body's life (Physics2D.cpp).
void physicsAddRigidBody(RigidBody2D& body);
void physicsRemoveRigidBody(RigidBody2D& body);
void physicsApplyBodyType(RigidBody2D& body);
bool physicsVelocity(const RigidBody2D& body, Vec2& velocity);  // false when not in the world
void physicsSetVelocity(RigidBody2D& body, Vec2 velocity);
void physicsFrameStep();  // steps the 2D world, reports collision-begin
}  // namespace detail

}  // namespace nv
