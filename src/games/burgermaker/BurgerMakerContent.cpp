/*
 * Paints the burger's layers, the fries and the drink in code, describes the tune as notes, and
 * registers each under a name. A painter starts a fresh canvas and fills from back to front, so
 * moving a fill changes what is covered. The flat layers share a width of 256, while their heights
 * differ.
 */
#include "games/burgermaker/BurgerMakerContent.h"

#include "content/Paint.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

using namespace paint;

ShapeCanvas paintBunBottom() {
  ShapeCanvas c(256, 72);
  // The shape starting at 0 has corners of 12 and the one ending at 72 has corners of 30, so the
  // union is nearly square at the cut side and round at the other.
  c.fill(unite(roundedRect(2, 0, 252, 40, 12), roundedRect(2, 6, 252, 66, 30)), hex(0xf4b55f), hex(0xd4842f),
         0, 72);
  c.fill(roundedRect(6, 2, 244, 14, 7), hex(0xf9dca4));
  return c;
}

ShapeCanvas paintBunTop() {
  ShapeCanvas c(256, 128);
  // The ellipse runs from y 4 to 232, so the rectangle cuts it off at 112; the rounded band from
  // 92 to 126 overlaps that cut and gives the dome a soft rim.
  auto dome = unite(intersect(ellipse(128, 118, 126, 114), roundedRect(-10, 0, 276, 112, 0)),
                    roundedRect(2, 92, 252, 34, 16));
  c.fill(dome, hex(0xf8c06a), hex(0xd8862f), 4, 126);
  c.fill(ellipse(84, 36, 40, 14), kWhite.withAlpha(0.25f));
  const float seeds[][2] = {{70, 44},  {110, 28}, {150, 34}, {190, 52}, {96, 66},
                            {140, 62}, {180, 80}, {56, 78},  {124, 88}, {212, 88}};
  for (auto& s : seeds) c.fill(ellipse(s[0], s[1], 7, 4), hex(0xfff4da));
  c.fill(roundedRect(4, 114, 248, 12, 6), shade(hex(0xd8862f), 0.9f));
  return c;
}

ShapeCanvas paintPatty() {
  ShapeCanvas c(256, 56);
  c.fill(roundedRect(2, 2, 252, 52, 24), hex(0x8d4e2b), hex(0x5e2f16), 2, 54);
  const float spots[][2] = {{40, 18}, {86, 30}, {130, 16}, {170, 34}, {214, 20}, {60, 38}, {196, 40}};
  for (auto& s : spots) c.fill(ellipse(s[0], s[1], 8, 4), hex(0xa86a40, 0.8f));
  return c;
}

ShapeCanvas paintCheese() {
  ShapeCanvas c(256, 48);
  // The three drips start at 18, inside the strip that ends at 22, so the union is one shape and
  // the outline below runs around it without crossing the joins.
  auto slab =
      unite(roundedRect(0, 0, 256, 22, 6), unite(grow(polygon({{40, 18}, {80, 18}, {60, 44}}), 3),
                                                 unite(grow(polygon({{120, 18}, {156, 18}, {138, 38}}), 3),
                                                       grow(polygon({{190, 18}, {232, 18}, {211, 46}}), 3))));
  c.fill(slab, hex(0xffd84a));
  c.fill(outline(slab, 3), hex(0xf0a818));
  return c;
}

ShapeCanvas paintLettuce() {
  ShapeCanvas c(256, 44);
  auto leaf = wavy(roundedRect(0, 8, 256, 28, 14), 5, 32);
  c.fill(leaf, hex(0x8ee05a), hex(0x46a82e), 4, 40);
  for (int i = 0; i < 8; ++i)
    c.fill(segment(20 + i * 30.0f, 16, 32 + i * 30.0f, 30, 1.5f), hex(0xd8f7b8, 0.7f));
  return c;
}

ShapeCanvas paintTomatoSlice() {
  ShapeCanvas c(256, 40);
  for (int i = 0; i < 3; ++i) {
    float x = 2 + i * 84.0f;
    c.fill(roundedRect(x, 2, 82, 36, 18), hex(0xe93b32));
    c.fill(roundedRect(x + 8, 8, 66, 24, 12), hex(0xff7466));
    c.fill(ellipse(x + 28, 20, 5, 3), hex(0xfff0b0));
    c.fill(ellipse(x + 54, 20, 5, 3), hex(0xfff0b0));
  }
  return c;
}

ShapeCanvas paintOnion() {
  ShapeCanvas c(256, 36);
  for (int i = 0; i < 4; ++i) {
    // The step of 62 is twice the radius of 31, so the rings just touch: the first ends at 65,
    // where the second begins.
    float x = 34 + i * 62.0f;
    c.fill(ellipse(x, 18, 31, 16), hex(0xb45ad0));
    c.fill(ellipse(x, 18, 24, 11), hex(0xf6e8fb));
    c.fill(outline(ellipse(x, 18, 16, 7), 3), hex(0xc98ade));
  }
  return c;
}

ShapeCanvas paintBacon() {
  ShapeCanvas c(256, 36);
  auto strip = wavy(roundedRect(0, 6, 256, 24, 10), 4, 64);
  c.fill(strip, hex(0xd4453f));
  // The stripe uses the same wave numbers as the strip, so the two bend together; the intersection
  // keeps it inside the strip.
  c.fill(intersect(strip, wavy(roundedRect(0, 15, 256, 6, 3), 4, 64)), hex(0xffc4b4));
  return c;
}

ShapeCanvas paintPickles() {
  ShapeCanvas c(256, 36);
  for (int i = 0; i < 4; ++i) {
    float x = 34 + i * 62.0f;
    c.fill(ellipse(x, 18, 30, 16), hex(0x5e9a2c));
    c.fill(ellipse(x, 18, 22, 11), hex(0xa6d060));
    c.fill(ellipse(x - 8, 18, 3, 2), hex(0xeaf7c8));
    c.fill(ellipse(x + 8, 18, 3, 2), hex(0xeaf7c8));
  }
  return c;
}

// A red carton of fries, to sit on top of the tallest burgers.
ShapeCanvas paintFries() {
  ShapeCanvas c(200, 160);
  const float sticks[][2] = {{44, 18}, {64, 6},   {84, 14}, {104, 2},  {124, 12},
                             {144, 6}, {158, 20}, {74, 26}, {114, 24}, {136, 30}};
  // Each stick is 90 long and drawn before the carton; even the one from 2 ends at 92, beyond the
  // carton's edge at 70, so no lower end shows.
  for (auto& s : sticks)
    c.fill(roundedRect(s[0] - 9, s[1], 18, 90, 6), hex(0xffd23f), hex(0xf2a516), s[1], s[1] + 90);
  auto box = polygon({{22, 70}, {178, 70}, {160, 158}, {40, 158}});
  c.fill(grow(box, 2), hex(0xf03c32), hex(0xc4231c), 70, 158);
  c.fill(ellipse(100, 112, 26, 20), hex(0xffd23f));
  c.fill(ellipse(100, 112, 14, 10), hex(0xf03c32));
  return c;
}

// A paper cup with a lid and a straw.
ShapeCanvas paintDrink() {
  ShapeCanvas c(150, 220);
  c.fill(segment(88, 8, 100, 60, 6), hex(0x3fa9f5));
  auto cup = polygon({{22, 62}, {128, 62}, {114, 216}, {36, 216}});
  c.fill(grow(cup, 2), hex(0xffffff), hex(0xdfe7ef), 62, 216);
  c.fill(intersect(cup, roundedRect(0, 110, 150, 56, 0)), hex(0xff5a8a));
  // Drawn last, to cover the straw's lower end at 60 and the cup's edge at 62.
  c.fill(roundedRect(12, 48, 126, 22, 11), hex(0xf03c7a));
  return c;
}

nv::ClipRecipe musicBurgerMaker() {
  // The lengths after the slashes add up to 32 beats, eight bars of four, to go with the eight
  // chords; keep that sum when changing a note. At 126 beats a minute it lasts about 15.2 seconds.
  return nv::AudioClips::music({.beatsPerMinute = 126,
                                .beatsPerBar = 4,
                                .melody =
                                    "A4/.5 C#5/.5 E5/.5 A5/.5 -/.5 E5/.5 C#5/1  D5/.5 F#5/.5 A5/1 F#5/1 D5/1 "
                                    "E5/.5 G#5/.5 B5/1 G#5/.5 E5/.5 B4/1  C#5/1 E5/1 A5/2 "
                                    "F#5/1 E5/.5 C#5/.5 A4/1 C#5/1  D5/.5 E5/.5 F#5/.5 A5/.5 B5/1 A5/1 "
                                    "G#5/.5 F#5/.5 E5/.5 D5/.5 B4/1 G#4/1  A4/2 -/2",
                                .chords = "A D E A F#m D E7 A",
                                .accompaniment = nv::synth::Accompaniment::Bounce,
                                .lead = nv::synth::Wave::SoftSquare,
                                .percussion = true});
}

}  // namespace

void registerBurgerMakerContent() {
  nv::Pictures::add("bun_bottom", paintBunBottom);
  nv::Pictures::add("bun_top", paintBunTop);
  nv::Pictures::add("patty", paintPatty);
  nv::Pictures::add("cheese_slice", paintCheese);
  nv::Pictures::add("lettuce", paintLettuce);
  nv::Pictures::add("tomato_slice", paintTomatoSlice);
  nv::Pictures::add("onion_slice", paintOnion);
  nv::Pictures::add("bacon", paintBacon);
  nv::Pictures::add("pickles", paintPickles);
  nv::Pictures::add("fries_box", paintFries);
  nv::Pictures::add("drink_cup", paintDrink);
  // This name must equal the default of BurgerMaker's playbg, which start hands to playMusic.
  nv::AudioClips::add("music_burgermaker", musicBurgerMaker);
}
