#include "platform/core/BrowserLoop.h"

#include <emscripten.h>

#include <utility>

namespace nv {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> ended;
  std::function<void()> pageShownOrHidden;
};

Loop& loop() {
  static Loop instance;
  return instance;
}

void oneFrame() {
  if (loop().frame()) return;
  emscripten_cancel_main_loop();
  if (loop().ended) loop().ended();
  // The page shows what comes after the game (index.html).
  EM_ASM({
    if (Module.onGameEnded) Module.onGameEnded();
  });
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void nomvia_page_shown_or_hidden() {
  if (loop().pageShownOrHidden) loop().pageShownOrHidden();
}

void runBrowserLoop(std::function<bool()> frame, std::function<void()> ended,
                    std::function<void()> pageShownOrHidden) {
  loop() = Loop{std::move(frame), std::move(ended), std::move(pageShownOrHidden)};
  // Registered after the window's own listener, so its event is already queued when this runs.
  EM_ASM({ document.addEventListener("visibilitychange", () = > Module._nomvia_page_shown_or_hidden()); });
  // 0: the browser's display refresh drives the frames; nothing after this line runs in main().
  emscripten_set_main_loop(oneFrame, 0, 1);
}

}  // namespace nv
