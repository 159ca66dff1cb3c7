#include "platform/window/sdl/SdlWindow.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/FirstWindowSize.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/NativeWindowSize.h"
#include "platform/render/sdl/SdlRenderer.h"
#include "platform/render/sdl/Sprites.h"
#if defined(__EMSCRIPTEN__)
#include "platform/render/web/PageCanvas.h"

// In CanvasPixels.js.
extern "C" {
void nomvia_canvas_keep_pixels();
int nomvia_canvas_keeps_pixels();
}
#endif

namespace nv {

std::unique_ptr<Window> Window::create() { return std::make_unique<sdl::SdlWindow>(); }

namespace sdl {

namespace {

// The keys that move and press the highlight; the keypad's Enter and arrows count too.
std::optional<Input::Key> highlightKeyOf(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_TAB:
      return (k.mod & KMOD_SHIFT) ? Input::Key::BackTab : Input::Key::Tab;
    case SDLK_SPACE:
      return Input::Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Input::Key::Enter;
    case SDLK_LEFT:
    case SDLK_KP_4:
      return Input::Key::Left;
    case SDLK_RIGHT:
    case SDLK_KP_6:
      return Input::Key::Right;
    case SDLK_UP:
    case SDLK_KP_8:
      return Input::Key::Up;
    case SDLK_DOWN:
    case SDLK_KP_2:
      return Input::Key::Down;
    default:
      return std::nullopt;
  }
}
#if !defined(__EMSCRIPTEN__)
constexpr const char* kIconSprite = "burger";
#endif
// A window manager takes a few frames to follow a size request; one that never does refused it.
constexpr int kSettleFrames = 60;
// After a size event, frames in which the window's real size must agree with SDL's before the
// watch ends (a window manager may answer a request late).
constexpr int kWatchFrames = 2 * kSettleFrames;

// With no display SDL falls back to drivers that draw nowhere; a window there would run unseen.
bool drawsNowhere(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The first window of a launch that asked for no size: a 960 px window is taller than many a
// laptop's screen, and would open with its title bar above the top.
WindowPlace firstPlace() {
  constexpr int kPreferredWidth = 540, kPreferredHeight = 960, kSmallest = 100;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPreferredWidth, kPreferredHeight};
  return fitFirstWindow({usable.x, usable.y, usable.w, usable.h}, kPreferredWidth, kPreferredHeight,
                        kSmallest);
}

bool driverAskedFor() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also reads SDL_VIDEODRIVER
  return asked && *asked;
}

// The game takes no typed text, so the X input method SDL opens with the video need not read the
// keyboard's table of compose sequences (about 50 M instructions of a start-up that takes 450 M).
// The variable that names the table is put back at once: the programs the game starts (a
// browser, the speech synthesiser) see the user's own.
class WithoutComposeTable {
 public:
  WithoutComposeTable() {
    const char* set = std::getenv(kVariable);
    hadOne_ = set != nullptr;
    if (set) saved_ = set;
    setenv(kVariable, "/dev/null", 1);
  }
  ~WithoutComposeTable() {
    if (hadOne_) setenv(kVariable, saved_.c_str(), 1);
    else unsetenv(kVariable);
  }
  WithoutComposeTable(const WithoutComposeTable&) = delete;
  WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

 private:
  static constexpr const char* kVariable = "XCOMPOSEFILE";
  std::string saved_;
  bool hadOne_ = false;
};
}  // namespace

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const std::string& title, int width, int height, bool fullscreen) {
  if (window_) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    int started = 0;
    {
      WithoutComposeTable noCompose;
      started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
      Log::write(std::string("cannot open a window: ") + SDL_GetError());
      return false;
    }
    videoStarted_ = true;
  }
  if (drawsNowhere(SDL_GetCurrentVideoDriver()) && !driverAskedFor()) {
    Log::write("cannot open a window: no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
    close();
    return false;
  }
  // The phone's back button arrives as a key instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowPlace place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  if (width == kFitDisplay || height == kFitDisplay) place = firstPlace();
  window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!window_) {
    Log::write(std::string("cannot open a window: ") + SDL_GetError());
    close();
    return false;
  }
#if defined(__EMSCRIPTEN__)
  nomvia_canvas_keep_pixels();
#endif
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    Log::write(std::string("no accelerated drawing (") + SDL_GetError() + "), drawing in software");
    renderer_ = openSoftwareRenderer();
  }
  if (!renderer_) {
    Log::write(std::string("cannot draw in the window: ") + SDL_GetError());
    close();
    return false;
  }
  startDrawing();
  fullscreen_ = fullscreen;
#if defined(__EMSCRIPTEN__)
  // A page's canvas keeps its pixels where the browser lets it; the page has its own icon.
  windowKeepsPixels_ = !pageCanvas_ && nomvia_canvas_keeps_pixels() != 0;
#else
  const SpriteArt& icon = spriteArt(kIconSprite);
  if (icon.levelCount() > 0) SDL_SetWindowIcon(window_, icon.level(0));
#endif
  quit_ = false;
  redraw_ = true;
  updateSize();
  watchNativeSize();  // a full screen asked for at start may be refused
  return true;
}

SDL_Renderer* SdlWindow::openSoftwareRenderer() {
#if defined(__EMSCRIPTEN__)
  pageCanvas_ = std::make_unique<PageCanvas>();
  if (SDL_Renderer* renderer = pageCanvas_->open()) return renderer;
  pageCanvas_.reset();
#endif
  return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

void SdlWindow::startDrawing() {
  drawer_ = std::make_unique<SdlRenderer>(renderer_);
  // SDL's software renderer resamples a stretched picture on every copy, and differently once a
  // clip cuts it: copies made at their size on screen make a frame cheaper and let a region be
  // drawn without seams.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0)
    drawer_->preScaleStretched(true);
}

void SdlWindow::destroyRenderer() {
  dropFrame();
  framesUnsupported_ = false;
  drawer_.reset();
#if defined(__EMSCRIPTEN__)
  if (pageCanvas_) {
    pageCanvas_->close();
    renderer_ = nullptr;
  }
#endif
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

#if defined(__EMSCRIPTEN__)
// The page's canvas changed its pixels: a picture of the new size, and a renderer drawing it
// (the old one's textures go with it).
void SdlWindow::followPageCanvas() {
  if (!pageCanvas_ || !pageCanvas_->resized()) return;
  destroyRenderer();
  renderer_ = pageCanvas_->open();
  if (!renderer_) {
    pageCanvas_.reset();  // open() said why
    return;
  }
  startDrawing();
  redraw_ = true;
}
#endif

void SdlWindow::close() {
  destroyRenderer();
#if defined(__EMSCRIPTEN__)
  pageCanvas_.reset();
#endif
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
  presentedOnce_ = false;
}

void SdlWindow::waitForEvents(double seconds) {
  // Only looks: pollEvents() takes what came on the next frame.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000));
}

void SdlWindow::pollEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // Size events can tell of a size the window never got (a full screen the window manager
  // refused), so after each of them the picture follows what the window really has, checked
  // every frame until the two agree for a while. Asking is a round trip to the display server:
  // a still window does not ask.
  if (watchNativeFrames_ > 0) followNativeSize();
  followOutputSize();
}

void SdlWindow::watchNativeSize() {
  watchNativeFrames_ = kWatchFrames;
  unsettledFrames_ = 0;
}

void SdlWindow::followNativeSize() {
  int nativeWidth = 0, nativeHeight = 0, width = 0, height = 0;
  if (!nativeWindowSize(window_, nativeWidth, nativeHeight)) {
    watchNativeFrames_ = 0;
    return;
  }
  SDL_GetWindowSize(window_, &width, &height);
  if (nativeWidth == width && nativeHeight == height) {
    unsettledFrames_ = 0;
    --watchNativeFrames_;
    return;
  }
  if (++unsettledFrames_ < kSettleFrames) return;
  unsettledFrames_ = 0;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
    Log::write("full screen was refused (no window manager, or it said no); the game stays in its window");
    SDL_SetWindowFullscreen(window_, 0);
    fullscreen_ = false;
  }
  // SDL then believes what the window really has, and so does its renderer.
  SDL_SetWindowSize(window_, nativeWidth, nativeHeight);
  updateSize();
}

void SdlWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window.event);
      updatePause();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      updatePause();
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      updatePause();
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) setFullscreen(!fullscreen_);
      else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        Input::queue(Input::EventKind::BackKey);
      else if (auto key = highlightKeyOf(e.key.keysym)) Input::queueKey(*key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      handleMouse(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(e.type, e.tfinger);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The kept frame's pixels (and after a device reset the texture itself) are gone.
      dropFrame();
      if (drawer_) drawer_->dropTextures();
      redraw_ = true;
      break;
    default:
      break;
  }
}

void SdlWindow::handleWindowEvent(std::uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      updateSize();
      watchNativeSize();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      redraw_ = true;
      watchNativeSize();
      break;
#if defined(__EMSCRIPTEN__)
    // In the browser, as on a phone, the page going hidden is the pause; a tab that only
    // lost the keyboard's focus is still in view and plays on.
    case SDL_WINDOWEVENT_HIDDEN:
      background_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      background_ = false;
      redraw_ = true;
      break;
#else
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused_ = false;
      break;
#endif
    default:
      break;
  }
}

// Mouse events that SDL makes up from touches are skipped: the finger events carry them.
void SdlWindow::handleMouse(const SDL_Event& e) {
  switch (e.type) {
    // Any button presses: a child's hand finds whichever is under it. The pointer is down from
    // the first button pressed until the last one is let go.
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool first = mouseButtons_ == 0;
      mouseButtons_ |= SDL_BUTTON(e.button.button);
      if (first) Input::queue(Input::EventKind::PointerDown, mouseToPixels(e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || !(mouseButtons_ & SDL_BUTTON(e.button.button))) break;
      mouseButtons_ &= ~SDL_BUTTON(e.button.button);
      if (mouseButtons_ == 0)
        Input::queue(Input::EventKind::PointerUp, mouseToPixels(e.button.x, e.button.y));
      break;
    }
    default:  // SDL_MOUSEMOTION
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        Input::queue(Input::EventKind::PointerMove, mouseToPixels(e.motion.x, e.motion.y));
      break;
  }
}

// Only the first finger down is the pointer; touch positions come as 0..1 of the window.
void SdlWindow::handleFinger(std::uint32_t type, const SDL_TouchFingerEvent& finger) {
  const Vec2 at{finger.x * Screen::width(), finger.y * Screen::height()};
  switch (type) {
    case SDL_FINGERDOWN:
      if (!fingerDown_) {
        fingerDown_ = true;
        primaryFinger_ = finger.fingerId;
        Input::queue(Input::EventKind::PointerDown, at);
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && finger.fingerId == primaryFinger_) Input::queue(Input::EventKind::PointerMove, at);
      break;
    default:  // SDL_FINGERUP
      if (fingerDown_ && finger.fingerId == primaryFinger_) {
        fingerDown_ = false;
        Input::queue(Input::EventKind::PointerUp, at);
      }
      break;
  }
}

void SdlWindow::updatePause() {
  bool paused = minimised_ || unfocused_ || background_;
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) mouseButtons_ = 0;  // the pause ends the hold; a button let go elsewhere is not seen
  if (!paused) redraw_ = true;
  Engine::get().notifyPause(paused);
}

void SdlWindow::updateSize() {
  followOutputSize();
  redraw_ = true;
}

void SdlWindow::followOutputSize() {
#if defined(__EMSCRIPTEN__)
  followPageCanvas();
#endif
  int w = 0, h = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w == Screen::width() && h == Screen::height()) return;
  Screen::setSize(w, h);
  redraw_ = true;
}

Vec2 SdlWindow::mouseToPixels(int x, int y) const {
  // With high-DPI windows the drawable has more pixels than the window has points.
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float kx = ww > 0 ? static_cast<float>(Screen::width()) / ww : 1;
  float ky = wh > 0 ? static_cast<float>(Screen::height()) / wh : 1;
  return {x * kx, y * ky};
}

void SdlWindow::setFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::write(std::string("cannot change full screen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  updateSize();
  watchNativeSize();
}

void SdlWindow::dropFrame() {
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  frameWidth_ = frameHeight_ = 0;
  frameValid_ = false;
}

// A target texture of the output size; false (draw straight to the window) when the renderer
// has none to give.
bool SdlWindow::keepFrame() {
  if (framesUnsupported_) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (frame_ && w == frameWidth_ && h == frameHeight_) return true;
  dropFrame();
  if (!SDL_RenderTargetSupported(renderer_)) {
    framesUnsupported_ = true;
    return false;
  }
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!frame_) {
    Log::write(std::string("drawing every frame whole (no frame texture: ") + SDL_GetError() + ")");
    framesUnsupported_ = true;
    return false;
  }
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  frameWidth_ = w;
  frameHeight_ = h;
  return true;
}

// Draws `list` into the kept frame (only what changed since `last_` when it holds that) and
// copies it to the window; without a kept frame, draws it whole in the window. A window that
// keeps its own pixels is drawn into in part as the kept frame would be.
void SdlWindow::drawFrame(const DrawList& list) {
  // The first picture goes straight to the window: the kept frame is made with the next one, off
  // the path to the first picture, and drawn whole then.
  if (!presentedOnce_) {
    drawer_->draw(list);
    frameValid_ = windowKeepsPixels_;
    return;
  }
  if (windowKeepsPixels_) {
    drawChanges(list);
    return;
  }
  if (!keepFrame() || SDL_SetRenderTarget(renderer_, frame_) != 0) {
    if (frame_) dropFrame();
    drawer_->draw(list);
    return;
  }
  drawChanges(list);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
}

// Draws `list` into the current target: only what changed since `last_` when the target holds it.
void SdlWindow::drawChanges(const DrawList& list) {
  Repaint r = frameValid_ && !redraw_ ? drawer_->changes(last_, list) : Repaint{true, {}, {}};
  if (r.all) {
    drawer_->draw(list);
  } else if (!r.box.empty()) {
    for (const PixelBox& part : r.parts) drawer_->drawRegion(list, part);
    ++partialFrames_;
  }
  frameValid_ = true;
}

bool SdlWindow::present(const DrawList& list) {
  if (!drawer_) return false;
  // A still screen costs nothing: the last frame stays on show.
  if (presentedOnce_ && !redraw_ && list == last_) return false;
  // The first frame of a new scene lets go of the pictures and texts of the one before, before
  // it makes its own: memory holds one scene's pictures, not those of every scene played.
  if (const Engine& engine = Engine::get(); engine.loadCount() != loadsShown_ && !engine.loadedThisFrame()) {
    drawer_->keepOnlyWhatIsDrawn(list);
    loadsShown_ = engine.loadCount();
    redraw_ = true;  // the last frame's texts are gone, and all of it changes anyway
#if defined(__GLIBC__)
    malloc_trim(0);  // what the scene's pictures held goes back to the system
#endif
  }
  drawFrame(list);
  SDL_RenderPresent(renderer_);
#if defined(__EMSCRIPTEN__)
  if (pageCanvas_) pageCanvas_->show();
#endif
  Screen::notePresented();
  last_ = list;
  presentedOnce_ = true;
  redraw_ = false;
  return true;
}

bool SdlWindow::prepare(const DrawList& list, double seconds) {
  return !drawer_ || drawer_->prepare(list, seconds);
}

bool SdlWindow::readFrame(Picture& out) {
  if (!frame_ || !frameValid_ || SDL_SetRenderTarget(renderer_, frame_) != 0) return false;
  bool ok = readRendererPixels(renderer_, out);
  SDL_SetRenderTarget(renderer_, nullptr);
  return ok;
}

bool SdlWindow::saveFrame(const DrawList& list, const std::string& pngPath) {
  if (!drawer_) return false;
  redraw_ = true;
  drawFrame(list);
  Picture p;
  bool ok = (readFrame(p) || readRendererPixels(renderer_, p)) && writePicturePng(p, pngPath);
  SDL_RenderPresent(renderer_);
#if defined(__EMSCRIPTEN__)
  if (pageCanvas_) pageCanvas_->show();
#endif
  last_ = list;
  presentedOnce_ = true;
  redraw_ = false;
  return ok;
}

}  // namespace sdl
}  // namespace nv
