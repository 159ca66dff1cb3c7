/*
 * Draws the desktop icon off screen and returns it as a picture. drawIcon fills a DrawList with
 * the sky and the burger, renders it at the asked size, reads the pixels back and turns down a
 * picture that shows the placeholder colour. Only then does roundCorners lower the alpha near the
 * corners, using coverage for each pixel.
 */
#include "app/desktop/Icon.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace nv {

namespace {

constexpr float kCornerRadius = 0.18f;  // of the side, as desktop icons round their tiles
constexpr float kBurgerSide = 0.8f;     // of the side
constexpr int kEdgeSamples = 4;         // per pixel and axis, for smooth corners
constexpr std::uint32_t kPlaceholderMagenta = 0xffff00ffu;

// How much of the pixel (x, y) lies inside the rounded square, from 0 to 1.
float coverage(int x, int y, int size) {
  // The sample is clamped to the square inset by the radius, and its distance to that point
  // decides. With size 100 the radius is 18: a sample at (0.125, 0.125) is measured from (18, 18)
  // and falls outside, while one at (50, 0.125) is 17.875 from (50, 18) and counts.
  const float radius = kCornerRadius * size;
  int inside = 0;
  for (int sy = 0; sy < kEdgeSamples; ++sy)
    for (int sx = 0; sx < kEdgeSamples; ++sx) {
      float px = x + (sx + 0.5f) / kEdgeSamples, py = y + (sy + 0.5f) / kEdgeSamples;
      float cx = std::clamp(px, radius, size - radius), cy = std::clamp(py, radius, size - radius);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) ++inside;
    }
  return static_cast<float>(inside) / (kEdgeSamples * kEdgeSamples);
}

void roundCorners(Picture& picture) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t& pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      // Scales the alpha already there and keeps the colour bits: 255 with 8 of 16 samples inside
      // gives 127.5, rounded to 128. The width serves as the side, so the picture must be square.
      float alpha = (pixel >> 24) * coverage(x, y, picture.width);
      pixel = (pixel & 0x00ffffffu) | (static_cast<std::uint32_t>(std::lround(alpha)) << 24);
    }
}

}  // namespace

bool drawIcon(int size, Picture& out) {
  auto renderer = createOffscreenRenderer(size, size);
  if (!renderer) return false;
  const float side = static_cast<float>(size);
  DrawList list;
  list.viewport = {0, 0, side, side};
  list.background = Color::rgb(0x8fd3ff);
  DrawItem sky;
  sky.sprite = "bg_sky";
  sky.rect = {0, 0, side, side};
  sky.color = Color::white();
  DrawItem burger = sky;
  burger.sprite = "burger";
  // Centred: with a side of 100 the burger's box starts at 10 and is 80 wide.
  burger.rect = {side * (1 - kBurgerSide) / 2, side * (1 - kBurgerSide) / 2, side * kBurgerSide,
                 side * kBurgerSide};
  burger.preserveAspect = true;
  list.items = {sky, burger};
  renderer->draw(list);
  if (!renderer->readPixels(out)) return false;
  // Must run before roundCorners, which changes alpha, so a placeholder pixel there might no
  // longer equal the full 32-bit value. On this false, out already holds the picture.
  if (std::find(out.pixels.begin(), out.pixels.end(), kPlaceholderMagenta) != out.pixels.end()) return false;
  roundCorners(out);
  return true;
}

}  // namespace nv
