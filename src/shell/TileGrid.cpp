#include "shell/TileGrid.h"

#include <algorithm>

namespace TileGrid {

namespace {

// How far a star row reaches under its tile's bottom edge.
constexpr float kStarReach = kStarDrop + kStars.y / 2 - kTile.y / 2;

Box around(nv::Vec2 centre, nv::Vec2 size) {
  return {centre.x - size.x / 2, centre.x + size.x / 2, centre.y - size.y / 2, centre.y + size.y / 2};
}

// Per row of a grid of `columns`, whether any of its tiles has a star row.
std::vector<bool> starredRows(const std::vector<bool>& starred, int columns) {
  std::vector<bool> rows((starred.size() + columns - 1) / columns, false);
  for (size_t i = 0; i < starred.size(); ++i)
    if (starred[i]) rows[i / columns] = true;
  return rows;
}

// From one row's tile centres to the next's, at full size.
float pitchAfter(bool starredRow) { return kTile.y + kRowGap + (starredRow ? kStarBand : 0); }

float heightOf(const std::vector<bool>& rows) {
  float h = 0;
  for (size_t r = 0; r + 1 < rows.size(); ++r) h += pitchAfter(rows[r]);
  if (!rows.empty()) h += kTile.y + (rows.back() ? kStarReach : 0);
  return h;
}

float widthOf(int columns) { return columns * kTile.x + (columns - 1) * kColumnGap; }

float scaleFor(const std::vector<bool>& starred, int columns, const Box& area) {
  return std::min({1.0f, (area.right - area.left) / widthOf(columns),
                   (area.top - area.bottom) / heightOf(starredRows(starred, columns))});
}

}  // namespace

Box Spot::tileBox() const { return around(centre, {kTile.x * scale, kTile.y * scale}); }
Box Spot::starBox() const { return around(stars, {kStars.x * scale, kStars.y * scale}); }

Grid lay(const std::vector<bool>& starred, const Box& area) {
  const int count = static_cast<int>(starred.size());
  Grid grid;
  grid.columns = 2;
  grid.scale = scaleFor(starred, 2, area);
  // More columns only where they let the tiles be larger.
  for (int columns = 3; columns <= count; ++columns) {
    const float scale = scaleFor(starred, columns, area);
    if (scale > grid.scale) grid = {columns, scale, {}};
  }
  const float s = grid.scale, middle = (area.left + area.right) / 2;
  const std::vector<bool> rows = starredRows(starred, grid.columns);
  float y = area.top - kTile.y / 2 * s;
  for (size_t r = 0; r < rows.size(); ++r) {
    const int first = static_cast<int>(r) * grid.columns;
    const int inRow = std::min(grid.columns, count - first);
    for (int j = 0; j < inRow; ++j) {
      const float x = middle + (j - (inRow - 1) / 2.0f) * (kTile.x + kColumnGap) * s;
      grid.spots.push_back({{x, y}, {x, y - kStarDrop * s}, s});
    }
    y -= pitchAfter(rows[r]) * s;
  }
  return grid;
}

}  // namespace TileGrid
