/*
 * Opens the text and emoji fonts when they are first asked for and hands out the same handles
 * afterwards. One FontLibrary holds the file paths, the open fonts and which of them were already
 * tried; textFont() and emojiFont() go through its ready(), which starts SDL_ttf. setFontFiles()
 * closes the fonts, so new paths count from the next request and handles given out earlier must
 * not be used again.
 */
#include "platform/render/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace nv {

namespace {

FontFiles defaultFiles() {
  FontFiles f;
  std::string dir = "/usr/share/fonts/truetype/andika";
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("NOMVIA_FONT_DIR"); env && *env) dir = env;
  f.regular = dir + "/Andika-Regular.ttf";
  f.bold = dir + "/Andika-Bold.ttf";
  f.emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  if (const char* env = std::getenv("NOMVIA_EMOJI_FONT"); env && *env) f.emoji = env;
  return f;
}

// Owns the TTF library and the open fonts; closes them before the library at exit.
struct FontLibrary {
  FontFiles files = defaultFiles();
  bool initialised = false;
  // Remembers a failed start, so later requests return null at once instead of trying again.
  bool failed = false;
  TTF_Font* text[2] = {nullptr, nullptr};
  // One try per font until closeAll(), so a missing file is not opened again for each text drawn.
  bool textTried[2] = {false, false};
  int textSize[2] = {0, 0};
  TTF_Font* emoji = nullptr;
  bool emojiTried = false;

  bool ready() {
    if (initialised) return true;
    if (failed) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) {
      failed = true;
      Log::once("ttf-init", std::string("text and emoji are off: ") + TTF_GetError());
      return false;
    }
    initialised = true;
    return true;
  }
  void closeAll() {
    for (auto*& f : text) {
      if (f) TTF_CloseFont(f);
      f = nullptr;
    }
    if (emoji) TTF_CloseFont(emoji);
    emoji = nullptr;
    // Forgetting the tries lets the next request open a font from the new paths, even one that
    // failed before.
    textTried[0] = textTried[1] = emojiTried = false;
  }
  ~FontLibrary() {
    closeAll();
    if (initialised) TTF_Quit();
  }
};

FontLibrary& library() {
  static FontLibrary lib;
  return lib;
}

}  // namespace

void setFontFiles(const FontFiles& files) {
  FontLibrary& lib = library();
  lib.closeAll();
  lib.files = files;
}

FontFiles fontFiles() { return library().files; }

namespace sdl {

TTF_Font* textFont(bool bold, int pixelSize) {
  FontLibrary& lib = library();
  if (!lib.ready()) return nullptr;
  int i = bold ? 1 : 0;
  if (!lib.text[i] && !lib.textTried[i]) {
    lib.textTried[i] = true;
    const std::string& path = bold ? lib.files.bold : lib.files.regular;
    lib.text[i] = TTF_OpenFont(path.c_str(), pixelSize);
    lib.textSize[i] = pixelSize;
    if (!lib.text[i]) {
      Log::once("font:" + path, "text font missing (" + path + "): texts are not drawn");
      // Bold falls back to regular rather than vanishing.
      if (bold) return textFont(false, pixelSize);
      return nullptr;
    }
  }
  // Null here means an earlier try failed: bold goes on to regular, and that second call cannot
  // recurse further.
  if (!lib.text[i]) return bold ? textFont(false, pixelSize) : nullptr;
  // Each weight has one handle, resized in place: asking for 40 and then 24 leaves the first
  // caller's pointer at 24 too, so a size holds only until the next request for that weight.
  if (lib.textSize[i] != pixelSize) {
    TTF_SetFontSize(lib.text[i], pixelSize);
    lib.textSize[i] = pixelSize;
  }
  return lib.text[i];
}

TTF_Font* emojiFont() {
  FontLibrary& lib = library();
  if (!lib.ready()) return nullptr;
  if (!lib.emoji && !lib.emojiTried) {
    lib.emojiTried = true;
    // A bitmap-only colour font: the size argument picks the strike, and it has just one.
    lib.emoji = TTF_OpenFont(lib.files.emoji.c_str(), 0);
    if (!lib.emoji)
      Log::once("font:" + lib.files.emoji,
                "emoji font missing (" + lib.files.emoji + "): pictures show placeholders");
  }
  return lib.emoji;
}

}  // namespace sdl
}  // namespace nv
