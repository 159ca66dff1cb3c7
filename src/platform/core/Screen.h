#pragma once
#include "platform/math/Math.h"

namespace nv {

// Edges of the window hidden by a notch, rounded corners or a home indicator, in window pixels.
struct SafeArea {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const SafeArea&) const = default;
};

// The window in pixels (origin top-left, y down) and the canvas inside it.
//
// The canvas is 1080 canvas pixels wide. In portrait it grows taller than the 1080x1920 design to
// the window's shape, up to 1080x2400, so a tall phone shows no bars; wider than 9:16 it stays
// 1080x1920, centred, and the scene's backgrounds cover the rest of the window.
class Screen {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kDesignHeight = 1920;  // the canvas height of the design, its least
  static constexpr float kMaxCanvasHeight = 2400;

  static int width();
  static int height();
  static void setSize(int width, int height);  // set by the backend when the window changes
  // Frames the window has put on screen so far (the backend counts them).
  static long long presentedFrames();
  static void notePresented();

  // What the system keeps for itself along each edge (the browser's safe-area insets; tests).
  static SafeArea safeArea();
  static void setSafeArea(const SafeArea& insets);

  // The canvas height for the current window: 1920 up to kMaxCanvasHeight.
  static float canvasHeight();
  // The canvas scaled to fit the window, centred: its rectangle in window pixels (the play area).
  static Rect canvasRect();
  static float canvasScale();  // window pixels per canvas pixel
  // Canvas coordinates: origin at the canvas centre, y up, in canvas pixels.
  static Vec2 canvasToWindow(Vec2 canvas);
  static Vec2 windowToCanvas(Vec2 window);
  // How far an object designed at the top (+1) or bottom (-1) edge of the 1080x1920 canvas moves
  // up to reach the real edge, kept clear of the safe-area insets, in canvas pixels.
  static float edgeShift(int edge);
  // The whole window in canvas coordinates (centre and size), for what covers it.
  static Vec2 windowSizeInCanvas();
};

}  // namespace nv
