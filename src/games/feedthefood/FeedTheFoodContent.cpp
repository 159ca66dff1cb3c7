/*
 * Supplies a painted table and a synthesised tune under the names by which the rest of the program
 * asks for them. Registration hands over the two functions themselves, and the scene's queue then
 * draws its table by the name "table".
 */
#include "games/feedthefood/FeedTheFoodContent.h"

#include "content/Paint.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Pictures.h"

namespace {

using namespace paint;

ShapeCanvas paintTable() {
  ShapeCanvas c(256, 96);
  c.fill(roundedRect(0, 0, 256, 96, 0), hex(0xdca267), hex(0xc07f45), 0, 96);
  // Two dark seams, at y 31 and 63, split the 96 high top into three planks.
  for (int i = 1; i < 3; ++i) c.fill(roundedRect(0, i * 32.0f - 1, 256, 3, 1), hex(0x9c6232, 0.6f));
  c.fill(roundedRect(0, 0, 256, 6, 0), kWhite.withAlpha(0.25f));
  return c;
}

// Melody and chords must cover the same length: eight bars of four beats against eight chords,
// about 14.5 seconds at 132 beats a minute.
nv::ClipRecipe musicFeedTheFood() {
  return nv::AudioClips::music({.beatsPerMinute = 132,
                                .beatsPerBar = 4,
                                .melody = "C5/.5 C5/.5 A4/.5 C5/.5 F5/1 C5/1  D5/.5 D5/.5 Bb4/.5 D5/.5 F5/2 "
                                          "E5/.5 F5/.5 G5/.5 E5/.5 C5/1 G4/1  A4/1 C5/1 F5/2 "
                                          "D5/.5 F5/.5 A5/1 F5/1 D5/1  Bb4/.5 D5/.5 F5/1 D5/1 Bb4/1 "
                                          "C5/.5 E5/.5 G5/.5 Bb5/.5 A5/1 G5/1  F5/2 -/2",
                                .chords = "F Bb C F Dm Bb C7 F",
                                .accompaniment = nv::synth::Accompaniment::Bounce,
                                .lead = nv::synth::Wave::SoftSquare,
                                .percussion = true});
}

}  // namespace

void registerFeedTheFoodContent() {
  nv::Pictures::add("table", paintTable);
  nv::AudioClips::add("music_feedthefood", musicFeedTheFood);
}
