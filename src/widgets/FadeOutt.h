#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {
class Image;
}

// Holds its object's image opaque for a second, fades it out over 20 frames, then puts the object
// back at `resetpos`, hides it and removes itself. Runs whenever it is enabled: when added to a
// shown object, or when an object that carries it is shown.
class FadeOutt : public nv::ComponentOf<FadeOutt> {
 public:
  static constexpr const char* kType = "FadeOutt";

  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kAlphaStep = 0.05f;  // per frame, in single precision: 20 frames

  nv::Image* img = nullptr;
  nv::Vec3 resetpos{};

  void describe(nv::Inspector& out) const override;

 protected:
  void onEnable() override;

 private:
  nv::Routine Reset();
};
