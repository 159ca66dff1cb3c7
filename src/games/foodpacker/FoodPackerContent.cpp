#include "games/foodpacker/FoodPackerContent.h"

#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

using namespace nv::shape;
using nv::Color;
using nv::hex;
using nv::lighten;
using nv::shade;
using nv::ShapeCanvas;

const nv::Color kWhite = nv::Color::white();

ShapeCanvas paintBox(Color base) {
  ShapeCanvas c(256, 208);
  Color dark = shade(base, 0.62f);
  // Inside of the box, then the two flaps folded outwards, then the front.
  c.fill(polygon({{30, 48}, {226, 48}, {214, 80}, {42, 80}}), dark);
  c.fill(grow(polygon({{34, 52}, {4, 16}, {96, 10}, {118, 52}}), 3), lighten(base, 0.12f));
  c.fill(grow(polygon({{222, 52}, {252, 16}, {160, 10}, {138, 52}}), 3), lighten(base, 0.12f));
  auto front = roundedRect(22, 62, 212, 144, 12);
  c.fill(front, lighten(base, 0.08f), shade(base, 0.9f), 62, 206);
  c.fill(roundedRect(22, 62, 212, 12, 6), shade(base, 0.75f));
  c.fill(roundedRect(98, 96, 60, 60, 14), kWhite.withAlpha(0.35f));
  c.fill(outline(front, 3), shade(base, 0.7f));
  return c;
}

nv::ClipRecipe musicFoodPacker() {
  return nv::AudioClips::music({
      .beatsPerMinute = 120,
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
    nv::Pictures::add(std::string("box_") + nc.name, [base] { return paintBox(base); });
  }
  nv::AudioClips::add("music_foodpacker", musicFoodPacker);
}
