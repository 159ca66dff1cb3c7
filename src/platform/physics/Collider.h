#pragma once
#include <limits>

#include "platform/components/Camera.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

class GameObject;

// A 3D box that pointer rays can hit, for world objects only (colliders under a canvas are ignored;
// interface objects take the pointer through their buttons and images). `center` and `size` are in
// the object's local space, so the box follows the object's position, rotation and scale. Switch it
// off with setEnabled(false).
class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  static constexpr const char* kType = "BoxCollider";

  Vec3 center{};
  Vec3 size{1, 1, 1};

  // Distance along `ray` to where it enters this box, or a negative value when it misses. A box
  // seen edge-on (no area across the ray, e.g. scaled to zero in x and y) can't be hit; a box with
  // no depth along the ray can.
  float entryDistance(const Ray& ray) const;

  void describe(Inspector& out) const override;
};

struct RaycastHit {
  GameObject* object = nullptr;
  BoxCollider* collider = nullptr;
  Vec3 point{};
  float distance = 0;
};

class Physics {
 public:
  // The nearest enabled box collider on an active world object along `ray`, within `maxDistance`.
  // A ray that starts inside a box does not hit that box. Equal distances go to the object later
  // in hierarchy order (the one drawn on top).
  static bool raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace nv
