#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

class SpriteRenderer;

// Many world pictures that no longer move, drawn as one renderer: a settled heap of pieces. Each
// picture keeps the look and the world pose its renderer had when it was added. The batch's own
// object only places them in the drawing order (its sortingOrder and depth, then its place in the
// hierarchy), as one SpriteRenderer there would be; among themselves they are drawn by `rank`.
// A frame looks only at the pictures near the camera's view, however many there are.
class SpriteBatch : public ComponentOf<SpriteBatch> {
 public:
  static constexpr const char* kType = "SpriteBatch";

  struct Picture {
    std::string sprite, backSprite;
    Color color = Color::white();
    Vec2 size{1, 1};
    bool flipX = false, flipY = false;
    Vec3 position;  // world
    Quat rotation;  // world
    Vec3 scale{1, 1, 1};
    long long rank = 0;
  };

  int sortingOrder = 0;

  // A copy of what the renderer shows now, where its object stands.
  void add(const SpriteRenderer& renderer, long long rank);
  size_t size() const { return pictures_.size(); }
  // The pictures that may reach into the world band [low, high] on y, in drawing order.
  void forEachNear(float low, float high, const std::function<void(const Picture&)>& visit) const;

  void describe(Inspector& out) const override;

 private:
  std::vector<Picture> pictures_;  // by rank, then in the order added
  std::vector<size_t> byHeight_;   // indices into pictures_, by position.y
  float reach_ = 0;                // the largest distance from a picture's centre to its edge
};

}  // namespace nv
