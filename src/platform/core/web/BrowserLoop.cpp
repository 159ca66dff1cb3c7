/*
 * Lets the browser drive the game: runBrowserLoop stores three callbacks in one static Loop, where
 * the argument-less functions called from outside find them.
 */
#include "platform/core/BrowserLoop.h"

#include <emscripten.h>

#include <utility>

// In BrowserLoop.js.
extern "C" {
void nomvia_watch_visibility();
void nomvia_game_ended();
}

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
  // True asks for another frame; on false the loop is cancelled before `ended` runs, and the page
  // hears last.
  if (loop().frame()) return;
  emscripten_cancel_main_loop();
  if (loop().ended) loop().ended();
  nomvia_game_ended();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void nomvia_page_shown_or_hidden() {
  if (loop().pageShownOrHidden) loop().pageShownOrHidden();
}

void runBrowserLoop(std::function<bool()> frame, std::function<void()> ended,
                    std::function<void()> pageShownOrHidden) {
  // Stored before the calls below, whose callbacks read it. `frame` is called unchecked, so it
  // must not be empty; the other two may be.
  loop() = Loop{std::move(frame), std::move(ended), std::move(pageShownOrHidden)};
  nomvia_watch_visibility();
  // 0: the browser's display refresh drives the frames; nothing after this line runs in main().
  emscripten_set_main_loop(oneFrame, 0, 1);
}

}  // namespace nv
