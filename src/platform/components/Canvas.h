#pragma once
#include "platform/core/Component.h"
#include "platform/core/Screen.h"

namespace nv {

// Marks the root of an interface: its objects are placed in canvas pixels of the 1080x1920
// portrait reference, origin at the canvas centre, y up; the canvas is scaled to fit the window,
// growing taller on a taller one (Screen), where objects keep to their anchor (GameObject).
class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kType = "Canvas";
  static constexpr float kWidth = Screen::kCanvasWidth;
  static constexpr float kHeight = Screen::kDesignHeight;
  int sortOrder = 0;  // canvases draw over the world, higher orders over lower
  bool rootsInterface() const override { return true; }
};

}  // namespace nv
