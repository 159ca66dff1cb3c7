/*
 * Asks the X server for a window's size, using the X11 handles SDL holds for it and a function
 * looked up on the first call that gets that far. Each failure returns false before `width` and
 * `height` are written, so the caller's values survive. A build without SDL's X11 driver can give
 * no other answer.
 */
#include "platform/render/sdl/NativeWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace nv::sdl {

bool nativeWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version and fails when it has not been filled in.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // Looked up at run time, as SDL itself loads the X library: the game does not link it.
  using GetGeometry =
      int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  static void* library = SDL_LoadObject("libX11.so.6");
  static auto getGeometry =
      library ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(library, "XGetGeometry")) : nullptr;
  if (!getGeometry) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace nv::sdl
