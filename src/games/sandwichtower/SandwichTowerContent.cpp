/*
 * Paints the game's pictures from flat shapes and writes its tune as a recipe, then registers all
 * of them by name. Each painter starts a fresh canvas and fills from back to front, since a later
 * fill covers an earlier one; y grows downwards.
 */
#include "games/sandwichtower/SandwichTowerContent.h"

#include "content/Paint.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

using namespace paint;

ShapeCanvas paintSandwichPiece() {
  ShapeCanvas c(256, 96);
  // The lower slice ends at the canvas's edge, 62 + 34 = 96. Lettuce, cheese and tomato follow
  // upwards, each overlapping the last so no gap shows.
  auto bottom = roundedRect(0, 62, 256, 34, 12);
  c.fill(bottom, hex(0xd99a52));
  c.fill(roundedRect(4, 64, 248, 26, 10), hex(0xf8dcaa));
  c.fill(wavy(roundedRect(0, 50, 256, 16, 8), 3, 28), hex(0x6fd24a));
  c.fill(roundedRect(6, 40, 244, 12, 4), hex(0xffd64a));
  c.fill(roundedRect(10, 30, 236, 12, 6), hex(0xec4a3c));
  auto top = roundedRect(0, 0, 256, 34, 14);
  c.fill(top, hex(0xd99a52));
  c.fill(roundedRect(4, 4, 248, 24, 10), hex(0xf8dcaa));
  return c;
}

ShapeCanvas paintBreadSlice() {
  ShapeCanvas c(192, 192);
  auto slice = unite(roundedRect(16, 60, 160, 126, 24), unite(circle(58, 62, 46), circle(134, 62, 46)));
  c.fill(slice, hex(0xcf8a45));
  // Shrinking the same outline by 12 leaves an even crust all round.
  c.fill(grow(slice, -12), hex(0xfbe3b4));
  return c;
}

ShapeCanvas paintGround() {
  ShapeCanvas c(256, 128);
  c.fill(roundedRect(0, 24, 256, 104, 0), hex(0xb47b45), hex(0x8c5a2e), 24, 128);
  const float stones[][2] = {{40, 70}, {110, 96}, {180, 66}, {226, 108}, {70, 114}};
  for (auto& s : stones) c.fill(ellipse(s[0], s[1], 9, 5), hex(0x7a4a22));
  // Painted last, so its wavy edge hides the straight top of the earth at 24.
  c.fill(wavy(roundedRect(0, 0, 256, 40, 0), 4, 32), hex(0x8ee05a), hex(0x4cb234), 0, 44);
  return c;
}

nv::ClipRecipe musicSandwichTower() {
  // The melody fills 16 bars of 3 beats, one for each of the 16 chords: 48 beats, or 19.2 seconds
  // at 150 a minute. Change both together.
  return nv::AudioClips::music({.beatsPerMinute = 150,
                                .beatsPerBar = 3,
                                .melody = "F#5/2 A5/1  F#5/2 D5/1  B4/1 D5/1 G5/1  E5/3 "
                                          "F#5/2 A5/1  B5/2 A5/1  G#5/1 E5/1 D5/1  C#5/3 "
                                          "D5/1 F#5/1 A5/1  C6/2 A5/1  B5/1 G5/1 D5/1  Bb5/2 G5/1 "
                                          "A5/2 F#5/1  G5/1 E5/1 C#5/1  D5/2 -/1  A4/1 C#5/1 E5/1",
                                .chords = "D Bm G A D Bm E7 A D D7 G Gm D A7 D A7",
                                .accompaniment = nv::synth::Accompaniment::Waltz,
                                .lead = nv::synth::Wave::Triangle,
                                .percussion = false});
}

}  // namespace

void registerSandwichTowerContent() {
  // The scene's sprites ask for "sandwich_piece" and "ground" by these names.
  nv::Pictures::add("sandwich_piece", paintSandwichPiece);
  nv::Pictures::add("bread_slice", paintBreadSlice);
  nv::Pictures::add("ground", paintGround);
  nv::AudioClips::add("music_sandwichtower", musicSandwichTower);
}
