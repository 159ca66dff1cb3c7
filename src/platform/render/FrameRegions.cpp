#include "platform/render/FrameRegions.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace nv {

namespace {

// Pixels of slack on each side: linear filtering reaches half a texel out, renderers round
// edges their own way (truncation, nine-patch edges snapped to whole pixels, rotated copies).
constexpr int kMargin = 2;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRightAngleSlack = 1e-3f;  // degrees

// `local` turned with the item, as an axis-aligned rectangle in window pixels.
Rect turnedBounds(const DrawItem& item, const Rect& local) {
  float x = item.rect.x + local.x, y = item.rect.y + local.y;
  if (item.angle == 0) return {x, y, local.w, local.h};
  float cx = item.rect.x + item.rect.w / 2, cy = item.rect.y + item.rect.h / 2;
  float a = item.angle * kDegToRad, c = std::cos(a), s = std::sin(a);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (float px : {x, x + local.w})
    for (float py : {y, y + local.h}) {
      float dx = px - cx, dy = py - cy;
      float wx = cx + dx * c - dy * s, wy = cy + dx * s + dy * c;
      x0 = std::min(x0, wx);
      x1 = std::max(x1, wx);
      y0 = std::min(y0, wy);
      y1 = std::max(y1, wy);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

// What the renderer clips an item to: the viewport, and its own clip when it has one.
Rect clipArea(const DrawItem& item, const Rect& viewport) {
  if (item.clip.w <= 0 || item.clip.h <= 0) return viewport;
  float x0 = std::max(viewport.x, item.clip.x), y0 = std::max(viewport.y, item.clip.y);
  float x1 = std::min(viewport.x + viewport.w, item.clip.x + item.clip.w);
  float y1 = std::min(viewport.y + viewport.h, item.clip.y + item.clip.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool atRightAngles(float degrees) {
  float r = std::fmod(std::fabs(degrees), 90.0f);
  return r < kRightAngleSlack || 90.0f - r < kRightAngleSlack;
}

int floorInt(float v) { return static_cast<int>(std::floor(v)); }
int ceilInt(float v) { return static_cast<int>(std::ceil(v)); }

}  // namespace

bool PixelBox::intersects(const PixelBox& o) const {
  return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
}

bool PixelBox::contains(const PixelBox& o) const {
  return o.empty() || (!empty() && x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
}

PixelBox PixelBox::united(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
  PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelBox{} : r;
}

PixelBox outerPixels(const Rect& r) {
  if (r.w <= 0 || r.h <= 0) return {};
  return {floorInt(r.x), floorInt(r.y), ceilInt(r.x + r.w), ceilInt(r.y + r.h)};
}

PixelBox touchedPixels(const DrawItem& item, const Rect& viewport, const Rect* local) {
  // The renderer draws nothing for these.
  if (item.rect.w <= 0 || item.rect.h <= 0 || item.color.a <= 0) return {};
  Rect whole{0, 0, item.rect.w, item.rect.h};
  Rect b = turnedBounds(item, local ? *local : whole);
  PixelBox box = outerPixels(b);
  if (box.empty()) return {};
  box = {box.x0 - kMargin, box.y0 - kMargin, box.x1 + kMargin, box.y1 + kMargin};
  return box.intersected(outerPixels(clipArea(item, viewport)));
}

PixelBox coveredPixels(const DrawItem& item, const Rect& viewport, bool pictureOpaque, const Rect& content) {
  bool opaqueKind =
      item.kind == DrawItem::Kind::Rect || (item.kind == DrawItem::Kind::Sprite && pictureOpaque);
  if (!opaqueKind || item.color.a < 1 || item.fill < 1 || item.rect.w <= 0 || item.rect.h <= 0) return {};
  if (!atRightAngles(item.angle)) return {};
  Rect b = turnedBounds(item, content);
  int margin = item.angle == 0 ? 1 : kMargin;
  PixelBox box{ceilInt(b.x) + margin, ceilInt(b.y) + margin, floorInt(b.x + b.w) - margin,
               floorInt(b.y + b.h) - margin};
  if (box.empty()) return {};
  // Where the picture reaches well past the clip, it paints right up to the clip's edge.
  PixelBox clip = outerPixels(clipArea(item, viewport));
  if (box.x0 - margin <= clip.x0 - kMargin) box.x0 = std::min(box.x0, clip.x0);
  if (box.y0 - margin <= clip.y0 - kMargin) box.y0 = std::min(box.y0, clip.y0);
  if (box.x1 + margin >= clip.x1 + kMargin) box.x1 = std::max(box.x1, clip.x1);
  if (box.y1 + margin >= clip.y1 + kMargin) box.y1 = std::max(box.y1, clip.y1);
  return box.intersected(clip);
}

std::vector<bool> hiddenItems(const std::vector<PixelBox>& touched, const std::vector<PixelBox>& covered) {
  std::vector<bool> hidden(touched.size(), false);
  std::vector<size_t> covers;  // latest first
  for (size_t j = std::min(touched.size(), covered.size()); j-- > 0;)
    if (!covered[j].empty()) covers.push_back(j);
  if (covers.empty()) return hidden;
  for (size_t i = 0; i < touched.size(); ++i)
    for (size_t j : covers) {
      if (j <= i) break;
      if (covered[j].contains(touched[i])) {
        hidden[i] = true;
        break;
      }
    }
  return hidden;
}

namespace {

// Joins overlapping boxes, then the pair whose join adds the least area until at most `most` are left.
void joinParts(std::vector<PixelBox>& parts, size_t most) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < parts.size() && !joined; ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        if (parts[i].intersects(parts[j])) {
          parts[i] = parts[i].united(parts[j]);
          parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
    if (joined || parts.size() <= most) continue;
    size_t bi = 0, bj = 1;
    long long least = -1;
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j) {
        long long added = parts[i].united(parts[j]).area() - parts[i].area() - parts[j].area();
        if (least < 0 || added < least) least = added, bi = i, bj = j;
      }
    parts[bi] = parts[bi].united(parts[bj]);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bj));
    joined = true;  // a join may make new overlaps
  }
}

}  // namespace

Repaint repaintRegion(const DrawList& before, const DrawList& after, const TouchedFn& touched) {
  if (before.viewport != after.viewport || before.background != after.background) return {true, {}, {}};
  const PixelBox canvas = outerPixels(after.viewport);
  std::vector<PixelBox> parts;
  auto add = [&](PixelBox b) {
    b = b.intersected(canvas);
    if (!b.empty()) parts.push_back(b);
  };
  auto pixels = [&](const DrawItem& item) {
    return touched ? touched(item) : touchedPixels(item, after.viewport);
  };
  const std::vector<DrawItem>&old = before.items, &now = after.items;
  if (old.size() == now.size()) {
    for (size_t i = 0; i < now.size(); ++i) {
      if (old[i] == now[i]) continue;
      add(pixels(old[i]).united(pixels(now[i])));
    }
  } else {
    // Items came or went (a card's face showing as it turns, a toast): the frames agree on a
    // run at the start and one at the end; outside what lies between, each pixel is drawn by the
    // same items in the same order as before.
    size_t head = 0, tail = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
      ++tail;
    for (size_t i = head; i < old.size() - tail; ++i) add(pixels(old[i]));
    for (size_t i = head; i < now.size() - tail; ++i) add(pixels(now[i]));
  }
  joinParts(parts, kMaxRegionParts);
  PixelBox box;
  long long area = 0;
  for (const PixelBox& p : parts) {
    box = box.united(p);
    area += p.area();
  }
  if (area > kRegionShareLimit * canvas.area()) return {true, {}, {}};
  return {false, box, parts};
}

}  // namespace nv
