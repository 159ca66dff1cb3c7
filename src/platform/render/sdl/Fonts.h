#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace nv::sdl {

// The text font (regular or bold) at a pixel size, or null (logged once) when its file is missing.
TTF_Font* textFont(bool bold, int pixelSize);
// The colour emoji font at its one bitmap strike, or null (logged once).
TTF_Font* emojiFont();
// One emoji in white as the emoji font draws it (what TTF_RenderGlyph32_Blended gives), or null.
SDL_Surface* renderEmojiGlyph(unsigned codePoint);

}  // namespace nv::sdl
