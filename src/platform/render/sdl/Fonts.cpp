#include "platform/render/sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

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
  bool failed = false;
  TTF_Font* text[2] = {nullptr, nullptr};
  bool textTried[2] = {false, false};
  int textSize[2] = {0, 0};
  TTF_Font* emoji = nullptr;
  bool emojiTried = false;
#if !defined(__EMSCRIPTEN__)
  FT_Library freetype = nullptr;
  FT_Face emojiFace = nullptr;
  bool faceTried = false;
#endif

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
    textTried[0] = textTried[1] = emojiTried = false;
#if !defined(__EMSCRIPTEN__)
    if (emojiFace) FT_Done_Face(emojiFace);
    emojiFace = nullptr;
    faceTried = false;
#endif
  }
  ~FontLibrary() {
    closeAll();
#if !defined(__EMSCRIPTEN__)
    if (freetype) FT_Done_FreeType(freetype);
#endif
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

SDL_Surface* renderEmojiGlyph(unsigned codePoint) {
  TTF_Font* font = emojiFont();
  if (!font) return nullptr;
#if !defined(__EMSCRIPTEN__)
  // The text renderer loads a colour glyph twice (once for its advance, once to draw it), and
  // each load decodes its PNG: the font's one strike is loaded once here instead. Its picture is
  // the glyph's bitmap as it is, so this holds only when the bitmap fills the glyph's whole box
  // (the advance wide, ascent to descent high); any other glyph is left to the text renderer.
  FontLibrary& lib = library();
  if (!lib.faceTried) {
    lib.faceTried = true;
    if (lib.freetype || FT_Init_FreeType(&lib.freetype) == 0) {
      if (FT_New_Face(lib.freetype, lib.files.emoji.c_str(), 0, &lib.emojiFace) != 0) lib.emojiFace = nullptr;
      if (lib.emojiFace && (lib.emojiFace->num_fixed_sizes < 1 || FT_Select_Size(lib.emojiFace, 0) != 0)) {
        FT_Done_Face(lib.emojiFace);
        lib.emojiFace = nullptr;
      }
    }
  }
  if (FT_Face face = lib.emojiFace; face && FT_Load_Char(face, codePoint, FT_LOAD_COLOR) == 0) {
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& b = g->bitmap;
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && g->glyph_index != 0 && b.pixel_mode == FT_PIXEL_MODE_BGRA &&
        b.pitch > 0 && g->bitmap_left == 0 && g->bitmap_top == TTF_FontAscent(font) &&
        static_cast<int>(b.rows) == TTF_FontHeight(font) &&
        static_cast<long>(b.width) == (g->advance.x >> 6)) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(b.width), static_cast<int>(b.rows),
                                                      32, SDL_PIXELFORMAT_ARGB8888);
      if (!s) return nullptr;
      // BGRA bytes are ARGB8888 in memory on a little-endian machine.
      for (unsigned y = 0; y < b.rows; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, b.buffer + y * b.pitch, 4 * b.width);
      return s;
    }
  }
#endif
  return TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
}

}  // namespace sdl
}  // namespace nv
