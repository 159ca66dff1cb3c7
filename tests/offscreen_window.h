#pragma once
#include <SDL.h>

namespace nv::testing {

// A window SDL draws nowhere, asked for by name as the window tests do, drawn in software all
// through: the GL driver leaks at exit, and leak checks run these tests.
inline void askForOffscreenSoftwareWindow() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

inline void forgetOffscreenSoftwareWindow() {
  for (const char* hint : {SDL_HINT_VIDEODRIVER, SDL_HINT_RENDER_DRIVER, SDL_HINT_FRAMEBUFFER_ACCELERATION})
    SDL_ResetHint(hint);
}

}  // namespace nv::testing
