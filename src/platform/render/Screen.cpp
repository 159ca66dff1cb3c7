/*
 * Holds the window's size and its count of presented frames, and converts points between window
 * pixels and canvas coordinates. The scale and rectangle are worked out anew from the current size
 * on each call, so a resize needs no other update.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/components/Canvas.h"

namespace nv {

namespace {
int screenWidth = 540;
int screenHeight = 960;
long long presented = 0;
}  // namespace

long long Screen::presentedFrames() { return presented; }
void Screen::notePresented() { ++presented; }

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::setSize(int w, int h) {
  // A side of zero would make the scale zero, and windowToCanvas() divides by it.
  screenWidth = std::max(1, w);
  screenHeight = std::max(1, h);
}

// The tighter side decides: a 1080x2400 window gets scale 1 and bars of 240 pixels above and
// below.
float Screen::canvasScale() { return std::min(screenWidth / Canvas::kWidth, screenHeight / Canvas::kHeight); }

Rect Screen::canvasRect() {
  float s = canvasScale();
  float w = Canvas::kWidth * s, h = Canvas::kHeight * s;
  return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
}

Vec2 Screen::canvasToWindow(Vec2 c) {
  Rect r = canvasRect();
  float s = canvasScale();
  return {r.x + r.w / 2 + c.x * s, r.y + r.h / 2 - c.y * s};
}

Vec2 Screen::windowToCanvas(Vec2 p) {
  Rect r = canvasRect();
  float s = canvasScale();
  return {(p.x - r.x - r.w / 2) / s, -(p.y - r.y - r.h / 2) / s};
}

}  // namespace nv
