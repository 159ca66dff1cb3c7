#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "platform/components/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace nv {
struct DrawItem;
}

namespace nv::sdl {

// What makes two text pictures differ. Alpha is not part of it: fades reuse the texture.
struct TextKey {
  std::string text;
  int size = 0;
  std::uint32_t rgb = 0;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  int wrapWidth = 0;
  int outline = 0;
  std::uint32_t outlineRgb = 0;
  // When above 0 the text shrinks until its picture fits wrapWidth × fitHeight pixels.
  int fitHeight = 0;

  static TextKey of(const DrawItem& item);
  // The name its picture is kept under between launches: every field goes into it.
  std::string keptName() const;
  // Whether its picture is worth keeping between launches: a text with a number in it (a timer,
  // a score, a coin total) is one value among many, quick to render and never shown again.
  bool worthKeeping() const;
  bool operator==(const TextKey&) const = default;
  bool operator<(const TextKey& o) const;
};

// Renders a text picture (null when there is no font or nothing to show); caller frees it. A key
// that fits renders at the largest size, from its own down, whose picture fits its box.
SDL_Surface* renderText(const TextKey& key);
// The pixel size renderText() draws `key` at: its own, or the largest smaller one that fits.
int fittedSize(const TextKey& key);

// Text textures of one renderer; the least recently used go past `capacity` entries or
// `byteBudget` bytes of pixels.
class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null: nothing to draw (no font, blank text)
    int width = 0, height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer, size_t capacity = 256, size_t byteBudget = 32u << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  const Entry& get(const TextKey& key);
  size_t size() const { return entries_.size(); }
  size_t renders() const { return renders_; }      // textures made so far
  size_t keptReads() const { return keptReads_; }  // of those, read back from the kept pictures
  void clear();
  // Forgets every text but `keys`.
  void keepOnly(const std::set<TextKey>& keys);

 private:
  void dropOldest();
  struct Slot {
    Entry entry;
    std::list<TextKey>::iterator age;
  };
  // Frees the entry's texture and forgets it; returns the entry after it.
  std::map<TextKey, Slot>::iterator drop(std::map<TextKey, Slot>::iterator it);
  SDL_Renderer* renderer_;
  size_t capacity_;
  size_t byteBudget_;
  size_t bytes_ = 0;
  size_t renders_ = 0;
  size_t keptReads_ = 0;
  std::map<TextKey, Slot> entries_;
  std::list<TextKey> ages_;  // most recently used first
};

}  // namespace nv::sdl
