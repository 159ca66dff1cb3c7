#include "platform/render/Painting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nv {

namespace {
// std::hypot for floats, inlined: a call per pixel is much of a shape's cost. The GNU C
// library's works in double just so (its result is this one, bit for bit, for every finite
// pair); elsewhere the library's own is kept, so no picture changes.
inline float hypotOf(float x, float y) {
#if defined(__GLIBC__)
  if (std::isfinite(x) && std::isfinite(y)) {
    const double xd = x, yd = y;
    return static_cast<float>(std::sqrt(xd * xd + yd * yd));
  }
#endif
  return std::hypot(x, y);
}
}  // namespace

namespace shape {

Distance roundedRect(float x, float y, float w, float h, float radius) {
  float cx = x + w / 2, cy = y + h / 2;
  float r = std::min(radius, std::min(w, h) / 2);
  float hx = w / 2 - r, hy = h / 2 - r;
  return [=](float px, float py) {
    float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return hypotOf(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Distance circle(float cx, float cy, float radius) {
  return [=](float px, float py) { return hypotOf(px - cx, py - cy) - radius; };
}

Distance ellipse(float cx, float cy, float rx, float ry) {
  // Scaled circle distance, corrected by the gradient so the edge stays about one pixel soft.
  return [=](float px, float py) {
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    float k = hypotOf(nx, ny);
    float gx = nx / rx, gy = ny / ry;
    float g = hypotOf(gx, gy);
    if (g < 1e-6f) return -std::min(rx, ry);
    return (k - 1) * k / g;
  };
}

Distance segment(float x0, float y0, float x1, float y1, float radius) {
  return [=](float px, float py) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return hypotOf(px - (x0 + t * dx), py - (y0 + t * dy)) - radius;
  };
}

Distance polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](float px, float py) {
    size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float ex = v[i].x - v[j].x, ey = v[i].y - v[j].y;
      float wx = px - v[j].x, wy = py - v[j].y;
      float len2 = ex * ex + ey * ey;
      float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      d = std::min(d, hypotOf(wx - ex * t, wy - ey * t));
      if ((v[j].y > py) != (v[i].y > py) &&
          px < (v[i].x - v[j].x) * (py - v[j].y) / (v[i].y - v[j].y) + v[j].x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}

Distance star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = -kPi / 2 + i * kPi / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return polygon(std::move(v));
}

// The band lies wholly inside the shape, from its edge to `width` deep. With width 6, a depth of 0
// or 6 gives 0 and a depth of 3 gives -3, the middle of the band.
Distance outline(Distance d, float width) {
  return [d = std::move(d), width](float x, float y) { return std::fabs(d(x, y) + width / 2) - width / 2; };
}

Distance grow(Distance d, float by) {
  return [d = std::move(d), by](float x, float y) { return d(x, y) - by; };
}

Distance unite(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Distance intersect(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Distance subtract(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Distance wavy(Distance d, float amplitude, float period) {
  return [d = std::move(d), amplitude, period](float x, float y) {
    return d(x, y) - amplitude * std::sin(x * 2 * kPi / period);
  };
}

}  // namespace shape

ShapeCanvas::ShapeCanvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(static_cast<size_t>(width_) * height_ * 4) {}

void ShapeCanvas::fill(const Distance& d, Color color) {
  paint(d, 1, [color](float) { return color; });
}

void ShapeCanvas::fill(const Distance& d, Color top, Color bottom, float y0, float y1) {
  paint(d, 1, [=](float y) {
    float t = y1 != y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                 top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
  });
}

// The fade is centred on the edge: softness 10 runs from full cover 5 pixels inside to none 5
// pixels outside.
void ShapeCanvas::fillSoft(const Distance& d, Color color, float softness) {
  paint(d, std::max(1.0f, softness), [color](float) { return color; });
}

void ShapeCanvas::paint(const Distance& d, float softness, const std::function<Color(float y)>& colorAt) {
  // Blocks far from the edge are wholly inside or outside: one distance sample decides them.
  // The margin is generous because some of our distances are only approximately Euclidean.
  // A block near the edge is split in four, each decided the same way with the margin its size
  // calls for, down to 2x2 pixels; only those are worked out pixel by pixel.
  constexpr int kBlock = 8;
  const float margin = kBlock * 1.5f + softness;
  enum class Block : unsigned char { Outside, Edge, Solid };
  std::vector<Block> blocks(static_cast<size_t>((width_ + kBlock - 1) / kBlock));
  Color rowColor[kBlock];
  // The square at (x0, y0), `size` pixels a side, clipped to the canvas.
  auto solidSquare = [&](int x0, int y0, int size, int by) {
    const int ex = std::min(width_, x0 + size), ey = std::min(height_, y0 + size);
    for (int y = y0; y < ey; ++y) {
      const Color& c = rowColor[y - by];
      float* p = &rgba_[(static_cast<size_t>(y) * width_ + x0) * 4];
      if (c.a == 1) {
        // An opaque colour over a solid block replaces what was there: the blend gives exactly it.
        const float opaque[4] = {c.r, c.g, c.b, 1};
        for (int x = x0; x < ex; ++x, p += 4) std::memcpy(p, opaque, sizeof opaque);
        continue;
      }
      const float a = c.a;
      for (int x = x0; x < ex; ++x, p += 4) {
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
      }
    }
  };
  auto edgeSquare = [&](int x0, int y0, int size, int by) {
    const int ex = std::min(width_, x0 + size), ey = std::min(height_, y0 + size);
    for (int y = y0; y < ey; ++y) {
      const Color& c = rowColor[y - by];
      for (int x = x0; x < ex; ++x) {
        float cover = std::clamp(0.5f - d(x + 0.5f, y + 0.5f) / softness, 0.0f, 1.0f);
        if (cover <= 0) continue;
        float a = c.a * cover;
        float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
      }
    }
  };
  // An edge square's quarters, each sampled at its centre.
  std::function<void(int, int, int, int)> split = [&](int x0, int y0, int size, int by) {
    const int half = size / 2;
    const float m = half * 1.5f + softness;
    for (int q = 0; q < 4; ++q) {
      const int qx = x0 + (q & 1) * half, qy = y0 + (q >> 1) * half;
      if (qx >= width_ || qy >= height_) continue;
      float centre = d(qx + half / 2.0f, qy + half / 2.0f);
      if (centre > m) continue;
      if (centre < -m) solidSquare(qx, qy, half, by);
      else if (half > 2) split(qx, qy, half, by);
      else edgeSquare(qx, qy, half, by);
    }
  };
  for (int by = 0; by < height_; by += kBlock) {
    bool any = false;
    for (int bx = 0, i = 0; bx < width_; bx += kBlock, ++i) {
      float centre = d(bx + kBlock / 2.0f, by + kBlock / 2.0f);
      blocks[i] = centre > margin ? Block::Outside : centre < -margin ? Block::Solid : Block::Edge;
      any = any || blocks[i] != Block::Outside;
    }
    if (!any) continue;
    // The colour depends on the row alone: once a row, not once a block.
    const int ey = std::min(height_, by + kBlock);
    for (int y = by; y < ey; ++y) rowColor[y - by] = colorAt(y + 0.5f);
    for (int bx = 0, i = 0; bx < width_; bx += kBlock, ++i) {
      if (blocks[i] == Block::Solid) solidSquare(bx, by, kBlock, by);
      else if (blocks[i] == Block::Edge) split(bx, by, kBlock, by);
    }
  }
}

// Divides the alpha back out to return a plain colour. The coordinates are not checked, so they
// must lie inside the canvas.
Color ShapeCanvas::pixel(int x, int y) const {
  const float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  if (p[3] == 1) return {p[0], p[1], p[2], 1};  // the same as dividing by one, without the divisions
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

}  // namespace nv
