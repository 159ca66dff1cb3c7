#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace nv {
class DrawList;
struct DrawItem;
struct Picture;
}  // namespace nv

namespace nv::sdl {

struct SpriteArt;

// Draws draw lists on an SDL renderer (a window's or a software one on a surface), keeping the
// textures it makes. Does not own the SDL renderer; destroy this before it.
class SdlRenderer {
 public:
  // Colour of the bars around the letterboxed canvas.
  static constexpr int kBarColor = 0x1c1830;

  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to the bars, fills the canvas area with the background and draws every item, clipped
  // to the canvas area. Does not present.
  void draw(const DrawList& list);
  // Forgets every texture (after the device lost them).
  void dropTextures();

  SDL_Renderer* handle() const { return renderer_; }
  TextCache& texts() { return texts_; }

 private:
  struct SpriteTextures {
    const SpriteArt* art = nullptr;
    std::vector<SDL_Texture*> levels;  // made on first use
  };
  // A piece of a picture: where it comes from (level pixels) and where it goes (pixels from the
  // item rectangle's top-left, before rotation).
  struct Patch {
    float sx, sy, sw, sh;
    float dx, dy, dw, dh;
  };

  SDL_Renderer* renderer_;
  std::map<std::string, SpriteTextures> sprites_;
  SDL_Texture* solid_ = nullptr;  // one white pixel for plain rectangles
  TextCache texts_;
  Rect viewport_;

  SpriteTextures& sprite(const std::string& name);
  SDL_Texture* level(SpriteTextures& s, int index);
  SDL_Texture* solid();
  void drawItem(const DrawItem& item);
  void drawSprite(const DrawItem& item, SDL_Texture* texture, int texWidth, int texHeight,
                  std::vector<Patch> patches);
  void drawRadial(const DrawItem& item, SDL_Texture* texture, Rect content);
  void drawText(const DrawItem& item);
  void setClip(const DrawItem& item);
};

// What the renderer holds now (before presenting), and a picture written as PNG.
bool readRendererPixels(SDL_Renderer* renderer, Picture& out);
bool writePicturePng(const Picture& picture, const std::string& path);

}  // namespace nv::sdl
