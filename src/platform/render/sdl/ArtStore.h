#pragma once
#include <string>
#include <vector>

namespace nv::sdl {

struct SpriteArt;

// Pictures kept on disk between launches, so that a start paints and renders only what is new.
// Every file holds one picture at full size exactly as it was made (its smaller levels are made
// from it when they are needed, as they were the first time); the folder's stamp names what
// made them (this program and the emoji font), and a folder made under another stamp is emptied.
// Anything unreadable is simply made again. Off until open() is called.
class ArtStore {
 public:
  // False (one log line) when the folder cannot be made or written; the store stays off then.
  static bool open(const std::string& dir, const std::string& stamp);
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
};

}  // namespace nv::sdl
