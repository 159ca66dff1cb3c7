/*
 * Draws the two sides of a card and composes the tune, then registers each under the name by which
 * the scene and the controller ask for it.
 */
#include "games/matchingcards/MatchingCardsContent.h"

#include "content/Paint.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

using namespace paint;

ShapeCanvas paintCardBack() {
  ShapeCanvas c(192, 256);
  c.fill(roundedRect(0, 0, 192, 256, 24), kWhite);
  auto inner = roundedRect(10, 10, 172, 236, 16);
  c.fill(inner, hex(0x7a8cff), hex(0x9b5de5), 10, 246);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col) {
      // Odd rows shift by half a step, 17, so the dots interlock. Their fifth dot would land at 28
      // + 136 + 17 = 181, past the limit of 176, and is skipped.
      float x = 28 + col * 34 + (row % 2) * 17, y = 30 + row * 33;
      if (x > 176) continue;
      c.fill(intersect(circle(x, y, 5), inner), kWhite.withAlpha(0.28f));
    }
  c.fill(circle(96, 128, 44), kWhite.withAlpha(0.9f));
  c.fill(grow(star(96, 131, 32, 14), 2), hex(0xffc21a));
  return c;
}

ShapeCanvas paintCardFront() {
  ShapeCanvas c(192, 256);
  auto body = roundedRect(0, 0, 192, 256, 24);
  c.fill(body, kWhite);
  c.fill(outline(body, 6), hex(0xdde4ee));
  return c;
}

// The melody fills 8 bars of 4 beats, one for each of the 8 chords, so a change to one needs the
// same length in the other.
nv::ClipRecipe musicMatchingCards() {
  return nv::AudioClips::music({.beatsPerMinute = 96,
                                .beatsPerBar = 4,
                                .melody = "G5/2 E5/1 C5/1  D5/2 B4/1 G4/1  A4/1 C5/1 E5/1 A5/1  G5/3 -/1 "
                                          "A5/2 F5/1 C5/1  E5/2 G5/1 E5/1  F5/1 E5/1 D5/1 A4/1  B4/2 D5/2",
                                .chords = "C G Am Em F C Dm G",
                                .accompaniment = nv::synth::Accompaniment::Arpeggio,
                                .lead = nv::synth::Wave::Triangle,
                                .percussion = false});
}

}  // namespace

void registerMatchingCardsContent() {
  nv::Pictures::add("card_back", paintCardBack);
  // The borders of 40 contain the corner radius of 24, so slicing keeps the corners round at other
  // sizes.
  nv::Pictures::add("card_front", paintCardFront, {40, 40, 40, 40});
  nv::AudioClips::add("music_matchingcards", musicMatchingCards);
}
