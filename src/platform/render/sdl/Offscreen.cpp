// Headless drawing: a software renderer on a surface needs no video driver and no display.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/ImageLibrary.h"
#include "platform/render/sdl/SdlRenderer.h"

namespace nv {

namespace {

// The picture takes its size from the renderer's own output, and its rows are packed without
// padding, hence the stride of w * 4 bytes. A failed size query leaves `out` as it was, but a
// failed read leaves it resized and filled with zeros.
bool readRenderer(SDL_Renderer* renderer, Picture& out) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  out.pixels.assign(static_cast<size_t>(w) * h, 0);
  return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) == 0;
}

bool writePng(const Picture& picture, const std::string& path) {
  // The surface borrows the picture's pixels instead of copying them, so `picture` must outlive
  // it; freeing the surface leaves those pixels alone. The const_cast is there because SDL takes a
  // plain pointer, though saving just reads.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()), picture.width,
                                         picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Log::write("shot failed: " + std::string(SDL_GetError()));
    return false;
  }
  const sdl::ImageLibrary* image = sdl::imageLibrary();
  bool ok = image && image->SavePNG(s, path.c_str()) == 0;
  if (!image) Log::write("shot failed: cannot load the picture-file library: " + sdl::imageLibraryError());
  else if (!ok) Log::write("shot failed: cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

// Takes ownership of both the surface and the SDL renderer drawing into it.
class OffscreenRenderer : public Renderer {
 public:
  OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface), renderer_(renderer), drawer_(std::make_unique<sdl::SdlRenderer>(renderer)) {}
  ~OffscreenRenderer() override {
    // The order matters: the drawer's textures belong to the SDL renderer, and that renderer draws
    // into the surface, so each goes before what it depends on.
    drawer_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void draw(const DrawList& list) override { drawer_->draw(list); }
  bool readPixels(Picture& out) override { return readRenderer(renderer_, out); }
  bool savePng(const std::string& path) override {
    Picture p;
    return readPixels(p) && writePng(p, path);
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<sdl::SdlRenderer> drawer_;
};

}  // namespace

namespace sdl {
bool readRendererPixels(SDL_Renderer* renderer, Picture& out) { return readRenderer(renderer, out); }
bool writePicturePng(const Picture& picture, const std::string& path) { return writePng(picture, path); }
}  // namespace sdl

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::write("off-screen drawing failed: " + std::string(SDL_GetError()));
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::write("off-screen drawing failed: " + std::string(SDL_GetError()));
    // Nothing owns the surface until OffscreenRenderer is built, so it is freed by hand here.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<OffscreenRenderer>(surface, renderer);
}

bool renderShot(Picture& out, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::write("shot failed: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  auto renderer = createOffscreenRenderer(width, height);
  if (!renderer) return false;
  // The list is built for the shot's size, then the real window size comes back.
  int oldWidth = Screen::width(), oldHeight = Screen::height();
  // The screen size is shared state and DrawList::build() takes no size. A return added between
  // the two setSize calls would leave the program laid out for the shot.
  Screen::setSize(width, height);
  DrawList list = DrawList::build();
  Screen::setSize(oldWidth, oldHeight);
  // Drawing after the size is restored is fine, since the drawer takes its viewport from the list.
  renderer->draw(list);
  return renderer->readPixels(out);
}

bool saveShot(const std::string& pngPath, int width, int height) {
  Picture p;
  return renderShot(p, width, height) && writePng(p, pngPath);
}

bool savePng(const Picture& picture, const std::string& path) { return writePng(picture, path); }

// On failure `out` is untouched and nothing is logged, so reporting is up to the caller.
bool loadPng(const std::string& path, Picture& out) {
  const sdl::ImageLibrary* image = sdl::imageLibrary();
  SDL_Surface* loaded = image ? image->Load(path.c_str()) : nullptr;
  if (!loaded) return false;
  // Files may hold other pixel layouts; after this the words are laid out like those
  // readRenderer() gives, so the two can be compared directly.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  // Copied row by row because a surface row may be padded: pixel row y starts at y * pitch bytes
  // in the surface but at y * w pixels in `out`.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * argb->w],
                static_cast<Uint8*>(argb->pixels) + y * argb->pitch, static_cast<size_t>(argb->w) * 4);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace nv
