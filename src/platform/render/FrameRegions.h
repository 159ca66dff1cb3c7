#pragma once
#include <functional>
#include <vector>

#include "platform/math/Math.h"

namespace nv {

class DrawList;
struct DrawItem;

// Whole window pixels [x0, x1) × [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelBox& o) const;
  bool contains(const PixelBox& o) const;  // an empty box is inside anything
  PixelBox united(const PixelBox& o) const;
  PixelBox intersected(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

// The pixels a rectangle touches at all (floor and ceil of its edges).
PixelBox outerPixels(const Rect& r);

// Pixels drawing an item can change: `local` (item pixels from its rectangle's top-left, before
// rotation; null = the whole rectangle) turned with the item, cut by its clip and the viewport,
// rounded outward with a margin for filtering and for renderers that round differently.
PixelBox touchedPixels(const DrawItem& item, const Rect& viewport, const Rect* local = nullptr);

// Pixels an item paints over completely, or an empty box. It must be a plain rectangle, or a
// sprite whose picture is fully opaque (`pictureOpaque`), at full alpha and fill, unrotated or at
// a multiple of 90°; `content` is where the picture goes inside its rectangle (as `local` above).
// Rounded inward with the same margin, so a renderer's rounding never shows what lies under it.
PixelBox coveredPixels(const DrawItem& item, const Rect& viewport, bool pictureOpaque, const Rect& content);

// For each item, whether a later item covers all it touches (it need not be drawn).
std::vector<bool> hiddenItems(const std::vector<PixelBox>& touched, const std::vector<PixelBox>& covered);

// What of the window must be drawn again to turn frame `before` into frame `after`.
struct Repaint {
  bool all = false;  // the whole window
  PixelBox box;      // else this region; empty = nothing changed
  // The same region as boxes apart from each other (at most kMaxRegionParts), whose union is
  // `box`: things moving in different places need not repaint all that lies between them.
  std::vector<PixelBox> parts;
  bool nothing() const { return !all && box.empty(); }
};

// Redrawing regions pays only while they are smaller than this share of the canvas together.
constexpr float kRegionShareLimit = 0.6f;
constexpr size_t kMaxRegionParts = 6;

using TouchedFn = std::function<PixelBox(const DrawItem&)>;

// Another viewport or background repaints all; otherwise the items that differ give the union of
// their old and new pixels (`touched`; by default touchedPixels with the viewport), cut to the
// canvas area: by index when the count is the same, else every item between the runs both frames
// start and end with. Each changed item's box is a part; parts that overlap are joined, and past
// kMaxRegionParts the two whose join adds least. Parts over kRegionShareLimit of the canvas
// together repaint all.
Repaint repaintRegion(const DrawList& before, const DrawList& after, const TouchedFn& touched = nullptr);

}  // namespace nv
