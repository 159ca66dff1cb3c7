// The emoji font's glyphs loaded once by FreeType are the very pictures the text renderer draws.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/render/sdl/Fonts.h"

namespace {

TEST(EmojiGlyph, IsTheTextRenderersPictureByteForByte) {
  TTF_Font* font = nv::sdl::emojiFont();
  if (!font) GTEST_SKIP() << "no emoji font here";
  struct Case {
    unsigned codePoint;
    const char* what;
  } cases[] = {
      {0x1F34E, "apple"},
      {0x1F354, "burger"},
      {0x2699, "gear, a two-byte code point"},
      {0x1F50A, "speaker"},
      {0x2B50, "star"},
      {0x1F96A, "sandwich"},
      {0x1F3E0, "house"},
      {0x1F512, "lock"},
      {'A', "a letter the font has no picture for"},
      {0x10FFFD, "no glyph at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* mine = nv::sdl::renderEmojiGlyph(c.codePoint);
    SDL_Surface* theirs = TTF_RenderGlyph32_Blended(font, c.codePoint, SDL_Color{255, 255, 255, 255});
    // Either both calls fail or neither does, so the single null check on mine below covers both
    // surfaces.
    ASSERT_EQ(mine == nullptr, theirs == nullptr);
    if (!mine) continue;
    // The byte comparison below takes its size from mine and reads four bytes a pixel, so format,
    // width and height must agree first, or it could read past the end of theirs.
    ASSERT_EQ(mine->format->format, theirs->format->format);
    ASSERT_EQ(mine->w, theirs->w);
    ASSERT_EQ(mine->h, theirs->h);
    SDL_BlendMode a = SDL_BLENDMODE_NONE, b = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(mine, &a);
    SDL_GetSurfaceBlendMode(theirs, &b);
    EXPECT_EQ(a, b);
    bool same = true;
    // Each row is found through its surface's own pitch, because the padding after a row may
    // differ. Only the pixels count: for a picture 10 wide, 40 bytes a row.
    for (int y = 0; y < mine->h && same; ++y)
      same = std::memcmp(static_cast<Uint8*>(mine->pixels) + y * mine->pitch,
                         static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch, 4 * mine->w) == 0;
    EXPECT_TRUE(same);
    SDL_FreeSurface(mine);
    SDL_FreeSurface(theirs);
  }
}

}  // namespace
