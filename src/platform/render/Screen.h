#pragma once
#include "platform/math/Math.h"

namespace nv {

// The window in pixels (origin top-left, y down) and the letterboxed canvas inside it.
class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int width, int height);  // set by the backend when the window changes
  // Frames the window has put on screen so far (the backend counts them).
  static long long presentedFrames();
  static void notePresented();

  // The 1080x1920 canvas scaled to fit the window, centred: its rectangle in window pixels.
  static Rect canvasRect();
  static float canvasScale();  // window pixels per canvas pixel
  // Canvas coordinates: origin at the canvas centre, y up, in canvas pixels.
  static Vec2 canvasToWindow(Vec2 canvas);
  static Vec2 windowToCanvas(Vec2 window);
};

}  // namespace nv
