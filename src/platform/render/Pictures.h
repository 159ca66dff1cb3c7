#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Painting.h"

namespace nv {

// Pictures painted in code, by name. The engine's own generic pieces are always there (see
// GenericPictures.cpp: panels, buttons, stars, bars, backgrounds, ...); each game adds its own
// from its folder at start-up. A picture is painted the first time it is drawn and kept.
// Edges kept unscaled when a picture is stretched (nine-slice); all zero draws it whole.
struct SliceBorders {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class Pictures {
 public:
  using Painter = std::function<ShapeCanvas()>;
  using Borders = SliceBorders;
  struct Entry {
    Painter paint;
    Borders borders;
    unsigned revision = 0;  // changes when the name is added again, so a kept painting is redone
  };

  // Adds `name`, or replaces its painter when it is already there.
  static void add(const std::string& name, Painter painter, Borders borders = {});
  static bool has(const std::string& name);
  static const Entry* find(const std::string& name);
  // Every name, sorted.
  static std::vector<std::string> names();
  // The revision the most recent add() gave.
  static unsigned latestRevision();

  // The raised-button colours (`button_<c>`, `round_<c>`), for pictures painted to match them.
  struct NamedColor {
    const char* name;
    int rgb;
  };
  static const std::vector<NamedColor>& buttonColors();
};

// Adds the engine's generic pictures (called once by the registry itself).
void addGenericPictures();

}  // namespace nv
