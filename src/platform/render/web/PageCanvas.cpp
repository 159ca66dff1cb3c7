/*
 * Holds one SDL surface and the software renderer that paints into it, and hands the surface's
 * pixels to the page through the functions of PageCanvas.js. Until open() succeeds, and again
 * after close(), show() does nothing and resized() is false.
 */
#include "platform/render/web/PageCanvas.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"

// In PageCanvas.js.
extern "C" {
int nomvia_canvas_has_2d();
int nomvia_canvas_width();
int nomvia_canvas_height();
void nomvia_canvas_put(const void* pixels, int width, int height);
}

namespace nv::sdl {

SDL_Renderer* PageCanvas::open() {
  close();
  if (!nomvia_canvas_has_2d()) return nullptr;
  const int width = nomvia_canvas_width(), height = nomvia_canvas_height();
  if (width <= 0 || height <= 0) return nullptr;
  // R, G, B, A in memory: the byte order of the canvas's image data.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Covers a failure of either step, since close() above left the renderer null; a surface made
  // without a renderer is freed here.
  if (!renderer_) {
    Log::write(std::string("cannot draw into the page's canvas: ") + SDL_GetError());
    close();
  }
  return renderer_;
}

bool PageCanvas::resized() const {
  return surface_ && (nomvia_canvas_width() != surface_->w || nomvia_canvas_height() != surface_->h);
}

void PageCanvas::show() {
  if (surface_) nomvia_canvas_put(surface_->pixels, surface_->w, surface_->h);
}

void PageCanvas::close() {
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

}  // namespace nv::sdl
