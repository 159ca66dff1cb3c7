#pragma once
#include "games/foodpacker/Item.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {
class BoxCollider;
}

// A food item: picked up when the held pointer's ray reaches it, follows the pointer while held,
// and on release is judged against the pack under it. Small hands that cannot drag tap it
// instead: it lifts, and a tap on a pack puts it there, judged as a drop there. Every item is a
// direct child of the controller's object, whose origin is the supply point.
class ObjectDragger : public nv::ComponentOf<ObjectDragger> {
 public:
  static constexpr const char* kType = "ObjectDragger";
  // A press that picked the item and moved less than this, in canvas pixels, is a tap.
  static constexpr float kTapTravel = 40;
  static constexpr float kLifted = 1.2f;  // a tapped item stands this much larger
  static constexpr float kLiftSeconds = 0.2f;
  static constexpr float kShake = 0.3f;  // a wrong pack in gentle play shakes the item back home
  static constexpr float kShakeSeconds = 0.5f;

  item currentitem = item::burger;
  nv::Vec3 cscale{1, 1, 1};  // design scale, taken from the local scale when the scene starts

  // Where a dragged item may be put down, all of it, in world units: the part of the screen the
  // child can reach again, clear of the top bars and the banner strip. The scene sets it.
  nv::Vec2 areamin{-1e9f, -1e9f};
  nv::Vec2 areamax{1e9f, 1e9f};

  // Hidden at the supply point: not dragged, local position and scale zero, collider on.
  void Reset();
  bool dragging() const { return startdrag; }
  // Lifted by a tap: waits for a tap on a pack.
  bool lifted() const { return lifted_; }

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  bool startdrag = false;
  bool lifted_ = false;
  bool pickedOnPress_ = false;  // the press itself went down on the item
  bool pressOnButton_ = false;
  nv::Vec2 pressAt_{};
  nv::Vec3 restAt_{};  // where the item stood when it was picked

  void Lift(bool up);
  void PutOnTappedPack();
  void SendBack();
  nv::BoxCollider* collider() const;
  nv::Vec2 halfSize() const;  // of the item as drawn, in world units
  void Release();
  bool WasTap() const;
  void Follow();
};
