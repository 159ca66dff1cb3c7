#pragma once
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

enum class FillMethod { Horizontal, Vertical, Radial };

// An interface picture filling its object's rectangle (rectSize × lossy scale, centred on the
// object). An empty sprite name draws a plain rectangle of `color` (dimming overlays).
class Image : public ComponentOf<Image> {
 public:
  static constexpr const char* kType = "Image";

  std::string sprite;
  Color color = Color::white();
  // 0..1 of the picture shown: horizontal fills from the left, vertical from the bottom,
  // radial clockwise from twelve o'clock.
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;  // fit the picture inside the rectangle instead of stretching it
  bool raycastTarget = true;    // blocks pointer input to what lies below

  Image() = default;
  explicit Image(std::string spriteName, Color tint = Color::white())
      : sprite(std::move(spriteName)), color(tint) {}

  void describe(Inspector& out) const override;
};

}  // namespace nv
