#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace nv {

// Spoken lines for children who cannot read yet, made by the espeak-ng program the first time a
// line is needed and kept as a wav file in the cache directory, so later runs start it no more.
// The program is started with an argument vector, never through a shell.
class Speech {
 public:
  struct Result {
    std::vector<std::int16_t> samples;  // mono
    int sampleRate = 0;
    std::string whyNot;  // set when nothing could be spoken
  };

  // Speaks `text` into samples in espeak-ng's `voice` ("de+f3"; empty: the English one), from the
  // cache when it is there. The voice is part of the kept file's name.
  static Result say(const std::string& text, const std::string& voice = "");
  // `voice` when it is a plain voice name, else the English one.
  static std::string voiceOrDefault(const std::string& voice);

  // Off where nothing can be heard (headless, no device): lines are then silent and no program runs.
  static void setEnabled(bool enabled);
  static bool enabled();

  // Where the platform speaks lines itself (the browser's speech synthesis) instead of handing
  // samples to the mixer: say() is then not used and a spoken clip plays through speakAloud().
  static bool speaksItself();
  // Speaks `text` at once at `volume` (0..1); false where there is no voice.
  static bool speakAloud(const std::string& text, float volume);
  // Where the spoken lines are kept: $XDG_CACHE_HOME/nomvia/voice, else ~/.cache/nomvia/voice.
  static std::string cacheDir();
  // A wav file's mono 16-bit samples; false when it is not one.
  static bool readWav(const std::vector<std::uint8_t>& bytes, Result& out);
  // Why samples read from a kept file are not a line the game would make (rate, length); empty
  // when they are.
  static std::string unusable(const Result& clip);
};

}  // namespace nv
