/*
 * Works out the world box of a sprite and reports its fields to an inspector.
 */
#include "platform/components/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

namespace nv {

Bounds SpriteRenderer::bounds() const {
  const GameObject* o = gameObject();
  if (!o) return {};
  float hx = size.x / 2, hy = size.y / 2;
  Vec3 corners[4] = {o->transformPoint({-hx, -hy, 0}), o->transformPoint({hx, -hy, 0}),
                     o->transformPoint({hx, hy, 0}), o->transformPoint({-hx, hy, 0})};
  // Starting from a real corner rather than zero keeps the world origin from stretching the box. A
  // 1 by 1 sprite turned 45 degrees about z gets a box about 1.41 wide.
  Bounds b{corners[0], corners[0]};
  for (const Vec3& c : corners) {
    b.min = {std::min(b.min.x, c.x), std::min(b.min.y, c.y), std::min(b.min.z, c.z)};
    b.max = {std::max(b.max.x, c.x), std::max(b.max.y, c.y), std::max(b.max.z, c.z)};
  }
  return b;
}

void SpriteRenderer::describe(Inspector& out) const {
  out.field("sprite", sprite);
  out.field("backSprite", backSprite);
  out.field("alpha", color.a);
}

}  // namespace nv
