#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/FrameRegions.h"
#include "platform/render/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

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
  // to the canvas area. Items wholly under a later opaque one are left out: the picture is the
  // same. Does not present.
  void draw(const DrawList& list);
  // The same, inside `region` only (within the canvas area); the rest of the target is kept.
  void drawRegion(const DrawList& list, const PixelBox& region);
  // Makes the pictures, textures and texts that drawing `list` needs, item by item, until
  // `seconds` have passed; true once all are made. Drawing it then is quick.
  bool prepare(const DrawList& list, double seconds);
  // What must be drawn again to turn the picture of `before` into that of `after`.
  Repaint changes(const DrawList& before, const DrawList& after);
  // Forgets every texture (after the device lost them).
  void dropTextures();
  // Forgets the textures of pictures and texts that `list` does not draw (a scene left behind),
  // and lets go of their pictures.
  void keepOnlyWhatIsDrawn(const DrawList& list);

  // Stretched pictures drawn from copies made at their size on screen, kept while in use: SDL's
  // software renderer otherwise resamples each one on every draw, and resamples a clipped one
  // differently (a region drawn that way would show seams). Off by default.
  void preScaleStretched(bool on);
  // Copies made since the renderer was created, and those kept now.
  long long preScaledMade() const { return preScaledMade_; }
  size_t preScaledKept() const { return preScaled_.size(); }

  SDL_Renderer* handle() const { return renderer_; }
  // Items the last draw left out because later opaque ones hid them.
  size_t hiddenLastDraw() const { return hiddenCount_; }
  TextCache& texts() { return texts_; }

 private:
  struct SpriteTextures {
    std::shared_ptr<const SpriteArt> art;
    std::vector<SDL_Texture*> levels;  // made on first use
    std::vector<signed char> opaque;   // per level: 1 every pixel opaque, 0 not, -1 not looked at
  };
  // A piece of a picture: where it comes from (level pixels) and where it goes (pixels from the
  // item rectangle's top-left, before rotation).
  struct Patch {
    float sx, sy, sw, sh;
    float dx, dy, dw, dh;
  };

  // A stretched copy: which texture, which part of it, at which size.
  struct ScaledKey {
    const SDL_Texture* texture;
    int x, y, w, h;
    int width, height;
    bool operator<(const ScaledKey& o) const;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    long long lastDraw = 0;  // the draw that last used it
    long long draws = 0;     // draws that used it
  };

  SDL_Renderer* renderer_;
  std::map<std::string, SpriteTextures> sprites_;
  bool preScale_ = false;
  std::map<ScaledKey, Scaled> preScaled_;
  long long draws_ = 0;
  long long preScaledMade_ = 0;
  size_t preScaledPixels_ = 0;
  SDL_Texture* solid_ = nullptr;  // one white pixel for plain rectangles
  TextCache texts_;
  Rect viewport_;
  size_t hiddenCount_ = 0;
  // Per item of the frame being drawn: what it paints over, what it touches, whether it is hidden.
  std::vector<PixelBox> covers_, touches_;
  std::vector<bool> hidden_;

  SpriteTextures& sprite(const std::string& name);
  SDL_Texture* level(SpriteTextures& s, int index);
  bool levelOpaque(SpriteTextures& s, int index);
  void drawItems(const DrawList& list, const PixelBox* region);
  PixelBox touched(const DrawItem& item);
  PixelBox covered(const DrawItem& item);
  SDL_Texture* solid();
  void drawItem(const DrawItem& item);
  void drawRect(const DrawItem& item);
  void drawPicture(const DrawItem& item);
  // A sliced picture's nine pieces, from its level `tw` × `th`.
  static std::vector<Patch> ninePatches(const DrawItem& item, const SpriteArt& art, int tw, int th);
  void drawSprite(const DrawItem& item, SDL_Texture* texture, SDL_Surface* picture, int texWidth,
                  int texHeight, std::vector<Patch> patches);
  // How far a part fill reaches: x up to `x1`, y from `y0` (pixels from the item's top-left).
  static void fillReach(const DrawItem& item, const std::vector<Patch>& patches, float fill, float& x1,
                        float& y0);
  // A patch neither turned nor flipped, from a pre-scaled copy when there is one.
  void copyUpright(const DrawItem& item, SDL_Texture* texture, SDL_Surface* picture, const SDL_Rect& src,
                   const SDL_FRect& dst);
  // The picture's part `source` at width × height, made on first use; null when it cannot be.
  SDL_Texture* preScaled(SDL_Texture* texture, SDL_Surface* picture, const SDL_Rect& source, int width,
                         int height);
  void forgetUnusedPreScaled();
  // Frees the copy and forgets it; returns the copy after it.
  std::map<ScaledKey, Scaled>::iterator forgetPreScaled(std::map<ScaledKey, Scaled>::iterator it);
  void drawRadial(const DrawItem& item, SDL_Texture* texture, Rect content);
  void drawText(const DrawItem& item);
  void setClip(const DrawItem& item, const PixelBox* region);
};

// What the renderer holds now (before presenting), and a picture written as PNG.
bool readRendererPixels(SDL_Renderer* renderer, Picture& out);
bool writePicturePng(const Picture& picture, const std::string& path);

}  // namespace nv::sdl
