#pragma once
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

// Pictures painted in code: signed-distance shapes filled into a small canvas, with no window or
// device behind it, so game code paints its own pictures (see Pictures.h).
namespace nv {

// Signed distance in pixels from a point to a shape's edge: negative inside.
using Distance = std::function<float(float x, float y)>;

namespace shape {
Distance roundedRect(float x, float y, float w, float h, float radius);
Distance circle(float cx, float cy, float radius);
Distance ellipse(float cx, float cy, float rx, float ry);
Distance segment(float x0, float y0, float x1, float y1, float radius);  // a capsule
Distance polygon(std::vector<Vec2> points);
Distance star(float cx, float cy, float outer, float inner, int points = 5);
Distance outline(Distance d, float width);  // a band of `width` along the edge
Distance grow(Distance d, float by);        // rounds corners outward
Distance unite(Distance a, Distance b);
Distance intersect(Distance a, Distance b);
Distance subtract(Distance a, Distance b);
Distance wavy(Distance d, float amplitude, float period);  // ripples the edge
}  // namespace shape

// Colour helpers the painters share.
inline Color hex(int rgb, float alpha = 1) { return Color::rgb(rgb, alpha); }
inline Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline Color lighten(Color c, float t) {
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Memory calloc cleared, left as it is when the elements are made: a large block comes straight
// from the system already zero, so a fresh canvas is not cleared a second time.
template <typename T>
struct ClearedAllocator {
  using value_type = T;
  ClearedAllocator() = default;
  template <typename U>
  ClearedAllocator(const ClearedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ClearedAllocator&, const ClearedAllocator&) { return true; }
};

// A small premultiplied-RGBA canvas that paints shapes with coverage-based anti-aliasing (a pixel
// is covered by how far its centre lies inside the edge). The render backend turns it into a texture.
class ShapeCanvas {
 public:
  ShapeCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Paints `d` in a solid colour, or in a vertical gradient from `top` at y0 to `bottom` at y1.
  void fill(const Distance& d, Color color);
  void fill(const Distance& d, Color top, Color bottom, float y0, float y1);
  // Paints with a soft edge `softness` pixels wide (glows, shadows).
  void fillSoft(const Distance& d, Color color, float softness);

  Color pixel(int x, int y) const;  // straight alpha
  // Row after row, four premultiplied floats a pixel (r, g, b, a).
  const float* premultiplied() const { return rgba_.data(); }

 private:
  int width_, height_;
  std::vector<float, ClearedAllocator<float>> rgba_;  // premultiplied, all zero at first
  void paint(const Distance& d, float softness, const std::function<Color(float y)>& colorAt);
};

}  // namespace nv
