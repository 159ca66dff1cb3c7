#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_TouchFingerEvent;

namespace nv::sdl {

class SdlRenderer;
#if defined(__EMSCRIPTEN__)
class PageCanvas;
#endif

class SdlWindow : public Window {
 public:
  SdlWindow();
  ~SdlWindow() override;

  bool open(const std::string& title, int width, int height, bool fullscreen) override;
  void pollEvents() override;
  void waitForEvents(double seconds) override;
  bool present(const DrawList& list) override;
  bool prepare(const DrawList& list, double seconds) override;
  bool quitRequested() const override { return quit_; }
  bool isPaused() const override { return paused_; }
  bool isFullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override;
  bool saveFrame(const DrawList& list, const std::string& pngPath) override;
  void close() override;

  // One SDL event, as pollEvents() handles it (tests feed synthetic events).
  void handle(const SDL_Event& event);
  SDL_Renderer* renderer() const { return renderer_; }
  // The last frame as it was put on screen, read back from the kept frame (false without one).
  bool readFrame(Picture& out);
  // Frames drawn in part (only what changed) since the window opened.
  long long partialFrames() const { return partialFrames_; }
  // Still comparing the window's real size with SDL's, after a size event or a full-screen request.
  bool watchingNativeSize() const { return watchNativeFrames_ > 0; }

 private:
  void handleWindowEvent(std::uint8_t event);
  void handleMouse(const SDL_Event& e);
  void handleFinger(std::uint32_t type, const SDL_TouchFingerEvent& finger);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
#if defined(__EMSCRIPTEN__)
  std::unique_ptr<PageCanvas> pageCanvas_;  // drawing in software without WebGL
#endif
  // The last frame, kept so that the next one redraws only what changed. Null when the renderer
  // cannot draw into textures: then every frame is drawn whole.
  SDL_Texture* frame_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool frameValid_ = false;  // holds `last_` (with windowKeepsPixels_, the window does)
  // The window's pixels stay from one present to the next (a page's canvas asked to keep them):
  // frames are drawn in part straight into it, with no kept frame to switch to and copy.
  bool windowKeepsPixels_ = false;
  bool framesUnsupported_ = false;
  long long partialFrames_ = 0;
  bool videoStarted_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool minimised_ = false, unfocused_ = false, background_ = false;
  bool paused_ = false;
  bool redraw_ = true;
  bool presentedOnce_ = false;
  long long loadsShown_ = 0;  // scene loads whose scene has been presented
  DrawList last_;
  long long primaryFinger_ = -1;
  bool fingerDown_ = false;
  std::uint32_t mouseButtons_ = 0;  // the mouse buttons held, as SDL_BUTTON() bits
  int unsettledFrames_ = 0;
  int watchNativeFrames_ = 0;  // frames left to compare the window's real size with SDL's

  SDL_Renderer* openSoftwareRenderer();
  void startDrawing();
  void destroyRenderer();
#if defined(__EMSCRIPTEN__)
  void followPageCanvas();
#endif
  void updateSize();
  void followOutputSize();
  void watchNativeSize();
  void followNativeSize();
  void updatePause();
  bool keepFrame();
  void dropFrame();
  void drawFrame(const DrawList& list);
  void drawChanges(const DrawList& list);
  Vec2 mouseToPixels(int x, int y) const;
};

}  // namespace nv::sdl
