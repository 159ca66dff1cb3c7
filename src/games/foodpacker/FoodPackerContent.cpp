/*
 * Draws the box and drumstick pictures from shapes and writes the background tune as notes, then
 * registers them by name. Registration hands over painters and a recipe, and the scene and
 * controller refer to the results by string only. A key changed here must therefore change there
 * too.
 */
#include "games/foodpacker/FoodPackerContent.h"

#include <string>

#include "content/Paint.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

using namespace paint;

// All tones but the white patch derive from base, so one painter serves every box colour. Later
// fills cover earlier ones: the front starts at y 62 and hides the inside's lower part, which
// reaches y 80.
ShapeCanvas paintBox(Color base) {
  ShapeCanvas c(256, 208);
  Color dark = shade(base, 0.62f);
  // Inside of the box, then the two flaps folded outwards, then the front.
  c.fill(polygon({{30, 48}, {226, 48}, {214, 80}, {42, 80}}), dark);
  c.fill(grow(polygon({{34, 52}, {4, 16}, {96, 10}, {118, 52}}), 3), lighten(base, 0.12f));
  c.fill(grow(polygon({{222, 52}, {252, 16}, {160, 10}, {138, 52}}), 3), lighten(base, 0.12f));
  auto front = roundedRect(22, 62, 212, 144, 12);
  // The blend runs over the front's own height, 62 to 62 + 144 = 206; move both with the
  // rectangle.
  c.fill(front, lighten(base, 0.08f), shade(base, 0.9f), 62, 206);
  c.fill(roundedRect(22, 62, 212, 12, 6), shade(base, 0.75f));
  c.fill(roundedRect(98, 96, 60, 60, 14), kWhite.withAlpha(0.35f));
  c.fill(outline(front, 3), shade(base, 0.7f));
  return c;
}

// A chicken drumstick: a golden piece of meat on a bone with two knobs.
ShapeCanvas paintDrumstick() {
  ShapeCanvas c(256, 256);
  Color bone = hex(0xfff4dc);
  Color boneEdge = hex(0xd9c7a3);
  auto knobs = unite(circle(196, 214, 24), circle(220, 188, 24));
  auto shaft = segment(150, 150, 204, 204, 17);
  // The same shape grown by 4 goes down first, leaving a darker rim around the bone.
  c.fill(grow(unite(knobs, shaft), 4), boneEdge);
  c.fill(unite(knobs, shaft), bone);
  auto meat = unite(ellipse(104, 104, 88, 74), circle(150, 146, 34));
  c.fill(grow(meat, 5), hex(0x8a4a16));
  // 30 and 180 are the meat's y limits: 104 - 74 from the ellipse, 146 + 34 from the circle.
  c.fill(meat, hex(0xf0a53a), hex(0xc46b1e), 30, 180);
  c.fill(ellipse(78, 76, 34, 20), kWhite.withAlpha(0.35f));
  for (Vec2 spot : {Vec2{120, 126}, Vec2{70, 130}, Vec2{142, 84}})
    c.fill(circle(spot.x, spot.y, 7), hex(0xa85a18, 0.55f));
  return c;
}

// The melody fills eight bars of four beats, matching the eight chords: 32 beats, 16 seconds at
// this tempo.
nv::ClipRecipe musicFoodPacker() {
  return nv::AudioClips::music({.beatsPerMinute = 120,
                                .beatsPerBar = 4,
                                .melody = "G4/.5 B4/.5 D5/1 B4/.5 D5/.5 G5/1  E5/1 D5/.5 B4/.5 G4/2 "
                                          "C5/.5 E5/.5 G5/1 E5/1 C5/1  D5/1.5 E5/.5 F#5/2 "
                                          "G5/.5 F#5/.5 E5/.5 D5/.5 B4/1 D5/1  E5/1 G5/1 E5/.5 D5/.5 C5/1 "
                                          "A4/.5 B4/.5 C5/.5 D5/.5 F#5/1 A5/1  G5/3 -/1",
                                .chords = "G Em C D G C D G",
                                .accompaniment = nv::synth::Accompaniment::Walking,
                                .lead = nv::synth::Wave::SoftSquare,
                                .percussion = true});
}

}  // namespace

void registerFoodPackerContent() {
  nv::Pictures::add("box", [] { return paintBox(hex(0xcc925a)); });
  for (const nv::Pictures::NamedColor& nc : nv::Pictures::buttonColors()) {
    nv::Color base = hex(nc.rgb);
    // Captured by value, because base ends with this pass of the loop while the painter may
    // outlive it.
    nv::Pictures::add(std::string("box_") + nc.name, [base] { return paintBox(base); });
  }
  nv::Pictures::add("drumstick", paintDrumstick);
  nv::AudioClips::add("music_foodpacker", musicFoodPacker);
}
