#include <SDL.h>

#include "platform/android/desktop/DesktopBridge.h"

namespace nv::detail {

// Headless runs and tests never start a browser.
bool openSystemUrl(const std::string& url) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace nv::detail
