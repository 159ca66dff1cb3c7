#pragma once
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

enum class TextAlign { Left, Center, Right };

// Interface text laid out in its object's rectangle: lines wrap at the rectangle's width and the
// block is centred vertically. Sizes are canvas pixels (1080×1920 reference). With `fit` (the
// default) a text too big for its rectangle is drawn at a smaller size until it fits, so a label
// never spills out of its box, whatever the window.
class Text : public ComponentOf<Text> {
 public:
  static constexpr const char* kType = "Text";

  std::string text;
  float fontSize = 64;
  Color color = Color::black();
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  float outlineWidth = 0;  // canvas pixels; 0 = none
  Color outlineColor = Color::white();
  bool raycastTarget = false;
  bool fit = true;

  Text() = default;
  explicit Text(std::string content, float size = 64, Color tint = Color::black())
      : text(std::move(content)), fontSize(size), color(tint) {}

  void describe(Inspector& out) const override;
};

}  // namespace nv
