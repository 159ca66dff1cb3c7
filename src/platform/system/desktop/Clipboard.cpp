#include <SDL.h>

#include "platform/system/System.h"

namespace nv::detail {

// Headless runs have no video subsystem, and the clipboard needs one.
bool writeSystemClipboard(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

// The desktop has no share sheet.
bool openShareSheet(const std::string&) { return false; }

}  // namespace nv::detail
