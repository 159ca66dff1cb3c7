#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// A 2D shape for the physics world, in the object's local units (scaled by its lossy scale) and
// offset from its position. It joins the rigid body on the same object; an object with colliders
// and no rigid body is fixed scenery. Changes to the fields take effect at the next physics step.
class Collider2D : public Component {
 public:
  // Defaults suit stacking: pieces grip each other and barely bounce.
  static constexpr float kDefaultFriction = 0.6f;
  static constexpr float kDefaultBounciness = 0.05f;

  Vec2 offset{};
  float friction = kDefaultFriction;
  float bounciness = kDefaultBounciness;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
 public:
  static constexpr const char* kType = "BoxCollider2D";
  Vec2 size{1, 1};
  void describe(Inspector& out) const override;
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
 public:
  static constexpr const char* kType = "CircleCollider2D";
  float radius = 0.5f;
  void describe(Inspector& out) const override;
};

// Many fixed boxes as one collider of its object: a settled heap that no longer moves. Each box has
// its own centre, size and angle in the object's local units (offset and lossy scale apply to all).
// Boxes are only added; the ones added since the last physics step join the body at the next one.
class BoxSetCollider2D : public ComponentOf<BoxSetCollider2D, Collider2D> {
 public:
  static constexpr const char* kType = "BoxSetCollider2D";
  struct Box {
    Vec2 center;
    Vec2 size{1, 1};
    float degrees = 0;  // counter-clockwise, as an object's z rotation
  };

  void add(Box box) { boxes_.push_back(box); }
  const std::vector<Box>& boxes() const { return boxes_; }
  void describe(Inspector& out) const override;

 private:
  std::vector<Box> boxes_;
};

namespace detail {
// The 2D world's side of a collider's life (Physics2D.cpp).
void physicsAddCollider(Collider2D& collider);
void physicsRemoveCollider(Collider2D& collider);
}  // namespace detail

}  // namespace nv
