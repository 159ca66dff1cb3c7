#pragma once

struct SDL_Window;

namespace nv::sdl {

// The size the display server really gave the window. SDL reports the size it asked for, which a
// refused full screen never got. False where only SDL knows (no X11 window).
bool nativeWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace nv::sdl
