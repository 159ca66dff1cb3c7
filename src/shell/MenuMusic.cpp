/*
 * Registers the menu tune by name as a recipe of notes and chords, not as a recording.
 */
#include "shell/MenuMusic.h"

#include "platform/audio/AudioClips.h"

namespace {

nv::ClipRecipe musicMenu() {
  // Each note is a pitch and its length in beats, and "-" is a rest. The melody fills eight bars
  // of four beats, one chord to a bar; 32 beats at 112 a minute last about 17 seconds.
  return nv::AudioClips::music({.beatsPerMinute = 112,
                                .beatsPerBar = 4,
                                .melody =
                                    "E5/1 G5/1 E5/1 C5/1  A4/1 C5/1 E5/2  F5/1 E5/1 D5/1 C5/1  D5/2 G4/2 "
                                    "E5/1 G5/1 C6/1 G5/1  A5/1 G5/1 F5/1 A5/1  G5/1 F5/1 D5/1 B4/1  C5/3 -/1",
                                .chords = "C Am F G C F G7 C",
                                .accompaniment = nv::synth::Accompaniment::Bounce,
                                .lead = nv::synth::Wave::Triangle,
                                .percussion = true});
}

}  // namespace

void registerMenuMusic() { nv::AudioClips::add("music_menu", musicMenu); }
