/*
 * Implements the Window interface on SDL: one object holds the window, its renderer and the quit,
 * pause and fullscreen flags, which the inline getters report without calling SDL.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/Window.h"

// Declared here so that including this header doesn't pull in SDL's; SDL_Event must be declared as
// a union to match SDL's own definition.
struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace nv::sdl {

class SdlRenderer;

class SdlWindow : public Window {
 public:
  SdlWindow();
  // Needs its body where SdlRenderer is a complete type, because drawer_ deletes one.
  ~SdlWindow() override;

  bool open(const std::string& title, int width, int height, bool fullscreen) override;
  void pollEvents() override;
  bool present(const DrawList& list) override;
  bool quitRequested() const override { return quit_; }
  bool isPaused() const override { return paused_; }
  bool isFullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override;
  bool saveFrame(const DrawList& list, const std::string& pngPath) override;
  void close() override;

  // One SDL event, as pollEvents() handles it (tests feed synthetic events).
  void handle(const SDL_Event& event);
  // Null until renderer_ is set, as it starts out null.
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  bool videoStarted_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool minimised_ = false, unfocused_ = false, background_ = false;
  bool paused_ = false;
  bool redraw_ = true;
  bool presentedOnce_ = false;
  DrawList last_;
  // Wide enough for SDL_FingerID, a signed 64-bit integer in SDL2.
  long long primaryFinger_ = -1;
  bool fingerDown_ = false;
  int unsettledFrames_ = 0;

  void updateSize();
  void followOutputSize();
  void followNativeSize();
  void updatePause();
  Vec2 mouseToPixels(int x, int y) const;
};

}  // namespace nv::sdl
