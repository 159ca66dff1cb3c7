#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// A food button (or the last kind's tap target, id -1): a press shrinks it for a few frames and
// reports its food kind to the controller; presses during a wrong-tap hold are ignored.
class ButtonClick : public nv::ComponentOf<ButtonClick> {
 public:
  static constexpr const char* kType = "ButtonClick";

  static constexpr float kPressedScale = 0.5f;
  static constexpr int kPressFrames = 6;

  int id = 0;
  bool act = false;
  std::uint8_t timer = 0;
  nv::Vec3 inits{};

  void onPointerDown() override;
  void describe(nv::Inspector& out) const override;

 protected:
  void update() override;
};
