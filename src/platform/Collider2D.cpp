/*
 * Adds a collider to physics when it is enabled and removes it when disabled, and reports box and
 * circle dimensions to the inspector.
 */
#include "platform/Collider2D.h"

#include <vector>

#include "platform/Inspector.h"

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

}  // namespace nv
