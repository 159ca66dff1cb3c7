/*
 * Reduces the fit to one integer scale of a 9 × 16 cell, then places the result from the space
 * left over.
 */
#include "platform/render/FirstWindowSize.h"

#include <algorithm>

namespace nv {

WindowPlace fitFirstWindow(const WindowPlace& usable, int preferredWidth, int preferredHeight,
                           int minimumSide) {
  const int roomWidth = usable.width - 2 * kWindowFrameRoom;
  const int roomHeight = usable.height - kWindowTitleRoom - kWindowFrameRoom;
  // Whole multiples of 9 × 16 keep the picture's shape exactly.
  int scale = std::min({roomWidth / 9, roomHeight / 16, preferredWidth / 9, preferredHeight / 16});
  // Rounds up, so 200 gives 23 and a width of 207; applied last, it wins over room and preferred
  // size.
  const int smallest = (std::max(minimumSide, 1) + 8) / 9;  // the narrower side at least minimumSide
  scale = std::max(scale, smallest);
  WindowPlace out;
  out.width = 9 * scale;
  out.height = 16 * scale;
  out.x = usable.x + std::max(0, (usable.width - out.width) / 2);
  const int spare = usable.height - kWindowTitleRoom - kWindowFrameRoom - out.height;
  // When height runs short the title room shrinks first: usable height 660 with a 640 picture
  // leaves 20 above it.
  out.y = usable.y + (spare >= 0 ? kWindowTitleRoom + spare / 2
                                 : std::clamp(usable.height - out.height, 0, kWindowTitleRoom));
  return out;
}

}  // namespace nv
