/*
 * Stores copies of sprite renderers and finds those near a height band without checking them all.
 * add() keeps two orders in step: the pictures by rank, and indices into them by y. forEachNear()
 * cuts a slice from the second by binary search, then sorts its indices to return to drawing
 * order.
 */
#include "platform/components/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/components/SpriteRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

namespace nv {

void SpriteBatch::add(const SpriteRenderer& renderer, long long rank) {
  const GameObject* o = renderer.gameObject();
  Picture p;
  p.sprite = renderer.sprite;
  p.backSprite = renderer.backSprite;
  p.color = renderer.color;
  p.size = renderer.size;
  p.flipX = renderer.flipX;
  p.flipY = renderer.flipY;
  p.position = o->position();
  p.rotation = o->worldQuat();
  p.scale = o->lossyScale();
  p.rank = rank;
  // Half the diagonal covers the picture at any turn: 3 by 4 gives 2.5.
  reach_ = std::max(reach_, std::hypot(p.size.x * p.scale.x, p.size.y * p.scale.y) / 2);

  auto at = std::upper_bound(pictures_.begin(), pictures_.end(), rank,
                             [](long long r, const Picture& q) { return r < q.rank; });
  size_t index = static_cast<size_t>(at - pictures_.begin());
  pictures_.insert(at, std::move(p));
  // Must precede the height search, which reads pictures through these indices. An insert at 2
  // turns stored 2 and 3 into 3 and 4.
  if (index + 1 < pictures_.size())  // pieces mostly come in rank order: nothing moves up then
    for (size_t& i : byHeight_)
      if (i >= index) ++i;
  float y = pictures_[index].position.y;
  auto slot = std::upper_bound(byHeight_.begin(), byHeight_.end(), y,
                               [this](float v, size_t i) { return v < pictures_[i].position.y; });
  byHeight_.insert(slot, index);
}

void SpriteBatch::forEachNear(float low, float high, const std::function<void(const Picture&)>& visit) const {
  auto below = [this](size_t i, float v) { return pictures_[i].position.y < v; };
  // With a reach of 2.5, the band 0 to 10 takes centres from -2.5 to 12.5.
  auto from = std::lower_bound(byHeight_.begin(), byHeight_.end(), low - reach_, below);
  std::vector<size_t> near;
  for (auto it = from; it != byHeight_.end() && pictures_[*it].position.y <= high + reach_; ++it)
    near.push_back(*it);
  std::sort(near.begin(), near.end());
  for (size_t i : near) visit(pictures_[i]);
}

void SpriteBatch::describe(Inspector& out) const {
  out.field("pictures", static_cast<long long>(pictures_.size()));
  out.field("sortingOrder", sortingOrder);
}

}  // namespace nv
