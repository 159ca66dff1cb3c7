#pragma once
#include "games/foodpacker/Item.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {
class BoxCollider;
}

// A food item: picked up when the held pointer's ray reaches it, follows the pointer while held,
// and on release is judged against the pack under it. Every item is a direct child of
// the controller's object, whose origin is the supply point.
class ObjectDragger : public nv::ComponentOf<ObjectDragger> {
 public:
  static constexpr const char* kType = "ObjectDragger";

  item currentitem = item::burger;
  nv::Vec3 cscale{1, 1, 1};  // design scale, taken from the local scale when the scene starts

  // Where a dragged item may be put down, all of it, in world units: the part of the screen the
  // child can reach again, clear of the top bars and the banner strip. The scene sets it.
  nv::Vec2 areamin{-1e9f, -1e9f};
  nv::Vec2 areamax{1e9f, 1e9f};

  // Hidden at the supply point: not dragged, local position and scale zero, collider on.
  void Reset();
  bool dragging() const { return startdrag; }

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  bool startdrag = false;

  nv::BoxCollider* collider() const;
  nv::Vec2 halfSize() const;  // of the item as drawn, in world units
  void Release();
  void Follow();
};
