#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nv::sdl {

struct SpriteArt;

// Pictures kept on disk between launches, so that a start paints and renders only what is new.
// Every file holds one picture at full size exactly as it was made (its smaller levels are made
// from it when they are needed, as they were the first time); the folder's stamp names what
// made them (this program and the emoji font), and a folder made under another stamp is emptied.
// Anything unreadable is simply made again. The folder holds at most `byteBudget` bytes of
// pictures: past it the least recently used go first (a file's time is when it was last read or
// written). Off until open() is called.
class ArtStore {
 public:
  static constexpr std::uint64_t kDefaultBudget = 20'000'000;

  // False (one log line) when the folder cannot be made or written; the store stays off then.
  static bool open(const std::string& dir, const std::string& stamp,
                   std::uint64_t byteBudget = kDefaultBudget);
  static void close();
  static bool isOpen();

  // Fills `art` (borders included) from the file of `key`; false when there is none that reads
  // back whole with these borders.
  static bool load(const std::string& key, const int border[4], SpriteArt& art);
  // Writes the file of `key` (through a temporary file, so a crash leaves no half picture).
  static void save(const std::string& key, const SpriteArt& art);

  // What made this program's pictures: its executable, the emoji font and the text fonts (kept
  // texts), by size and time.
  static std::string currentStamp(const std::string& emojiFontPath,
                                  const std::vector<std::string>& textFontPaths = {});

  // Bytes of pictures in the open folder.
  static std::uint64_t keptBytes();
  // Removes what a store wrote in `dir` (its pictures, stamp and temporary files), then the
  // folder itself when that leaves it empty; anything else there, or a link, is left alone.
  static void dropFolder(const std::string& dir);
};

}  // namespace nv::sdl
