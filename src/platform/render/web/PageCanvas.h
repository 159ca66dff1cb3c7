#pragma once

struct SDL_Renderer;
struct SDL_Surface;

namespace nv::sdl {

// Drawing in software where the browser gives no WebGL: SDL's software renderer paints a picture
// of the page canvas's own pixels, which goes into the canvas through its 2D context. SDL's own
// software path paints one of the canvas's CSS size, a quarter of the canvas at a density of 2,
// while the pointer is mapped over the whole.
class PageCanvas {
 public:
  PageCanvas() = default;
  ~PageCanvas() { close(); }
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  // A software renderer at the canvas's pixel size; null when the canvas has no 2D context.
  SDL_Renderer* open();
  // The canvas no longer has the picture's size (the page changed shape): close and open again.
  bool resized() const;
  // The renderer's picture into the canvas.
  void show();
  void close();

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace nv::sdl
