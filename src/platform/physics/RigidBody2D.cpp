/*
 * Keeps a rigid body's settings on the component and passes changes on to the 2D physics world.
 * While the body is in the world its velocity is read from there; otherwise velocity_ holds it.
 */
#include "platform/physics/RigidBody2D.h"

#include <vector>

#include "platform/core/Inspector.h"

namespace nv {

const char* bodyTypeName(RigidBody2D::BodyType type) {
  switch (type) {
    case RigidBody2D::BodyType::Dynamic:
      return "Dynamic";
    case RigidBody2D::BodyType::Kinematic:
      return "Kinematic";
    case RigidBody2D::BodyType::Static:
      return "Static";
  }
  return "Dynamic";
}

RigidBody2D::RigidBody2D(const RigidBody2D& other)
    : ComponentOf<RigidBody2D>(other),
      mass(other.mass),
      gravityScale(other.gravityScale),
      bodyType_(other.bodyType_) {}

void RigidBody2D::setBodyType(BodyType type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  detail::physicsApplyBodyType(*this);
}

Vec2 RigidBody2D::velocity() const {
  Vec2 v;
  return detail::physicsVelocity(*this, v) ? v : velocity_;
}

void RigidBody2D::setVelocity(Vec2 v) {
  velocity_ = v;
  detail::physicsSetVelocity(*this, v);
}

void RigidBody2D::onEnable() {
  detail::physicsAddRigidBody(*this);
  // Comes after the add, because the world ignores a velocity for a body it does not hold.
  detail::physicsSetVelocity(*this, velocity_);
}

void RigidBody2D::onDisable() {
  // Must come before the removal: afterwards velocity() could only return the old velocity_.
  velocity_ = velocity();
  detail::physicsRemoveRigidBody(*this);
}

void RigidBody2D::describe(Inspector& out) const {
  out.field("bodyType", bodyTypeName(bodyType_));
  Vec2 v = velocity();
  out.field("velocity", std::vector<float>{v.x, v.y});
}

}  // namespace nv
