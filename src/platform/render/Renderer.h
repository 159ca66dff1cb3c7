#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nv {

class DrawList;

// Pixels read back from a frame or a PNG: 0xAARRGGBB, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Draws draw lists into an off-screen picture (headless shots, tests). The window draws with the
// same code, so a shot is what a player sees.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const DrawList& list) = 0;
  virtual bool readPixels(Picture& out) = 0;
  virtual bool savePng(const std::string& path) = 0;
};

// An off-screen renderer of the given size; needs no display. Null if it cannot be made.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);

// Renders the current scene as a window of this size would show it, into `out` / a PNG file.
bool renderShot(Picture& out, int width = 540, int height = 960);
bool saveShot(const std::string& pngPath, int width = 540, int height = 960);
bool loadPng(const std::string& path, Picture& out);
bool savePng(const Picture& picture, const std::string& path);

// The sprite catalogue: emoji and painted pictures (names are listed in sdl/Sprites.h and beside
// each game's own pictures).
bool hasSprite(const std::string& name);
// Keeps the pictures that are made (emoji, and the painted ones added so far) in `dir`, so the
// next launch reads them instead of making them again. False (one log line) when `dir` cannot be
// used; pictures are then made on every launch, as without it.
bool keepPicturesBetweenLaunches(const std::string& dir);
// Removes the pictures an older version kept in `dir` (only those), and the folder once empty.
void dropKeptPictures(const std::string& dir);
std::vector<std::string> spriteNames();

// Fonts used for text and emoji. Defaults are Debian's Andika and colour emoji fonts; the
// NOMVIA_FONT_DIR and NOMVIA_EMOJI_FONT environment variables override them. Set before the
// first frame is drawn.
struct FontFiles {
  std::string regular;
  std::string bold;
  std::string emoji;
};
void setFontFiles(const FontFiles& files);
FontFiles fontFiles();

}  // namespace nv
