/*
 * Registers a collider with the 2D physics world when enabled, withdraws it when disabled, and
 * describes each shape to an Inspector.
 */
#include "platform/physics/Collider2D.h"

#include <vector>

#include "platform/core/Inspector.h"

namespace nv {

void Collider2D::onEnable() { detail::physicsAddCollider(*this); }
void Collider2D::onDisable() { detail::physicsRemoveCollider(*this); }

void BoxCollider2D::describe(Inspector& out) const {
  out.field("size", std::vector<float>{size.x, size.y});
  out.field("enabled", enabled());
}

void CircleCollider2D::describe(Inspector& out) const {
  out.field("radius", radius);
  out.field("enabled", enabled());
}

void BoxSetCollider2D::describe(Inspector& out) const {
  // Only the count is reported, so the centres, sizes and angles don't show here.
  out.field("boxes", static_cast<long long>(boxes_.size()));
  out.field("enabled", enabled());
}

}  // namespace nv
