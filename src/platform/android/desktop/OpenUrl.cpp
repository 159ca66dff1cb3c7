#include <SDL.h>

#include "platform/android/desktop/DesktopBridge.h"

namespace nv::detail {

// Only the window hands links to the system (headless runs and tests install no handlers).
bool openSystemUrl(const std::string& url) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace nv::detail
