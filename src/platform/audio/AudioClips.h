#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace nv {

// A synthesised sound: mono 16-bit samples.
struct AudioClip {
  std::string name;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  bool music = false;      // a tune meant to loop: its end runs into its start without a seam
  bool spoken = false;     // a voice line
  std::string spokenText;  // a line the platform speaks itself (Speech::speaksItself), no samples
  // Differs each time a clip is made, so a device's copy of an older one is not used.
  std::uint64_t serial = 0;
  double seconds() const;
};

// How a clip is made: tones mixed into `seconds`, scaled so the loudest sample reaches `peak`.
struct ClipRecipe {
  std::vector<synth::Tone> tones;
  double seconds = 0;
  float peak = 0.6f;
  bool music = false;  // loops: rendered so its end runs into its start
  // A spoken line in place of the tones (see AudioClips::spoken); empty when it could not be spoken.
  bool spoken = false;
  std::vector<std::int16_t> speech = {};
  int speechRate = 0;
  std::string text = {};  // where the platform speaks the line itself
};

// Every sound of the game, by name. Nothing is read from disk: each clip is synthesised the first
// time it is asked for and kept, so start-up costs nothing.
//
// Short effects (under 2 s):
//   click        button press                 pop          light bubble pop
//   chop         crunchy bite                  coin         bright two-note chime
//   tick         clock tick / pack tick        drop         soft whoosh down
//   land         soft plop                     timeup       friendly descending "time's up"
//   star         sparkly arpeggio, a star arrives
//   burger_done  happy fanfare                 wrong        gentle "uh-oh"
//   right        happy ding                    flip         card whoosh
//   match        twinkle                       complete     short victory jingle
//   countdown    start-count beep              go           higher "go" beep
//   whoosh       air swish
// Music (loops, 8 s or more, quieter than the effects) comes with the game that plays it: the menu's
// from src/shell/, each game's from its folder, added at start-up with `add`.
class AudioClips {
 public:
  // Adds a clip made by `recipe` the first time it is asked for; a name already there gets the
  // new recipe. Names are listed in the order they were added.
  static void add(const std::string& name, std::function<ClipRecipe()> recipe);
  // The recipe of a looping tune at the music's level: one chord a bar, see synth::Song.
  static ClipRecipe music(const synth::Song& song);
  // The recipe of `text` spoken (see Speech.h), at the effects' loudness. Where it cannot be spoken
  // the clip is silent and one log line says why.
  static ClipRecipe spoken(const std::string& text, const std::string& voice = "");
  // Spoken clips are made again when next played (the language changed).
  static void forgetSpoken();

  static const std::vector<std::string>& names();
  static bool exists(const std::string& name);
  // True when `name` is in the catalogue; an unknown name is logged, once per name.
  static bool known(const std::string& name);
  // The clip, synthesised on first use and cached; null (and logged once) for an unknown name.
  static const AudioClip* get(const std::string& name);
  // Makes the clip for get() a step of about `budgetMs` at a time (a long tune over several
  // frames): true once get() has it without more work, or has nothing to make.
  static bool prepare(const std::string& name, double budgetMs);
  // A fresh synthesis that bypasses the cache (tests, tools); empty for an unknown name.
  static AudioClip render(const std::string& name);
};

}  // namespace nv
