#pragma once

namespace nv {

// A window's place and size on the desktop, in screen coordinates.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// Room kept above and around the picture for the window's title bar and frame, which the window
// manager adds outside the size asked for.
constexpr int kWindowTitleRoom = 40;
constexpr int kWindowFrameRoom = 8;

// The first window when no size was asked for: the largest portrait 9:16 picture up to
// `preferredWidth` × `preferredHeight` that fits, title bar and frame included, in `usable` (the
// display's area without its panels and docks), centred there. A display too small for even the
// smallest window gets the smallest one at its top-left corner.
WindowPlace fitFirstWindow(const WindowPlace& usable, int preferredWidth, int preferredHeight,
                           int minimumSide);

}  // namespace nv
