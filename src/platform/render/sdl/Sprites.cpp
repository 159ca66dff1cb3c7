#include "platform/render/sdl/Sprites.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/Painting.h"
#include "platform/render/Pictures.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/ArtStore.h"
#include "platform/render/sdl/Fonts.h"

namespace nv::sdl {

namespace {

using namespace shape;

// Emoji --------------------------------------------------------------------

struct EmojiName {
  const char* name;
  unsigned codePoint;
};

// Single code points only: the text engine has no shaping, so sequences would fall apart.
const EmojiName kEmoji[] = {
    // foods
    {"apple", 0x1F34E},
    {"green_apple", 0x1F34F},
    {"banana", 0x1F34C},
    {"grapes", 0x1F347},
    {"watermelon", 0x1F349},
    {"strawberry", 0x1F353},
    {"cherries", 0x1F352},
    {"pear", 0x1F350},
    {"orange", 0x1F34A},
    {"lemon", 0x1F34B},
    {"peach", 0x1F351},
    {"pineapple", 0x1F34D},
    {"mango", 0x1F96D},
    {"kiwi", 0x1F95D},
    {"coconut", 0x1F965},
    {"avocado", 0x1F951},
    {"blueberries", 0x1FAD0},
    {"melon", 0x1F348},
    {"carrot", 0x1F955},
    {"corn", 0x1F33D},
    {"broccoli", 0x1F966},
    {"tomato", 0x1F345},
    {"potato", 0x1F954},
    {"eggplant", 0x1F346},
    {"cucumber", 0x1F952},
    {"pepper", 0x1FAD1},
    {"onion", 0x1F9C5},
    {"cheese", 0x1F9C0},
    {"bread", 0x1F35E},
    {"croissant", 0x1F950},
    {"pancakes", 0x1F95E},
    {"egg", 0x1F95A},
    {"milk", 0x1F95B},
    {"juice", 0x1F9C3},
    {"cookie", 0x1F36A},
    {"cake", 0x1F370},
    {"birthday_cake", 0x1F382},
    {"cupcake", 0x1F9C1},
    {"pie", 0x1F967},
    {"donut", 0x1F369},
    {"candy", 0x1F36C},
    {"lollipop", 0x1F36D},
    {"chocolate", 0x1F36B},
    {"icecream", 0x1F366},
    {"shaved_ice", 0x1F367},
    {"honey", 0x1F36F},
    {"popcorn", 0x1F37F},
    {"pretzel", 0x1F968},
    {"pizza", 0x1F355},
    {"burger", 0x1F354},
    {"fries", 0x1F35F},
    {"hotdog", 0x1F32D},
    {"sandwich", 0x1F96A},
    {"taco", 0x1F32E},
    // animals
    {"bear", 0x1F43B},
    {"cat", 0x1F431},
    {"dog", 0x1F436},
    {"rabbit", 0x1F430},
    {"monkey", 0x1F435},
    {"panda", 0x1F43C},
    {"frog", 0x1F438},
    {"pig", 0x1F437},
    {"lion", 0x1F981},
    {"chick", 0x1F425},
    {"koala", 0x1F428},
    {"tiger", 0x1F42F},
    {"fox", 0x1F98A},
    {"mouse", 0x1F42D},
    {"cow", 0x1F42E},
    {"unicorn", 0x1F984},
    {"hamster", 0x1F439},
    // faces
    {"smile", 0x1F60A},
    {"laugh", 0x1F604},
    {"yum", 0x1F60B},
    {"sad", 0x1F622},
    {"star-eyes", 0x1F929},
    {"heart_eyes", 0x1F60D},
    {"wow", 0x1F62E},
    {"wink", 0x1F609},
    {"sleepy", 0x1F634},
    {"moon", 0x1F319},
    {"globe", 0x1F30D},
    {"gear", 0x2699},
    {"speaking_head", 0x1F5E3},
    {"thinking", 0x1F914},
    {"cool", 0x1F60E},
    // stars
    {"star", 0x2B50},
    {"glowstar", 0x1F31F},
    {"sparkles", 0x2728},
    // hands
    {"point_up", 0x1F446},
    {"point_down", 0x1F447},
    {"point_left", 0x1F448},
    {"point_right", 0x1F449},
    {"thumbs_up", 0x1F44D},
    {"clap", 0x1F44F},
    {"wave", 0x1F44B},
    // marks
    {"tick", 0x2705},
    {"cross", 0x274C},
    {"question", 0x2753},
    {"exclamation", 0x2757},
    // buttons
    {"home", 0x1F3E0},
    {"sound_on", 0x1F50A},
    {"sound_off", 0x1F507},
    {"music", 0x1F3B5},
    {"play", 0x25B6},
    {"pause", 0x23F8},
    {"replay", 0x1F501},
    {"video", 0x1F3AC},
    {"coin", 0x1FA99},
    {"clock", 0x23F0},
    {"hourglass", 0x23F3},
    {"gift", 0x1F381},
    {"share", 0x1F4E4},
    {"trophy", 0x1F3C6},
    {"medal", 0x1F3C5},
    {"heart", 0x2764},
    {"lock", 0x1F512},
    {"unlock", 0x1F513},
    {"bell", 0x1F514},
    {"gamepad", 0x1F3AE},
    // fun
    {"balloon", 0x1F388},
    {"party", 0x1F389},
    {"rainbow", 0x1F308},
    {"sun", 0x1F31E},
    {"package", 0x1F4E6},
    {"basket", 0x1F9FA},
};

// Painters -------------------------------------------------------------------

ShapeCanvas paintPlaceholder() {
  ShapeCanvas c(64, 64);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      c.fill(roundedRect(x * 16.0f, y * 16.0f, 16, 16, 0), (x + y) % 2 ? hex(0xff00ff) : hex(0xffc0ff));
  // A question mark from strokes, so it needs no font.
  Color ink = hex(0x202020);
  const float hook[][2] = {{22, 22}, {26, 15}, {33, 13}, {40, 16}, {42, 23}, {38, 29}, {32, 33}, {32, 40}};
  for (size_t i = 0; i + 1 < std::size(hook); ++i)
    c.fill(segment(hook[i][0], hook[i][1], hook[i + 1][0], hook[i + 1][1], 3.5f), ink);
  c.fill(circle(32, 50, 4), ink);
  return c;
}

// Surfaces ------------------------------------------------------------------

// One premultiplied canvas pixel as ARGB8888, straight alpha, each channel rounded half up.
#if defined(__SSE2__)
// The four channels at once, through the same float steps as one at a time (dividing by an
// alpha of one changes nothing), so the same bytes in a fraction of the instructions.
inline Uint32 straightPixel(const float* p) {
  const float a = p[3];
  if (a <= 0) return 0;
  const __m128 premultiplied = _mm_loadu_ps(p);
  const __m128 bgra = _mm_shuffle_ps(premultiplied, premultiplied, _MM_SHUFFLE(3, 0, 1, 2));
  const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  const __m128 straight =
      _mm_or_ps(_mm_and_ps(alphaLane, bgra), _mm_andnot_ps(alphaLane, _mm_div_ps(bgra, _mm_set1_ps(a))));
  const __m128 clamped = _mm_min_ps(_mm_max_ps(straight, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  const __m128i bytes =
      _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  const __m128i words = _mm_packs_epi32(bytes, bytes);
  return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#else
inline Uint32 straightPixel(const float* p) {
  // Rounds half up by hand: std::lround is a library call per channel, most of this loop's time.
  auto byte = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  const float a = p[3];
  if (a <= 0) return 0;
  if (a == 1) return 0xff000000u | (byte(p[0]) << 16) | (byte(p[1]) << 8) | byte(p[2]);
  return (byte(a) << 24) | (byte(p[0] / a) << 16) | (byte(p[1] / a) << 8) | byte(p[2] / a);
}
#endif

// ARGB8888, straight alpha; the caller frees it.
SDL_Surface* toSurface(const ShapeCanvas& canvas) {
  const int width = canvas.width(), height = canvas.height();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  // Straight alpha as ShapeCanvas::pixel() gives it, read in place.
  // A painted row is mostly runs of one colour (a fill's inside, a gradient's row): a pixel the
  // same as the last one turned, to the bit, is the same bytes.
  const float* p = canvas.premultiplied();
  const float* turned = p;
  Uint32 last = straightPixel(p);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < width; ++x, p += 4) {
      if (std::memcmp(p, turned, 4 * sizeof(float)) != 0) {
        last = straightPixel(p);
        turned = p;
      }
      row[x] = last;
    }
  }
  return s;
}

// Half-size copy with a 2×2 box filter in premultiplied space, so edges do not darken. Whole
// numbers throughout: each channel is the alpha-weighted mean, rounded half up.
SDL_Surface* halfSize(SDL_Surface* src) {
  int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  auto at = [src](int x, int y) {
    x = std::min(x, src->w - 1);
    y = std::min(y, src->h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    const auto* top =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + 2 * y * src->pitch);
    const auto* bottom =
        2 * y + 1 < src->h ? reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(top) + src->pitch)
                           : top;
    for (int x = 0; x < w; ++x) {
      Uint32 a = 0, r = 0, g = 0, b = 0;
      bool inside = 2 * x + 1 < src->w;
      if (inside) {
        // Four clear pixels, or four opaque ones (whose weighted mean is the plain one), are
        // most of a picture: the same bytes as below without the weighting.
        const Uint32 p0 = top[2 * x], p1 = top[2 * x + 1], p2 = bottom[2 * x], p3 = bottom[2 * x + 1];
        if (((p0 | p1 | p2 | p3) >> 24) == 0) {
          row[x] = 0;
          continue;
        }
        if (((p0 & p1 & p2 & p3) >> 24) == 0xff) {
          auto mean = [&](int shift) {
            return (((p0 >> shift) & 0xff) + ((p1 >> shift) & 0xff) + ((p2 >> shift) & 0xff) +
                    ((p3 >> shift) & 0xff) + 2) /
                   4;
          };
          row[x] = 0xff000000u | (mean(16) << 16) | (mean(8) << 8) | mean(0);
          continue;
        }
      }
      for (int k = 0; k < 4; ++k) {
        Uint32 p = inside ? (k >> 1 ? bottom : top)[2 * x + (k & 1)] : at(2 * x + (k & 1), 2 * y + (k >> 1));
        Uint32 pa = p >> 24;
        a += pa;
        r += ((p >> 16) & 0xff) * pa;
        g += ((p >> 8) & 0xff) * pa;
        b += (p & 0xff) * pa;
      }
      Uint32 out = 0;
      if (a == 4 * 255) {
        // Opaque: the weighted mean is the plain one, (sum * 255 * 2 + a) / (2a) == (sum + 2) / 4.
        out = 0xff000000u | (((r / 255 + 2) / 4) << 16) | (((g / 255 + 2) / 4) << 8) | ((b / 255 + 2) / 4);
      } else if (a > 0) {
        auto ch = [a](Uint32 v) { return std::min<Uint32>((2 * v + a) / (2 * a), 255); };
        out = ((a + 2) / 4 << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
      }
      row[x] = out;
    }
  }
  return dst;
}

std::unique_ptr<SpriteArt> makeArt(SDL_Surface* full, const int border[4]) {
  auto art = std::make_unique<SpriteArt>();
  if (!full) return art;
  for (int i = 0; i < 4; ++i) art->border[i] = border[i];
  art->setFull(full);
  return art;
}

// The emoji's visible content, centred in a square with a small clear margin.
SDL_Surface* renderEmoji(unsigned codePoint) {
  SDL_Surface* glyph = renderEmojiGlyph(codePoint);
  if (!glyph) return nullptr;
  // The font's own glyph is ARGB8888 already; a copy would be the same pixels.
  SDL_Surface* argb = glyph;
  if (glyph->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
  }
  if (!argb) return nullptr;
  // Each row's first and last visible pixel, looked for from either end.
  int minX = argb->w, minY = argb->h, maxX = -1, maxY = -1;
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    int first = 0;
    while (first < argb->w && (row[first] >> 24) <= 8) ++first;
    if (first == argb->w) continue;
    int last = argb->w - 1;
    while ((row[last] >> 24) <= 8) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = y;
  }
  if (maxX < 0) {
    SDL_FreeSurface(argb);
    return nullptr;
  }
  constexpr int kMargin = 2;
  int w = maxX - minX + 1, h = maxY - minY + 1;
  int side = std::max(w, h) + 2 * kMargin;
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (square) {
    SDL_FillRect(square, nullptr, 0);
    SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
    SDL_Rect src{minX, minY, w, h};
    SDL_Rect dst{(side - w) / 2, (side - h) / 2, w, h};
    SDL_BlitSurface(argb, &src, square, &dst);
  }
  SDL_FreeSurface(argb);
  return square;
}

// A painted picture keeps the revision it was painted from: a name added again is painted afresh.
struct CachedArt {
  std::shared_ptr<SpriteArt> art;
  unsigned revision = 0;
};

// Painted pictures up to this revision were added at start-up, before the store opened.
unsigned& keptUpToRevision() {
  static unsigned revision = 0;
  return revision;
}

std::map<std::string, CachedArt>& artCache() {
  static std::map<std::string, CachedArt> cache;
  return cache;
}

}  // namespace

int SpriteArt::width() const { return count_ > 0 ? levels_[0]->w : 0; }
int SpriteArt::height() const { return count_ > 0 ? levels_[0]->h : 0; }

void SpriteArt::setFull(SDL_Surface* full) {
  for (SDL_Surface* s : levels_)
    if (s) SDL_FreeSurface(s);
  levels_.clear();
  count_ = 0;
  if (!full) return;
  int w = full->w, h = full->h;
  count_ = 1;
  while (w >= 16 && h >= 16) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    ++count_;
  }
  levels_.assign(static_cast<size_t>(count_), nullptr);
  levels_[0] = full;
}

SDL_Surface* SpriteArt::level(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  for (int i = 1; i <= index && levels_[static_cast<size_t>(i - 1)]; ++i)
    if (!levels_[static_cast<size_t>(i)])
      levels_[static_cast<size_t>(i)] = halfSize(levels_[static_cast<size_t>(i - 1)]);
  return levels_[static_cast<size_t>(index)];
}

SpriteArt::~SpriteArt() { setFull(nullptr); }

unsigned emojiCodePoint(const std::string& name) {
  for (const EmojiName& e : kEmoji)
    if (name == e.name) return e.codePoint;
  return 0;
}

namespace {
const std::shared_ptr<const SpriteArt>& sharedPlaceholder() {
  static const std::shared_ptr<const SpriteArt> art = [] {
    const int none[4] = {0, 0, 0, 0};
    return std::shared_ptr<const SpriteArt>(makeArt(toSurface(paintPlaceholder()), none));
  }();
  return art;
}
}  // namespace

const SpriteArt& placeholderArt() { return *sharedPlaceholder(); }

const SpriteArt& spriteArt(const std::string& name) { return *sharedSpriteArt(name); }

void forgetUnheldSpriteArt() {
  auto& cache = artCache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (!it->second.art || it->second.art.use_count() == 1) it = cache.erase(it);
    else ++it;
  }
}

std::shared_ptr<const SpriteArt> sharedSpriteArt(const std::string& name) {
  auto& cache = artCache();
  unsigned cp = emojiCodePoint(name);
  const Pictures::Entry* painted = cp ? nullptr : Pictures::find(name);
  unsigned revision = painted ? painted->revision : 0;
  if (auto it = cache.find(name); it != cache.end() && it->second.revision == revision)
    return it->second.art ? it->second.art : sharedPlaceholder();
  std::unique_ptr<SpriteArt> art;
  const int none[4] = {0, 0, 0, 0};
  if (cp) {
    std::string key = "emoji-" + name;
    if (auto kept = std::make_unique<SpriteArt>(); ArtStore::load(key, none, *kept)) {
      art = std::move(kept);
    } else if (emojiFont()) {  // without the font, its own log line says why emoji are placeholders
      if (SDL_Surface* s = renderEmoji(cp)) art = makeArt(s, none);
      else Log::once("emoji:" + name, "emoji '" + name + "' could not be drawn: showing a placeholder");
      if (art) ArtStore::save(key, *art);
    }
  } else if (painted) {
    const Pictures::Borders& b = painted->borders;
    const int border[4] = {b.left, b.top, b.right, b.bottom};
    // A picture added again after the store opened may paint differently: it is not kept.
    bool keep = revision <= keptUpToRevision();
    std::string key = "painted-" + name + "-" + std::to_string(revision);
    if (auto kept = std::make_unique<SpriteArt>(); keep && ArtStore::load(key, border, *kept)) {
      art = std::move(kept);
    } else {
      art = makeArt(toSurface(painted->paint()), border);
      if (keep && art && art->levelCount() > 0) ArtStore::save(key, *art);
    }
  } else {
    Log::once("sprite:" + name, "unknown sprite '" + name + "': showing a placeholder");
  }
  if (art && art->levelCount() == 0) art.reset();
  auto& slot = cache[name];
  slot = CachedArt{std::move(art), revision};
  return slot.art ? slot.art : sharedPlaceholder();
}

}  // namespace nv::sdl

namespace nv {

bool keepPicturesBetweenLaunches(const std::string& dir) {
  sdl::keptUpToRevision() = Pictures::latestRevision();
  FontFiles fonts = fontFiles();
  return sdl::ArtStore::open(dir, sdl::ArtStore::currentStamp(fonts.emoji, {fonts.regular, fonts.bold}));
}

void dropKeptPictures(const std::string& dir) { sdl::ArtStore::dropFolder(dir); }

bool hasSprite(const std::string& name) { return sdl::emojiCodePoint(name) != 0 || Pictures::has(name); }

std::vector<std::string> spriteNames() {
  std::vector<std::string> out;
  for (const auto& e : sdl::kEmoji) out.push_back(e.name);
  for (const std::string& name : Pictures::names()) out.push_back(name);
  return out;
}

}  // namespace nv
