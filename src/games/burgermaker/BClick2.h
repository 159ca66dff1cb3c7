#pragma once
#include <cstdint>

#include "games/burgermaker/Items.h"
#include "platform/core/Component.h"

// An ingredient button of Burger Maker: a press goes to the controller, and the button shrinks a
// moment whether or not the pick was taken, so a child always sees the press land.
class BClick2 : public nv::ComponentOf<BClick2> {
 public:
  static constexpr const char* kType = "BClick2";

  static constexpr float kPressedScale = 0.75f;
  static constexpr float kPressSeconds = 0.15f;

  Items mitem = Items::Bun;
  std::uint8_t click = 0;  // 1 while the press feedback runs
  float tmr = 0;           // seconds since the press

  void onPointerDown() override;
  void describe(nv::Inspector& out) const override;

 protected:
  void update() override;
};
