#include "platform/render/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/sdl/ArtStore.h"
#include "platform/render/sdl/Fonts.h"
#include "platform/render/sdl/Sprites.h"

namespace nv::sdl {

namespace {
std::uint32_t packRgb(Color c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}
SDL_Color unpackRgb(std::uint32_t rgb) {
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}
int wrappedAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_CENTER;
  }
}
}  // namespace

TextKey TextKey::of(const DrawItem& item) {
  TextKey k;
  k.text = item.text;
  k.size = item.textSize;
  k.rgb = packRgb(item.color);
  k.bold = item.bold;
  k.align = item.align;
  k.wrapWidth = item.wrapWidth;
  k.outline = item.outline;
  k.outlineRgb = item.outline > 0 ? packRgb(item.outlineColor) : 0;
  if (item.fit) k.fitHeight = std::max(1, static_cast<int>(std::lround(item.rect.h)));
  return k;
}

std::string TextKey::keptName() const {
  // Every field, then the text, hashed (FNV-1a, 64 bits): a text can be longer than a file name.
  std::string all = std::to_string(size) + "," + std::to_string(rgb) + "," + (bold ? "b" : "r") + "," +
                    std::to_string(static_cast<int>(align)) + "," + std::to_string(wrapWidth) + "," +
                    std::to_string(outline) + "," + std::to_string(outlineRgb) + "," +
                    std::to_string(fitHeight) + "," + text;
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : all) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return "text-" + std::string(hex) + "-" + std::to_string(all.size());
}

bool TextKey::worthKeeping() const {
  return std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

std::vector<unsigned> decodeUtf8(const std::string& text) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The text's outline alone (the size an outlined text takes), or null.
SDL_Surface* renderRim(TTF_Font* font, const std::string& text, const TextKey& key, int wrap) {
  TTF_SetFontOutline(font, key.outline);
  SDL_Surface* rim = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), unpackRgb(key.outlineRgb),
                                                    wrap > 0 ? wrap + 2 * key.outline : 0);
  TTF_SetFontOutline(font, 0);
  return rim;
}

// A text picture, rendered and optionally outlined, as one run of the text font. With `sizeOnly`
// an outlined text gives only its rim, which has the whole picture's size: enough to measure it
// (`rimOnly` then says so). `rim` is that rim already rendered for this key: it is taken and the
// fill is drawn into it.
SDL_Surface* renderRun(TTF_Font* font, const std::string& text, const TextKey& key, int wrap,
                       bool sizeOnly = false, SDL_Surface* rim = nullptr, bool* rimOnly = nullptr) {
  if (rimOnly) *rimOnly = false;
  if (sizeOnly && key.outline > 0 && !rim) {
    if ((rim = renderRim(font, text, key, wrap))) {
      if (rimOnly) *rimOnly = true;
      return rim;
    }
  }
  TTF_SetFontOutline(font, 0);
  // Width 0 breaks only at newlines.
  SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), unpackRgb(key.rgb), wrap);
  if (!fill || key.outline <= 0) {
    if (rim) SDL_FreeSurface(rim);
    return fill;
  }
  if (!rim) rim = renderRim(font, text, key, wrap);
  if (!rim) return fill;
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_Rect at{key.outline, key.outline, fill->w, fill->h};
  SDL_BlitSurface(fill, nullptr, rim, &at);
  SDL_FreeSurface(fill);
  return rim;
}

// Halves while that stays above the target, then stretches linearly: sharp without shimmer.
SDL_Surface* scaledCopy(SDL_Surface* src, int w, int h) {
  SDL_Surface* cur = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  while (cur && cur->w / 2 >= w && cur->h / 2 >= h) {
    SDL_Surface* half =
        SDL_CreateRGBSurfaceWithFormat(0, cur->w / 2, cur->h / 2, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!half) break;
    SDL_SoftStretchLinear(cur, nullptr, half, nullptr);
    SDL_FreeSurface(cur);
    cur = half;
  }
  if (!cur) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) SDL_SoftStretchLinear(cur, nullptr, out, nullptr);
  SDL_FreeSurface(cur);
  return out;
}

// Text with emoji in it: the text font has none, so the line is laid out here in runs of
// either font, words wrapping at the wrap width.
struct Piece {
  std::string text;  // a run of the text font
  unsigned emoji = 0;
  int width = 0;
};

using Word = std::vector<Piece>;

// Lines of words, and each line's width with one space between its words.
struct MixedLines {
  std::vector<std::vector<Word>> words = std::vector<std::vector<Word>>(1);
  std::vector<int> widths = std::vector<int>(1, 0);

  void newLine() {
    words.emplace_back();
    widths.push_back(0);
  }
};

// Measures the word's runs and puts it on the last line, or on a new one past the wrap width.
void addWord(MixedLines& lines, Word& word, TTF_Font* font, const TextKey& key, int spaceWidth, int wrap) {
  if (word.empty()) return;
  int w = 0;
  for (auto& p : word) {
    if (!p.text.empty()) {
      int runWidth = 0;
      TTF_SizeUTF8(font, p.text.c_str(), &runWidth, nullptr);
      p.width = runWidth + 2 * key.outline;
    }
    w += p.width;
  }
  int withSpace = lines.widths.back() + (lines.words.back().empty() ? 0 : spaceWidth) + w;
  if (wrap > 0 && !lines.words.back().empty() && withSpace > wrap) {
    lines.newLine();
    withSpace = w;
  }
  lines.words.back().push_back(word);
  lines.widths.back() = withSpace;
  word.clear();
}

// Words of pieces, then lines of words: an emoji is a piece of its own, letters the text font
// has are runs.
MixedLines layOutMixed(TTF_Font* font, TTF_Font* emoji, const std::vector<unsigned>& cps, const TextKey& key,
                       int wrap, int spaceWidth, int emojiSize) {
  MixedLines lines;
  Word word;
  for (unsigned cp : cps) {
    if (cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D) continue;  // presentation marks, joiners
    if (cp == ' ') {
      addWord(lines, word, font, key, spaceWidth, wrap);
    } else if (cp == '\n') {
      addWord(lines, word, font, key, spaceWidth, wrap);
      lines.newLine();
    } else if (!TTF_GlyphIsProvided32(font, cp) && TTF_GlyphIsProvided32(emoji, cp)) {
      word.push_back({"", cp, emojiSize});
    } else {
      if (word.empty() || word.back().emoji) word.push_back({});
      appendUtf8(word.back().text, cp);
    }
  }
  addWord(lines, word, font, key, spaceWidth, wrap);
  return lines;
}

// A piece's picture: an emoji scaled to `emojiSize` wide, or a run in the text font.
SDL_Surface* renderPiece(const Piece& p, TTF_Font* font, const TextKey& key, int emojiSize) {
  if (!p.emoji) return renderRun(font, p.text, key, 0);
  SDL_Surface* glyph = renderEmojiGlyph(p.emoji);
  if (!glyph) return nullptr;
  int h = emojiSize * glyph->h / std::max(1, glyph->w);
  SDL_Surface* s = scaledCopy(glyph, emojiSize, std::max(1, h));
  SDL_FreeSurface(glyph);
  return s;
}

SDL_Surface* renderMixed(TTF_Font* font, TTF_Font* emoji, const std::vector<unsigned>& cps,
                         const TextKey& key, int wrap) {
  int emojiSize = static_cast<int>(std::lround(key.size * 1.1f));
  int spaceWidth = 0;
  TTF_SetFontOutline(font, 0);
  TTF_SizeUTF8(font, " ", &spaceWidth, nullptr);
  MixedLines lines = layOutMixed(font, emoji, cps, key, wrap, spaceWidth, emojiSize);

  int lineHeight = std::max(TTF_FontLineSkip(font), emojiSize) + 2 * key.outline;
  int width = std::max(1, *std::max_element(lines.widths.begin(), lines.widths.end()));
  int height = lineHeight * static_cast<int>(lines.words.size());
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  for (size_t li = 0; li < lines.words.size(); ++li) {
    int x = key.align == TextAlign::Left    ? 0
            : key.align == TextAlign::Right ? width - lines.widths[li]
                                            : (width - lines.widths[li]) / 2;
    int top = static_cast<int>(li) * lineHeight;
    for (size_t wi = 0; wi < lines.words[li].size(); ++wi) {
      if (wi > 0) x += spaceWidth;
      for (const Piece& p : lines.words[li][wi]) {
        if (SDL_Surface* s = renderPiece(p, font, key, emojiSize)) {
          SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
          SDL_Rect at{x, top + (lineHeight - s->h) / 2, s->w, s->h};
          SDL_BlitSurface(s, nullptr, out, &at);
          SDL_FreeSurface(s);
        }
        x += p.width;
      }
    }
  }
  return out;
}

bool needsEmoji(TTF_Font* font, TTF_Font* emoji, const std::vector<unsigned>& cps) {
  if (!emoji) return false;
  for (unsigned cp : cps)
    if (cp > 0x7F && !TTF_GlyphIsProvided32(font, cp) && TTF_GlyphIsProvided32(emoji, cp)) return true;
  return false;
}

}  // namespace

bool TextKey::operator<(const TextKey& o) const {
  return std::tie(text, size, rgb, bold, align, wrapWidth, outline, outlineRgb, fitHeight) <
         std::tie(o.text, o.size, o.rgb, o.bold, o.align, o.wrapWidth, o.outline, o.outlineRgb, o.fitHeight);
}

namespace {
SDL_Surface* renderAtSize(const TextKey& key, bool sizeOnly = false, SDL_Surface* rim = nullptr,
                          bool* rimOnly = nullptr) {
  if (rimOnly) *rimOnly = false;
  auto dropRim = [&rim] {
    if (rim) SDL_FreeSurface(rim);
    rim = nullptr;
  };
  if (key.text.empty() || key.size <= 0) {
    dropRim();
    return nullptr;
  }
  TTF_Font* font = textFont(key.bold, key.size);
  if (!font) {
    dropRim();
    return nullptr;
  }
  // Wrapping narrower than a few letters only scatters the words.
  int wrap = key.wrapWidth >= key.size * 2 ? key.wrapWidth : 0;
  std::vector<unsigned> cps = decodeUtf8(key.text);
  bool anyEmoji = false;
  for (unsigned cp : cps) anyEmoji = anyEmoji || cp >= 0x2000;
  if (anyEmoji) {
    TTF_Font* emoji = emojiFont();
    font = textFont(key.bold, key.size);  // the emoji font may have been opened just now
    if (needsEmoji(font, emoji, cps)) {
      dropRim();
      return renderMixed(font, emoji, cps, key, wrap);
    }
  }
  TTF_SetFontWrappedAlign(font, wrappedAlign(key.align));
  return renderRun(font, key.text, key, wrap, sizeOnly, rim, rimOnly);
}

// Below this the letters are unreadable anyway; such a text is left to overflow.
constexpr int kMinFitSize = 6;
constexpr int kMaxFitTries = 12;
}  // namespace

namespace {
// A text's key at another size, its outline scaled with it.
TextKey atSize(const TextKey& key, int size) {
  TextKey at = key;
  at.size = size;
  if (size != key.size) at.outline = key.outline > 0 ? std::max(1, key.outline * size / key.size) : 0;
  return at;
}

// The tries of one fit. Each try only measures (an outlined text by its rim alone) and keeps its
// picture until the next try, so the last one can be handed back.
class FitTries {
 public:
  explicit FitTries(const TextKey& key) : key_(key) {}
  FitTries(const FitTries&) = delete;
  FitTries& operator=(const FitTries&) = delete;

  // How far the text at `size` is inside its box (below 1: it overflows by that much).
  // One line never shrinks for height: the font's line gap is air, not ink. Wrapped lines that
  // stack past the box do. The rim is wrapped at the wrap width plus the outline on both sides,
  // and the picture can be that wide even for one short word, so that is the width it has to fit.
  bool measure(int size, float& ratio) {
    TextKey at = atSize(key_, size);
    bool rimOnly = false;
    SDL_Surface* s = renderAtSize(at, true, nullptr, &rimOnly);
    if (!s) return false;
    TTF_Font* font = textFont(at.bold, at.size);
    int oneLine = (font ? std::max(TTF_FontLineSkip(font), at.size * 11 / 10) : 0) + 2 * at.outline;
    int widest = key_.wrapWidth + 2 * at.outline;
    ratio = std::min(static_cast<float>(widest) / s->w,
                     static_cast<float>(std::max(key_.fitHeight, oneLine)) / s->h);
    if (kept_) SDL_FreeSurface(kept_);
    kept_ = s;
    keptRimOnly_ = rimOnly;
    measuredAt_ = size;
    return true;
  }

  // Ends the fit at `size`: the last picture goes to `last` when it was made at that size.
  int done(int size, SDL_Surface** last, bool* lastRimOnly) {
    if (last && kept_ && measuredAt_ == size) {
      *last = kept_;
      *lastRimOnly = keptRimOnly_;
    } else if (kept_) {
      SDL_FreeSurface(kept_);
    }
    kept_ = nullptr;
    return size;
  }

 private:
  const TextKey& key_;
  int measuredAt_ = 0;
  SDL_Surface* kept_ = nullptr;
  bool keptRimOnly_ = false;
};

// Steps `size` down by the measured overflow until it fits (wrapping moves words between lines, so
// each size is measured again); `tooBig` is the smallest size seen not to. False when a try fails.
bool shrinkToFit(FitTries& tries, int& size, int& tooBig, float& ratio) {
  for (int i = 0; i < kMaxFitTries && size > kMinFitSize; ++i) {
    int next = std::max(kMinFitSize, std::min(size - 1, static_cast<int>(size * std::max(ratio, 0.5f))));
    if (!tries.measure(next, ratio)) return false;
    size = next;
    if (ratio >= 1) break;
    tooBig = size;
  }
  return true;
}

// Back up to the largest size that still fits: a line that wraps in two halves the first step,
// though a size a little smaller fits on one line.
void growWhileFits(FitTries& tries, int& size, int tooBig, float& ratio) {
  while (tooBig - size > 1) {
    int mid = (size + tooBig) / 2;
    if (tries.measure(mid, ratio) && ratio >= 1) size = mid;
    else tooBig = mid;
  }
}

// The size `key` fits its box at. With `last`, the picture of the last try is handed back when it
// was at the size returned (only its rim when `*lastRimOnly`), so the text is finished from it
// rather than drawn again.
int fitSize(const TextKey& key, SDL_Surface** last, bool* lastRimOnly) {
  FitTries tries(key);
  float ratio = 1;
  if (!tries.measure(key.size, ratio) || ratio >= 1) return tries.done(key.size, last, lastRimOnly);
  int tooBig = key.size, size = key.size;
  if (!shrinkToFit(tries, size, tooBig, ratio) || ratio < 1) return tries.done(size, last, lastRimOnly);
  growWhileFits(tries, size, tooBig, ratio);
  return tries.done(size, last, lastRimOnly);
}
}  // namespace

int fittedSize(const TextKey& key) {
  if (key.fitHeight <= 0 || key.wrapWidth <= 0) return key.size;
  return fitSize(key, nullptr, nullptr);
}

SDL_Surface* renderText(const TextKey& key) {
  if (key.fitHeight <= 0 || key.wrapWidth <= 0) return renderAtSize(key);
  SDL_Surface* last = nullptr;
  bool rimOnly = false;
  TextKey fitted = atSize(key, fitSize(key, &last, &rimOnly));
  if (!last) return renderAtSize(fitted);
  // A try that drew the whole text is the picture; one that drew only the rim gets its fill.
  return rimOnly ? renderAtSize(fitted, false, last) : last;
}

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity, size_t byteBudget)
    : renderer_(renderer), capacity_(std::max<size_t>(1, capacity)), byteBudget_(byteBudget) {}

TextCache::~TextCache() { clear(); }

void TextCache::clear() {
  for (auto& [key, slot] : entries_)
    if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
  entries_.clear();
  ages_.clear();
  bytes_ = 0;
}

void TextCache::keepOnly(const std::set<TextKey>& keys) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = keys.count(it->first) ? std::next(it) : drop(it);
  }
}

std::map<TextKey, TextCache::Slot>::iterator TextCache::drop(std::map<TextKey, Slot>::iterator it) {
  if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
  bytes_ -= static_cast<size_t>(it->second.entry.width) * it->second.entry.height * 4;
  ages_.erase(it->second.age);
  return entries_.erase(it);
}

void TextCache::dropOldest() { drop(entries_.find(ages_.back())); }

const TextCache::Entry& TextCache::get(const TextKey& key) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.entry;
  }
  while (entries_.size() >= capacity_) dropOldest();
  Entry e;
  // Texts are kept between launches like the pictures: a start renders only what is new.
  SpriteArt art;
  const int none[4] = {0, 0, 0, 0};
  std::string kept = ArtStore::isOpen() && key.worthKeeping() ? key.keptName() : std::string();
  if (!kept.empty() && ArtStore::load(kept, none, art)) {
    ++keptReads_;
  } else {
    art.setFull(renderText(key));
    if (!kept.empty() && art.levelCount() > 0) ArtStore::save(kept, art);
  }
  if (SDL_Surface* s = art.levelCount() > 0 ? art.level(0) : nullptr) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.width = s->w;
    e.height = s->h;
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
  }
  ++renders_;
  bytes_ += static_cast<size_t>(e.width) * e.height * 4;
  while (bytes_ > byteBudget_ && !entries_.empty()) dropOldest();
  ages_.push_front(key);
  auto& slot = entries_[key];
  slot.entry = e;
  slot.age = ages_.begin();
  return slot.entry;
}

}  // namespace nv::sdl
