#pragma once
#include <SDL.h>

#include "platform/window/sdl/SdlWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

// A fixture of Base's with a window on that driver, closed and the driver forgotten after each test.
template <class Base>
class WithOffscreenSoftwareWindow : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    askForOffscreenSoftwareWindow();
  }
  void TearDown() override {
    window.close();
    forgetOffscreenSoftwareWindow();
    Base::TearDown();
  }
  sdl::SdlWindow window;
};

// The display's GL driver keeps memory it never frees and is unloaded before the leak check,
// which then cannot even name it: what a real-window test allocates is left out of that check.
inline void leaveOutOfLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
}

inline void bringBackIntoLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

}  // namespace nv::testing
