#include "platform/core/Screen.h"

#include <algorithm>

namespace nv {

namespace {
int screenWidth = 540;
int screenHeight = 960;
long long presented = 0;
SafeArea insets;
}  // namespace

long long Screen::presentedFrames() { return presented; }
void Screen::notePresented() { ++presented; }

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::setSize(int w, int h) {
  screenWidth = std::max(1, w);
  screenHeight = std::max(1, h);
}

SafeArea Screen::safeArea() { return insets; }
void Screen::setSafeArea(const SafeArea& given) {
  insets = {std::max(0.0f, given.top), std::max(0.0f, given.right), std::max(0.0f, given.bottom),
            std::max(0.0f, given.left)};
}

float Screen::canvasHeight() {
  float shaped = kCanvasWidth * static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
  return std::clamp(shaped, kDesignHeight, kMaxCanvasHeight);
}

namespace {
// Where the canvas fits. A taller canvas spans the whole window and its objects keep clear of the
// insets by their anchors; one of the design's own shape, with nothing to spare, fits between them.
Rect fitArea() {
  Rect window{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  if (Screen::canvasHeight() > Screen::kDesignHeight || insets == SafeArea{}) return window;
  float w = std::max(1.0f, window.w - insets.left - insets.right);
  float h = std::max(1.0f, window.h - insets.top - insets.bottom);
  return {std::min(insets.left, window.w - 1), std::min(insets.top, window.h - 1), w, h};
}
}  // namespace

float Screen::canvasScale() {
  Rect area = fitArea();
  return std::min(area.w / kCanvasWidth, area.h / canvasHeight());
}

Rect Screen::canvasRect() {
  Rect area = fitArea();
  float s = canvasScale();
  float w = kCanvasWidth * s, h = canvasHeight() * s;
  return {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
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

float Screen::edgeShift(int edge) {
  float grown = (canvasHeight() - kDesignHeight) / 2;
  Rect r = canvasRect();
  float s = canvasScale();
  // An inset only counts where it reaches into the canvas.
  if (edge > 0) return grown - std::max(0.0f, insets.top - r.y) / s;
  if (edge < 0) return -grown + std::max(0.0f, insets.bottom - (screenHeight - r.y - r.h)) / s;
  return 0;
}

Vec2 Screen::windowSizeInCanvas() {
  float s = canvasScale();
  return {screenWidth / s, screenHeight / s};
}

}  // namespace nv
