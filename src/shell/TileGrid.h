#pragma once
#include <vector>

#include "platform/math/Math.h"

// Where the mini-game list puts its tiles: a grid in the table's order, filled row by row from
// the top, an odd last row centred. Two columns at full size while the rows fit; when they do
// not, the grid takes the column count that lets its tiles be largest and shrinks them to fit.
namespace TileGrid {

// A box in canvas pixels, y up.
struct Box {
  float left = 0, right = 0, bottom = 0, top = 0;
  bool contains(const Box& b) const {
    return b.left >= left && b.right <= right && b.bottom >= bottom && b.top <= top;
  }
  bool overlaps(const Box& b) const {
    return b.left < right && left < b.right && b.bottom < top && bottom < b.top;
  }
};

constexpr nv::Vec2 kTile{460, 380};  // a tile at full size
constexpr nv::Vec2 kStars{420, 80};  // a row of earned stars at full size
constexpr float kStarDrop = 240;     // from a tile's centre down to its star row's
constexpr float kColumnGap = 60;
constexpr float kRowGap = 70;
constexpr float kStarBand = 50;  // a row whose tiles carry stars stands this much further from the next

// What the list's tiles may fill: under the title and the home button, above the two store
// buttons, on the design's canvas (a taller screen only moves those further apart).
constexpr Box kListArea{-490, 490, -660, 670};

struct Spot {
  nv::Vec2 centre;  // of the tile
  nv::Vec2 stars;   // the centre of its star row, where it has one
  float scale = 1;  // of the tile, its content and its star row
  Box tileBox() const;
  Box starBox() const;
};

struct Grid {
  int columns = 0;
  float scale = 1;
  std::vector<Spot> spots;  // one per tile, in the table's order
};

// The grid of `starred.size()` tiles in `area`, true where a tile has a star row under it.
Grid lay(const std::vector<bool>& starred, const Box& area = kListArea);

}  // namespace TileGrid
