#pragma once
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// Axis-aligned box in world units.
struct Bounds {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool contains(Vec3 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A world picture centred on its object, `size` world units before the object's scale and
// rotation. The sprite faces the camera while the object's local +z points away from it (no
// rotation). Turned away (past 90° about y or x) it shows `backSprite` the right way round when
// one is set, otherwise `sprite` mirrored; an empty `sprite` shows nothing from the front. So a
// card lying face down at 0° and face up at 180° is `sprite = "card_back"`,
// `backSprite = "card_front"`, with a child picture that has only a `backSprite` (the food).
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  static constexpr const char* kType = "SpriteRenderer";

  std::string sprite;
  std::string backSprite;
  Color color = Color::white();
  Vec2 size{1, 1};
  int sortingOrder = 0;
  bool flipX = false, flipY = false;

  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spriteName, Vec2 worldSize = {1, 1})
      : sprite(std::move(spriteName)), size(worldSize) {}

  // The world-space box around the drawn quad (z is the object's depth).
  Bounds bounds() const;

  void describe(Inspector& out) const override;
};

}  // namespace nv
