/*
 * Turns a draw list into SDL calls, painting items in list order and keeping the textures they
 * need between frames. A draw fills the background, works out which items later opaque ones hide,
 * then clips and paints the others by kind. A picture goes from its cached art to a level of
 * fitting detail, then to one patch or nine, and on to drawSprite(); a partial radial fill becomes
 * a fan of triangles instead. The steps of a draw share viewport_ and draws_, which drawItems()
 * sets before anything reads them. The textures belong to the SDL renderer, so it must still exist
 * when the destructor drops them.
 */
#include "platform/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/render/DrawList.h"
#include "platform/render/sdl/Sprites.h"

namespace nv::sdl {

namespace {

constexpr float kDegToRad = kPi / 180.0f;

// Clamped first, so a colour outside 0 to 1 saturates instead of wrapping round; 0.5 gives 127.5,
// rounded to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The tint stays on the texture after the draw, and items share textures, so it has to be set
// again before each copy.
void tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t, byte(c.a));
}

// Keeps the part of a patch inside [x0,x1]×[y0,y1] (local pixels), shrinking its source alike.
bool clipPatch(float& sx, float& sy, float& sw, float& sh, float& dx, float& dy, float& dw, float& dh,
               float x0, float x1, float y0, float y1) {
  float nx0 = std::max(dx, x0), nx1 = std::min(dx + dw, x1);
  float ny0 = std::max(dy, y0), ny1 = std::min(dy + dh, y1);
  if (nx1 - nx0 <= 0 || ny1 - ny0 <= 0) return false;
  // Texels per local pixel, taken before the sizes below are overwritten. A patch 100 wide showing
  // 50 texels has kx = 0.5; cut to its first 40 pixels, it keeps 20 texels.
  float kx = dw > 0 ? sw / dw : 0, ky = dh > 0 ? sh / dh : 0;
  sx += (nx0 - dx) * kx;
  sw = (nx1 - nx0) * kx;
  sy += (ny0 - dy) * ky;
  sh = (ny1 - ny0) * ky;
  dx = nx0;
  dw = nx1 - nx0;
  dy = ny0;
  dh = ny1 - ny0;
  return true;
}

// Source rectangles are whole texels: round the edges, keeping at least one texel inside.
SDL_Rect sourcePixels(float x, float y, float w, float h, int texWidth, int texHeight) {
  auto span = [](float from, float size, int limit, int& start, int& length) {
    int a = std::clamp(static_cast<int>(std::lround(from)), 0, limit);
    int b = std::clamp(static_cast<int>(std::lround(from + size)), 0, limit);
    // Both edges can round to the same texel: from 3.2 to 3.4 both give 3, so the span becomes 3
    // to 4. At the far end of a texture 3 wide it steps back instead, to 2 to 3.
    if (b <= a) {
      if (a < limit) b = a + 1;
      else a = b - 1;
    }
    start = a;
    length = b - a;
  };
  SDL_Rect r;
  span(x, w, texWidth, r.x, r.w);
  span(y, h, texHeight, r.y, r.h);
  return r;
}

// Local item pixels to window pixels: rotation about the rectangle's centre, clockwise on screen.
SDL_FPoint toWindow(const DrawItem& item, float lx, float ly) {
  float cx = item.rect.w / 2, cy = item.rect.h / 2;
  float dx = lx - cx, dy = ly - cy;
  // With y growing downwards, this rotation turns clockwise on screen: at 90 degrees, a point 10
  // to the right of the centre lands 10 below it.
  float a = item.angle * kDegToRad;
  float c = std::cos(a), s = std::sin(a);
  return {item.rect.x + cx + dx * c - dy * s, item.rect.y + cy + dx * s + dy * c};
}

// Where a picture of texW×texH goes inside the item when its aspect is kept.
Rect contentRect(const DrawItem& item, int texWidth, int texHeight) {
  if (!item.preserveAspect || texWidth <= 0 || texHeight <= 0) return {0, 0, item.rect.w, item.rect.h};
  // The smaller ratio makes the whole picture fit, and the spare room is split evenly. A 20×20
  // picture in a 100×50 item gets k = 2.5, so it is 50×50 and starts at x = 25, y = 0.
  float k = std::min(item.rect.w / texWidth, item.rect.h / texHeight);
  float w = texWidth * k, h = texHeight * k;
  return {(item.rect.w - w) / 2, (item.rect.h - h) / 2, w, h};
}

// Keeping the aspect wins over slicing. levelFor() and drawPicture() both ask here, so the level
// chosen suits the way the picture is then drawn.
bool slicedDraw(const DrawItem& item, const SpriteArt& art) {
  return art.sliced() && item.sliceScale > 0 && !item.preserveAspect;
}

// Smallest level still at least as detailed as the screen needs (they halve in size).
int levelFor(const DrawItem& item, const SpriteArt& art, const Rect& content) {
  int w0 = art.width(), h0 = art.height();
  // A sliced picture's corners are drawn at sliceScale however far the item stretches, so that
  // scale decides. Callers must rule out a zero width or height first, because of the division.
  float need = slicedDraw(item, art) ? item.sliceScale : std::max(content.w / w0, content.h / h0);
  // Rounding down errs towards more detail: a need of 0.3 gives log2(3.33) = 1.7, so level 1, at
  // half size, is used, as level 2 at a quarter would be too coarse. A need of 1 or more takes the
  // full size.
  int lv = need > 0 && need < 1 ? static_cast<int>(std::floor(std::log2(1 / need))) : 0;
  return std::clamp(lv, 0, art.levelCount() - 1);
}

// Every pixel at full alpha; formats it cannot read are taken as not opaque.
bool surfaceOpaque(SDL_Surface* s) {
  if (!s || !s->format) return false;
  if (SDL_HasColorKey(s)) return false;
  // A format without alpha bits cannot be transparent, so its pixels need no reading.
  if (s->format->Amask == 0) return true;
  if (s->format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  // Comparing with the whole mask works wherever the format keeps its alpha bits, and one pixel
  // short of full alpha settles the answer.
  Uint32 mask = s->format->Amask;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

// Where a text picture of width × height goes, in item pixels before rotation.
Rect textBox(const DrawItem& item, int width, int height) {
  float W = item.rect.w, H = item.rect.h;
  // The text keeps its own size, so a long one may reach outside the item; with Right or centred
  // alignment x then turns negative.
  float x = item.align == TextAlign::Left ? 0 : item.align == TextAlign::Right ? W - width : (W - width) / 2;
  float y = (H - height) / 2;
  if (item.angle == 0) {
    // Whole pixels keep the letters sharp.
    x = std::round(item.rect.x + x) - item.rect.x;
    // Rounding is done on the window position and then made relative again: with the item at 10.3
    // and an offset of 5, the text lands on 15 and the offset becomes 4.7.
    y = std::round(item.rect.y + y) - item.rect.y;
  }
  return {x, y, static_cast<float>(width), static_cast<float>(height)};
}

// x1 and y1 lie just past the last pixel, so a plain difference gives the size.
SDL_Rect toSdl(const PixelBox& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), texts_(renderer) {}

SdlRenderer::~SdlRenderer() { dropTextures(); }

// Leaves the renderer usable: sprite(), level() and solid() make their textures again when next
// asked. The pixel count is reset along with the copies, or forgetUnusedPreScaled() would go on
// counting pixels already freed.
void SdlRenderer::dropTextures() {
  for (auto& [key, scaled] : preScaled_)
    if (scaled.texture) SDL_DestroyTexture(scaled.texture);
  preScaled_.clear();
  preScaledPixels_ = 0;
  for (auto& [name, s] : sprites_)
    for (SDL_Texture* t : s.levels)
      if (t) SDL_DestroyTexture(t);
  sprites_.clear();
  if (solid_) SDL_DestroyTexture(solid_);
  solid_ = nullptr;
  texts_.clear();
}

// What the list draws is collected first, then each cache is cut down to it. Hidden and fully
// transparent items count as drawn too, so their textures stay.
void SdlRenderer::keepOnlyWhatIsDrawn(const DrawList& list) {
  std::set<std::string> pictures;
  std::set<TextKey> texts;
  for (const DrawItem& item : list.items) {
    if (item.kind == DrawItem::Kind::Sprite) pictures.insert(item.sprite);
    else if (item.kind == DrawItem::Kind::Text) texts.insert(TextKey::of(item));
  }
  // These addresses are kept for comparing only; the textures behind them are already destroyed.
  std::set<const SDL_Texture*> dropped;
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (pictures.count(it->first)) {
      ++it;
      continue;
    }
    for (SDL_Texture* t : it->second.levels)
      if (t) {
        dropped.insert(t);
        SDL_DestroyTexture(t);
      }
    it = sprites_.erase(it);
  }
  // A copy made from a dropped texture goes with it (a new texture may get its address).
  for (auto it = preScaled_.begin(); it != preScaled_.end();)
    it = dropped.count(it->first.texture) ? forgetPreScaled(it) : std::next(it);
  texts_.keepOnly(texts);
  // Comes after the erasing above, since each erased entry held a share of its art.
  forgetUnheldSpriteArt();
}

// Entries are made on first use, with no textures yet. The returned reference survives later
// insertions, as std::map does not move its elements, but not keepOnlyWhatIsDrawn() or
// dropTextures().
SdlRenderer::SpriteTextures& SdlRenderer::sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  SpriteTextures& s = sprites_[name];
  s.art = sharedSpriteArt(name);
  s.levels.assign(static_cast<size_t>(s.art->levelCount()), nullptr);
  s.opaque.assign(static_cast<size_t>(s.art->levelCount()), -1);
  return s;
}

SDL_Texture* SdlRenderer::level(SpriteTextures& s, int index) {
  index = std::clamp(index, 0, static_cast<int>(s.levels.size()) - 1);
  if (index < 0) return nullptr;
  // A failed creation leaves the slot null, so the next call tries again and callers must expect
  // null. Blending and linear scaling are set once here and stay with the texture.
  if (!s.levels[index]) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s.art->level(index));
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    s.levels[index] = t;
  }
  return s.levels[index];
}

// White multiplied by a tint gives the tint itself, so one texture serves plain rectangles of
// every colour.
SDL_Texture* SdlRenderer::solid() {
  if (!solid_) {
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!px) return nullptr;
    SDL_FillRect(px, nullptr, 0xffffffff);
    solid_ = SDL_CreateTextureFromSurface(renderer_, px);
    SDL_FreeSurface(px);
    if (solid_) SDL_SetTextureBlendMode(solid_, SDL_BLENDMODE_BLEND);
  }
  return solid_;
}

// The answer is remembered because finding it can mean reading every pixel. It looks at the art's
// surface, so no texture has to exist yet.
bool SdlRenderer::levelOpaque(SpriteTextures& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.opaque.size())) return false;
  if (s.opaque[index] < 0) s.opaque[index] = surfaceOpaque(s.art->level(index)) ? 1 : 0;
  return s.opaque[index] == 1;
}

void SdlRenderer::draw(const DrawList& list) { drawItems(list, nullptr); }

void SdlRenderer::drawRegion(const DrawList& list, const PixelBox& region) {
  // Cut to the canvas so the bars around it are never painted over. If nothing is left, no draw
  // takes place and hiddenLastDraw() keeps its earlier value.
  PixelBox inside = region.intersected(outerPixels(list.viewport));
  if (!inside.empty()) drawItems(list, &inside);
}

// Work done stays in the caches, so calling this again with the same list passes quickly over what
// is ready and carries on with the rest.
bool SdlRenderer::prepare(const DrawList& list, double seconds) {
  const Uint64 start = SDL_GetPerformanceCounter();
  const auto spent = [&] {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
  };
  bool done = true;
  for (const DrawItem& item : list.items) {
    // The time is checked between items, never during one, so a slow picture can overrun the
    // limit. With `seconds` at 0, a list with items returns false at once and an empty one returns
    // true.
    if (spent() >= seconds) {
      done = false;
      break;
    }
    // The same test as in drawItem(), so nothing is made for an item that would not be painted.
    if (item.rect.w <= 0 || item.rect.h <= 0 || item.color.a <= 0) continue;
    if (item.kind == DrawItem::Kind::Text) {
      texts_.get(TextKey::of(item));
    } else if (item.kind == DrawItem::Kind::Sprite) {
      SpriteTextures& s = sprite(item.sprite);
      const SpriteArt& art = *s.art;
      // Asks for the very level drawPicture() will choose; another one would leave the first draw
      // to make its texture after all.
      if (art.width() > 0 && art.height() > 0)
        level(s, levelFor(item, art, contentRect(item, art.width(), art.height())));
    }
  }
  return done;
}

Repaint SdlRenderer::changes(const DrawList& before, const DrawList& after) {
  Rect viewport = viewport_;
  // touched() measures against viewport_, so it holds the new list's viewport during the
  // comparison and is put back afterwards.
  viewport_ = after.viewport;
  Repaint r = repaintRegion(before, after, [this](const DrawItem& item) { return touched(item); });
  viewport_ = viewport;
  return r;
}

// Text is measured by its picture, not by the item's rectangle, because it may reach outside it.
// That means the text may have to be made here; one without a texture paints nothing and so
// touches nothing.
PixelBox SdlRenderer::touched(const DrawItem& item) {
  if (item.kind != DrawItem::Kind::Text) return touchedPixels(item, viewport_);
  if (item.rect.w <= 0 || item.rect.h <= 0 || item.color.a <= 0) return {};
  const TextCache::Entry& e = texts_.get(TextKey::of(item));
  if (!e.texture) return {};
  Rect box = textBox(item, e.width, e.height);
  return touchedPixels(item, viewport_, &box);
}

// Errs towards an empty box: claiming too much would make drawItems() leave out something visible,
// while claiming too little just costs a draw. Text, see-through colours and partial fills
// therefore cover nothing.
PixelBox SdlRenderer::covered(const DrawItem& item) {
  if (item.kind == DrawItem::Kind::Text || item.color.a < 1 || item.fill < 1) return {};
  Rect whole{0, 0, item.rect.w, item.rect.h};
  if (item.kind == DrawItem::Kind::Rect) return coveredPixels(item, viewport_, false, whole);
  SpriteTextures& s = sprite(item.sprite);
  const SpriteArt& art = *s.art;
  if (art.width() <= 0 || art.height() <= 0 || art.levelCount() == 0) return {};
  Rect content = contentRect(item, art.width(), art.height());
  int lv = levelFor(item, art, content);
  // Opacity is asked of the level that will be drawn, and the box is that of the content, since an
  // item that keeps its aspect leaves part of its rectangle bare.
  return coveredPixels(item, viewport_, levelOpaque(s, lv), content);
}

void SdlRenderer::drawItems(const DrawList& list, const PixelBox* region) {
  // Counted before any item is drawn, since the pre-scaled copies are stamped with this number and
  // aged by it.
  ++draws_;
  viewport_ = list.viewport;
  // Background and bars replace what was there; blending is switched back on below for the items.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  if (!region) {
    Color bar = Color::rgb(kBarColor);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, byte(bar.r), byte(bar.g), byte(bar.b), 255);
    SDL_RenderClear(renderer_);
  }
  SDL_Rect view = region ? toSdl(*region) : toSdl(outerPixels(list.viewport));
  // In a region draw the clip is set before the background fill, and the bars are not cleared, so
  // the rest of the target keeps its pixels.
  if (region) SDL_RenderSetClipRect(renderer_, &view);
  const Color& bg = list.background;
  SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
  SDL_RenderFillRect(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // Covers are few (backgrounds, panels), so the pixels each item touches are asked for only
  // when one is there or when a region is drawn.
  // The per-item lists are kept between frames rather than made again for each one.
  const size_t n = list.items.size();
  covers_.resize(n);
  // All covers are gathered before any painting, because an item is hidden by ones that come later
  // in the list.
  bool anyCover = false;
  for (size_t i = 0; i < n; ++i) {
    covers_[i] = covered(list.items[i]);
    anyCover = anyCover || !covers_[i].empty();
  }
  if (anyCover || region) {
    touches_.resize(n);
    for (size_t i = 0; i < n; ++i) touches_[i] = touched(list.items[i]);
  }
  // touches_ is filled in this case, as the hidden test needs it. Otherwise it may hold an earlier
  // frame's boxes, and nothing below reads it unless a region is given.
  if (anyCover) hidden_ = hiddenItems(touches_, covers_);
  else hidden_.assign(n, false);
  hiddenCount_ = 0;
  for (size_t i = 0; i < n; ++i) {
    if (hidden_[i]) {
      ++hiddenCount_;
      continue;
    }
    // A region draw always has touches_ filled for this frame. Items skipped here lie outside the
    // region and are not counted as hidden.
    if (region && !touches_[i].intersects(*region)) continue;
    setClip(list.items[i], region);
    drawItem(list.items[i]);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Runs after the items, so copies used in this draw already carry its number.
  if (preScale_) forgetUnusedPreScaled();
}

// A clip with no width or height means the item has none, so the viewport alone limits it.
void SdlRenderer::setClip(const DrawItem& item, const PixelBox* region) {
  Rect r = viewport_;
  if (item.clip.w > 0 && item.clip.h > 0) {
    float x0 = std::max(r.x, item.clip.x), y0 = std::max(r.y, item.clip.y);
    float x1 = std::min(r.x + r.w, item.clip.x + item.clip.w),
          y1 = std::min(r.y + r.h, item.clip.y + item.clip.h);
    // Rectangles that do not meet would give a negative size: a viewport ending at 100 and a clip
    // starting at 150 give -50, held at 0.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  PixelBox box = outerPixels(r);
  if (region) box = box.intersected(*region);
  SDL_Rect clip = toSdl(box);
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::drawItem(const DrawItem& item) {
  // The steps that follow divide by the item's sizes, so empty items have to stop here.
  if (item.rect.w <= 0 || item.rect.h <= 0 || item.color.a <= 0) return;
  switch (item.kind) {
    case DrawItem::Kind::Text:
      drawText(item);
      return;
    case DrawItem::Kind::Rect:
      drawRect(item);
      return;
    case DrawItem::Kind::Sprite:
      drawPicture(item);
      return;
  }
}

void SdlRenderer::drawRect(const DrawItem& item) {
  SDL_Texture* t = solid();
  if (!t) return;
  if (item.fillMethod == FillMethod::Radial && item.fill < 1) {
    drawRadial(item, t, {0, 0, item.rect.w, item.rect.h});
    return;
  }
  // The null picture keeps rectangles away from the pre-scaled copies: stretching one flat texel
  // needs none.
  drawSprite(item, t, nullptr, 1, 1, {{0, 0, 1, 1, 0, 0, item.rect.w, item.rect.h}});
}

void SdlRenderer::drawPicture(const DrawItem& item) {
  SpriteTextures& s = sprite(item.sprite);
  const SpriteArt& art = *s.art;
  int w0 = art.width(), h0 = art.height();
  if (w0 <= 0 || h0 <= 0) return;
  Rect content = contentRect(item, w0, h0);
  bool sliced = slicedDraw(item, art);
  int lv = levelFor(item, art, content);
  SDL_Texture* t = level(s, lv);
  if (!t) return;
  // The surface is passed on beside its texture because copyUpright() may need its pixels to make
  // a stretched copy.
  SDL_Surface* picture = art.level(lv);
  if (!picture) return;
  int tw = picture->w, th = picture->h;

  // A partial radial fill spreads the whole picture over its content box, so the nine-patch
  // borders are not applied to it.
  if (item.fillMethod == FillMethod::Radial && item.fill < 1) {
    drawRadial(item, t, content);
    return;
  }

  std::vector<Patch> patches;
  if (!sliced)
    patches.push_back(
        {0, 0, static_cast<float>(tw), static_cast<float>(th), content.x, content.y, content.w, content.h});
  else patches = ninePatches(item, art, tw, th);
  drawSprite(item, t, picture, tw, th, std::move(patches));
}

std::vector<SdlRenderer::Patch> SdlRenderer::ninePatches(const DrawItem& item, const SpriteArt& art, int tw,
                                                         int th) {
  // Borders are given in full-size pixels, but the source is a smaller level: for art 200 wide
  // drawn from a level 100 wide, ks is 0.5 and a border of 20 becomes 10 texels.
  float ks = static_cast<float>(tw) / art.width();  // level pixels per full-size pixel
  // The corners keep their size on screen, edges and middle stretch.
  float l = art.border[0] * item.sliceScale, t0 = art.border[1] * item.sliceScale;
  float r = art.border[2] * item.sliceScale, b = art.border[3] * item.sliceScale;
  // In an item too narrow for both borders they shrink in proportion and meet: 30 and 10 in a
  // width of 20 become 15 and 5. The source borders stay whole, so the corners are squeezed, not
  // cut.
  if (l + r > item.rect.w) {
    float k = item.rect.w / (l + r);
    l *= k;
    r *= k;
  }
  if (t0 + b > item.rect.h) {
    float k = item.rect.h / (t0 + b);
    t0 *= k;
    b *= k;
  }
  float dxs[4] = {0, l, item.rect.w - r, item.rect.w};
  float dys[4] = {0, t0, item.rect.h - b, item.rect.h};
  float sxs[4] = {0, art.border[0] * ks, tw - art.border[2] * ks, static_cast<float>(tw)};
  float sys[4] = {0, art.border[1] * ks, th - art.border[3] * ks, static_cast<float>(th)};
  std::vector<Patch> patches;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Patch p{sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row],
              dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]};
      // A missing border, or borders that meet, leave pieces without width or height. These are
      // dropped, so fewer than nine may come back.
      if (p.dw > 0 && p.dh > 0 && p.sw > 0 && p.sh > 0) patches.push_back(p);
    }
  return patches;
}

void SdlRenderer::drawSprite(const DrawItem& item, SDL_Texture* texture, SDL_Surface* picture, int texWidth,
                             int texHeight, std::vector<Patch> patches) {
  float W = item.rect.w, H = item.rect.h;
  float fill = std::clamp(item.fill, 0.0f, 1.0f);
  if (fill <= 0) return;
  float x1 = W, y0 = 0;
  // The reach is worked out once over all patches, so a partial fill runs across a nine-patch as
  // if it were one picture.
  fillReach(item, patches, fill, x1, y0);
  tint(texture, item.color);
  int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
  for (Patch p : patches) {
    if (!clipPatch(p.sx, p.sy, p.sw, p.sh, p.dx, p.dy, p.dw, p.dh, 0, x1, y0, H)) continue;
    // Clipping came first, in the picture's own orientation, so a flip also mirrors the fill: a
    // quarter of an item 100 wide is 0 to 25, moved to 75 to 100. SDL mirrors the texels inside
    // the patch.
    if (item.flipX) p.dx = W - p.dx - p.dw;
    if (item.flipY) p.dy = H - p.dy - p.dh;
    SDL_Rect src = sourcePixels(p.sx, p.sy, p.sw, p.sh, texWidth, texHeight);
    SDL_FRect dst{item.rect.x + p.dx, item.rect.y + p.dy, p.dw, p.dh};
    if (item.angle == 0 && patches.size() > 1) {
      // Neighbouring patches share whole-pixel edges, so no renderer leaves a seam between them.
      float x0 = std::round(dst.x), y0p = std::round(dst.y);
      // Both edges are rounded, not the width. A patch from 10.4 to 15.6 becomes 10 to 16, and its
      // neighbour, starting at 15.6, begins at 16 too.
      dst = {x0, y0p, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0p};
      if (dst.w <= 0 || dst.h <= 0) continue;
    }
    if (item.angle == 0 && flip == 0) {
      copyUpright(item, texture, picture, src, dst);
    } else {
      // SDL wants the pivot relative to the patch's own corner. Giving each patch the item's
      // centre makes them turn as one; for a patch at 75 in an item 100 wide, it is -25.
      SDL_FPoint centre{W / 2 - p.dx, H / 2 - p.dy};
      SDL_RenderCopyExF(renderer_, texture, &src, &dst, item.angle, &centre,
                        static_cast<SDL_RendererFlip>(flip));
    }
  }
}

void SdlRenderer::fillReach(const DrawItem& item, const std::vector<Patch>& patches, float fill, float& x1,
                            float& y0) {
  // Horizontal from the left, vertical from the bottom, in the picture's own orientation.
  if (fill < 1 && item.fillMethod == FillMethod::Horizontal) {
    // Measured over the patches, not the item, because a picture that keeps its aspect may be
    // narrower. Content from 25 to 75 filled to 0.2 ends at 25 + 50 * 0.2 = 35.
    float left = item.rect.w, right = 0;
    for (auto& p : patches) {
      left = std::min(left, p.dx);
      right = std::max(right, p.dx + p.dw);
    }
    x1 = left + (right - left) * fill;
  } else if (fill < 1 && item.fillMethod == FillMethod::Vertical) {
    float top = item.rect.h, bottom = 0;
    for (auto& p : patches) {
      top = std::min(top, p.dy);
      bottom = std::max(bottom, p.dy + p.dh);
    }
    // Grows upwards from the bottom: content from 0 to 50 filled to 0.2 shows from y = 40 down.
    y0 = bottom - (bottom - top) * fill;
  }
}

void SdlRenderer::copyUpright(const DrawItem& item, SDL_Texture* texture, SDL_Surface* picture,
                              const SDL_Rect& src, const SDL_FRect& dst) {
  // The whole pixels SDL's software renderer would cover (it cuts the fractions off).
  SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
              static_cast<int>(dst.h)};
  bool stretched = at.w != src.w || at.h != src.h;
  // A patch already at its source size needs no copy, and one thinner than a pixel cannot have
  // one. These, and copies that could not be made, are drawn from the texture itself.
  SDL_Texture* copy = preScale_ && picture && stretched && at.w > 0 && at.h > 0
                          ? preScaled(texture, picture, src, at.w, at.h)
                          : nullptr;
  if (copy) {
    // The copy is a texture of its own, so the tint drawSprite() put on the original does not
    // reach it.
    tint(copy, item.color);
    // The target has exactly the copy's size, so nothing is resampled and a clip cannot change the
    // pixels inside it.
    SDL_RenderCopy(renderer_, copy, nullptr, &at);
  } else {
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  }
}

bool SdlRenderer::ScaledKey::operator<(const ScaledKey& o) const {
  auto tie = [](const ScaledKey& k) { return std::tie(k.texture, k.x, k.y, k.w, k.h, k.width, k.height); };
  // All the fields take part, so the same piece at two sizes makes two copies; one left out would
  // hand back a copy of the wrong size.
  return tie(*this) < tie(o);
}

void SdlRenderer::preScaleStretched(bool on) {
  preScale_ = on;
  // Frees the pictures and texts as well as the copies, so the next draw makes them afresh.
  if (!on) dropTextures();
}

SDL_Texture* SdlRenderer::preScaled(SDL_Texture* texture, SDL_Surface* picture, const SDL_Rect& source,
                                    int width, int height) {
  ScaledKey key{texture, source.x, source.y, source.w, source.h, width, height};
  auto it = preScaled_.find(key);
  if (it == preScaled_.end()) {
    // As SDL stretches a picture before blending it: linearly, with no blending or tint, into a
    // picture of the size on screen; the tint and blending come with the copy.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture->format->format);
    SDL_Texture* made = nullptr;
    if (scaled && SDL_SoftStretchLinear(picture, &source, scaled, nullptr) == 0) {
      made = SDL_CreateTextureFromSurface(renderer_, scaled);
      if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    }
    if (scaled) SDL_FreeSurface(scaled);
    // A failed copy is stored too, as null, so it is not tried again on each draw. It counts
    // towards the totals like the others, and forgetPreScaled() takes the same pixels off again.
    ++preScaledMade_;
    preScaledPixels_ += static_cast<size_t>(width) * static_cast<size_t>(height);
    // Stamped with the draw before this one, so that the check below counts the present draw as
    // its first.
    it = preScaled_.emplace(key, Scaled{made, draws_ - 1, 0}).first;
  }
  // Several patches or items may share a copy within one draw; that still counts as a single draw,
  // since `draws` tells lasting copies from passing ones.
  if (it->second.lastDraw != draws_) ++it->second.draws;
  it->second.lastDraw = draws_;
  return it->second.texture;
}

// Copies not used for a while go, those of one draw only (a card turning makes a new one every
// frame) at once, and the oldest go first once the copies hold more pixels than a few screens.
void SdlRenderer::forgetUnusedPreScaled() {
  constexpr long long kKeepDraws = 120;
  constexpr long long kKeepOnceUsed = 2;
  // 16 × 1,048,576 pixels, about eight screens of 1920×1080.
  constexpr size_t kMaxPixels = 16u << 20;
  // A copy used once, in draw 10, is kept through draw 12 and goes at the end of draw 13; one used
  // in two draws or more lasts 120 draws after its last use.
  for (auto it = preScaled_.begin(); it != preScaled_.end();)
    it = draws_ - it->second.lastDraw > (it->second.draws > 1 ? kKeepDraws : kKeepOnceUsed)
             ? forgetPreScaled(it)
             : std::next(it);
  // The limit holds even if the present draw alone goes over it. Copies just used may then go too,
  // and are made again when next needed.
  while (preScaledPixels_ > kMaxPixels && !preScaled_.empty()) {
    auto oldest = preScaled_.begin();
    for (auto it = preScaled_.begin(); it != preScaled_.end(); ++it)
      if (it->second.lastDraw < oldest->second.lastDraw) oldest = it;
    forgetPreScaled(oldest);
  }
}

// Every removal of a single copy comes through here, so the texture, the pixel count and the map
// entry stay in step. The caller's iterator is dead afterwards and must be replaced by the
// returned one.
std::map<SdlRenderer::ScaledKey, SdlRenderer::Scaled>::iterator SdlRenderer::forgetPreScaled(
    std::map<ScaledKey, Scaled>::iterator it) {
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  preScaledPixels_ -= static_cast<size_t>(it->first.width) * static_cast<size_t>(it->first.height);
  return preScaled_.erase(it);
}

void SdlRenderer::drawRadial(const DrawItem& item, SDL_Texture* texture, Rect content) {
  // A fan from the centre, clockwise from twelve o'clock; the rectangle's corners are fan
  // points too, so its edges stay straight.
  float sweep = std::clamp(item.fill, 0.0f, 1.0f) * 2 * kPi;
  float hw = content.w / 2, hh = content.h / 2;
  float cx = content.x + hw, cy = content.y + hh;
  // The angle from straight up to the top right corner: 45 degrees for a square, about 63 for
  // content 200×100. The other three mirror it, and the list runs in rising order.
  float corner = std::atan2(hw, hh);
  std::vector<float> angles{0};
  for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
    if (a < sweep) angles.push_back(a);
  angles.push_back(sweep);

  // The tint travels in the vertices here, not on the texture as in tint().
  Uint8 r = byte(item.color.r), g = byte(item.color.g), b = byte(item.color.b), a = byte(item.color.a);
  auto vertex = [&](float lx, float ly) {
    SDL_Vertex v;
    // Just the position is flipped; the texture coordinates below still come from the unflipped
    // point. So the picture is mirrored along with the fan, which then runs anticlockwise under a
    // single flip.
    v.position = toWindow(item, item.flipX ? item.rect.w - lx : lx, item.flipY ? item.rect.h - ly : ly);
    v.color = {r, g, b, a};
    v.tex_coord = {(lx - content.x) / content.w, (ly - content.y) / content.h};
    return v;
  };
  auto edge = [&](float angle) {
    // Angle 0 points up and grows clockwise, hence sine for x and minus cosine for y.
    float dx = std::sin(angle), dy = -std::cos(angle);
    // The ray stops at whichever side it meets first. One nearly parallel to a side would divide
    // by almost zero, so that side counts as very far away: at 90 degrees in content 200×100, t is
    // the half width, 100.
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
    return vertex(cx + dx * t, cy + dy * t);
  };
  std::vector<SDL_Vertex> verts;
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    // An empty sweep has equal first and last angles and so yields no triangles.
    if (angles[i + 1] - angles[i] <= 0) continue;
    verts.push_back(vertex(cx, cy));
    verts.push_back(edge(angles[i]));
    verts.push_back(edge(angles[i + 1]));
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  if (!verts.empty())
    SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlRenderer::drawText(const DrawItem& item) {
  const TextCache::Entry& e = texts_.get(TextKey::of(item));
  if (!e.texture) return;
  float W = item.rect.w, H = item.rect.h;
  // The same key and box as in touched(), so the pixels reported for a repaint match the ones
  // painted here.
  Rect box = textBox(item, e.width, e.height);
  float x = box.x, y = box.y;
  // The colour tint is neutral, so the text picture shows in its own colours; just the alpha is
  // taken from the item at this point.
  SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e.texture, byte(item.color.a));
  SDL_FRect dst{item.rect.x + x, item.rect.y + y, static_cast<float>(e.width), static_cast<float>(e.height)};
  int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
  if (item.angle == 0 && flip == 0) {
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
  } else {
    // The pivot is the item's centre seen from the text's corner, so text aligned left or right
    // swings with its item instead of turning about its own middle.
    SDL_FPoint centre{W / 2 - x, H / 2 - y};
    SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, item.angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

}  // namespace nv::sdl
