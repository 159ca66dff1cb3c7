/*
 * Registers a painter and a tune recipe under the names that the Example scene uses for its plate
 * button and its music.
 */
#include "games/example/ExampleContent.h"

#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

nv::ShapeCanvas paintPlate() {
  nv::ShapeCanvas c(256, 160);
  c.fill(nv::shape::ellipse(128, 80, 124, 76), nv::hex(0xdfe7ef));
  c.fill(nv::shape::ellipse(128, 78, 96, 56), nv::Color::white());
  return c;
}

nv::ClipRecipe musicExample() {
  // The note lengths sum to 16 beats: four bars of four, one chord each, 8 seconds at 120 beats a
  // minute.
  return nv::AudioClips::music({.beatsPerMinute = 120,
                                .beatsPerBar = 4,
                                .melody = "C5/1 E5/1 G5/2  F5/1 D5/1 B4/2  C5/4  -/4",
                                .chords = "C G C C",
                                .accompaniment = nv::synth::Accompaniment::Bounce});
}

}  // namespace

void registerExampleContent() {
  nv::Pictures::add("example_plate", paintPlate);
  nv::AudioClips::add("music_example", musicExample);
}
