#include "platform/app/BrowserLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/text/Translation.h"

// In BrowserLoop.js.
extern "C" {
void nomvia_watch_visibility();
void nomvia_watch_taps();
void nomvia_game_ended();
void nomvia_first_frame();
void nomvia_show_language(const char* code);
char* nomvia_languages();
}

namespace nv {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> ended;
  std::function<void()> pageShownOrHidden;
  bool running = false;
  bool inFrame = false;
};

Loop& loop() {
  static Loop instance;
  return instance;
}

// Main-thread milliseconds of the latest frames, for the page's own measurements.
constexpr size_t kKeptFrameTimes = 4096;
std::vector<double>& frameTimes() {
  static std::vector<double> times;
  return times;
}

// What the page shows around the game: its cover until the first picture, its lang as the game's.
void tellPage() {
  static bool drawn = false;
  if (!drawn && Screen::presentedFrames() > 0) {
    drawn = true;
    nomvia_first_frame();
  }
  static std::string language;
  if (Translation::current() != language) {
    language = Translation::current();
    nomvia_show_language(language.c_str());
  }
}

void oneFrame() {
  if (!loop().running || loop().inFrame) return;
  const double started = emscripten_get_now();
  loop().inFrame = true;
  const bool goOn = loop().frame();
  loop().inFrame = false;
  tellPage();
  auto& times = frameTimes();
  if (times.size() >= kKeptFrameTimes) times.erase(times.begin(), times.begin() + kKeptFrameTimes / 2);
  times.push_back(emscripten_get_now() - started);
  if (goOn) return;
  loop().running = false;
  emscripten_cancel_main_loop();
  if (loop().ended) loop().ended();
  nomvia_game_ended();
}

}  // namespace

// The frame times since the last call, as a JSON array of milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nomvia_frame_times() {
  static std::string text;
  text = "[";
  for (double ms : frameTimes()) text += (text.size() > 1 ? "," : "") + std::to_string(ms);
  text += "]";
  frameTimes().clear();
  return text.c_str();
}

// A frame inside a tap's own event handler: what the tap opens (a new tab) opens while the browser
// still counts it as the tap's. WebKit opens a tab only then, not from the next animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE void nomvia_tap_frame() { oneFrame(); }

extern "C" EMSCRIPTEN_KEEPALIVE void nomvia_page_shown_or_hidden() {
  if (loop().pageShownOrHidden) loop().pageShownOrHidden();
}

void useBrowserLanguages() {
  // One language a line, best first; the page hands over memory the program frees.
  char* text = nomvia_languages();
  std::vector<std::string> list;
  std::string all = text ? text : "";
  std::free(text);
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    if (end > at) list.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  Translation::setSystemLanguages(std::move(list));
}

void watchPageEvents() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  nomvia_watch_visibility();
  nomvia_watch_taps();
}

void runBrowserLoop(std::function<bool()> frame, std::function<void()> ended,
                    std::function<void()> pageShownOrHidden) {
  loop() = Loop{std::move(frame), std::move(ended), std::move(pageShownOrHidden), true, false};
  // 0: the browser's display refresh drives the frames; nothing after this line runs in main().
  emscripten_set_main_loop(oneFrame, 0, 1);
}

}  // namespace nv
