#pragma once
#include <memory>
#include <string>

namespace nv {

class DrawList;

// The game's window. Its events feed Input (window-pixel positions; mouse and first finger as the
// one pointer; Escape and the Android back key as the back key), Screen::setSize and the engine's
// pause notification (minimised or focus lost: paused; restored: resumed).
//
// Per frame the main loop calls pollEvents(), runs the engine frame unless isPaused(), then
// present(DrawList::build()).
class Window {
 public:
  virtual ~Window() = default;

  // A resizable portrait window; F11 toggles full screen. False (and a log line) on failure.
  // A width or height of kFitDisplay makes the first size the largest portrait one up to
  // 540 × 960 that the display's usable area holds (fitFirstWindow in FirstWindowSize.h).
  static constexpr int kFitDisplay = 0;
  virtual bool open(const std::string& title, int width = 540, int height = 960, bool fullscreen = false) = 0;
  virtual void pollEvents() = 0;
  // Sleeps up to `seconds`, waking at once when input or another window event arrives.
  virtual void waitForEvents(double seconds) = 0;
  // Draws and presents the list; returns false without drawing when it equals the last one
  // presented and nothing (resize, exposure) asks for a redraw.
  virtual bool present(const DrawList& list) = 0;
  // Makes what presenting `list` needs (pictures, textures, texts) for up to `seconds`, drawing
  // nothing; true once all is made.
  virtual bool prepare(const DrawList& list, double seconds) = 0;
  virtual bool quitRequested() const = 0;
  virtual bool isPaused() const = 0;
  virtual bool isFullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  // Draws `list` and writes what the window's renderer holds to a PNG (read back, not presented).
  virtual bool saveFrame(const DrawList& list, const std::string& pngPath) = 0;
  virtual void close() = 0;

  // The desktop window (SDL).
  static std::unique_ptr<Window> create();
};

}  // namespace nv
