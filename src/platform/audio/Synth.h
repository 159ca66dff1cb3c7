#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The sound synthesiser: pure functions from a list of tones to 16-bit mono PCM. No device, no
// state, the same output on every machine (noise comes from our own generator).
namespace nv::synth {

// Soft toy-like sounds need no more, and it halves the work of 44.1 kHz.
constexpr int kSampleRate = 22050;

enum class Wave {
  Sine,
  Triangle,
  SoftSquare,  // a square wave made of its first few odd harmonics: hollow but never harsh
  Bell,        // a sine with a faint octave and an inharmonic shimmer
  Noise,       // white noise through a band-pass filter centred on the tone's frequency
};

// One sounding event: a waveform gliding from one pitch to another under an envelope. Every tone
// starts and ends at zero amplitude, so no tone ever clicks.
struct Tone {
  Wave wave = Wave::Sine;
  double start = 0;         // seconds
  double length = 0.1;      // seconds, release included
  double frequency = 440;   // Hz at the start
  double endFrequency = 0;  // Hz at the end (exponential glide); 0 keeps `frequency`
  double volume = 1;
  double attack = 0.005;  // seconds from silence to full volume
  double release = 0.03;  // seconds of fade to silence at the end
  double decay = 0;       // exponential fall per second after the attack; 0 holds
  double vibrato = 0;     // depth in semitones, at a gentle 5.5 Hz
};

// Mixes `tones` into `seconds` of samples. With `wrap`, sound past the end continues at the start,
// so the buffer loops without a seam.
std::vector<float> render(const std::vector<Tone>& tones, double seconds, bool wrap);

// render() a few tones at a time, so a long tune is made over several frames: step() until it
// says done, then take() the same mix render() gives.
class Rendering {
 public:
  Rendering(std::vector<Tone> tones, double seconds, bool wrap);
  // Mixes in tones (at least one) until about `budgetMs` have passed; true once every tone is in.
  bool step(double budgetMs);
  std::vector<float> take() { return std::move(mix_); }

 private:
  std::vector<Tone> tones_;
  size_t next_ = 0;
  std::vector<float> mix_;
  std::uint32_t seed_ = 0x9e3779b9u;
  bool wrap_;
};

// Scales the mix so its loudest sample reaches `peak` (0..1) and converts it to 16-bit.
std::vector<std::int16_t> toPcm(const std::vector<float>& mix, float peak);

double noteFrequency(int midiNote);       // 69 = A4 = 440 Hz
int noteNumber(const std::string& name);  // "C4" = 60, "F#5", "Bb3"; -1 when not a note

// A looping tune: a melody over chords, one chord per bar.
enum class Accompaniment {
  Bounce,    // bass on beats 1 and 3, chord stabs on 2 and 4
  Arpeggio,  // held bass, chord tones rippling in eighths
  Waltz,     // bass on 1, chord stabs on 2 and 3
  Walking,   // bass walking up the chord in quarters under a soft held chord
};

struct Song {
  double beatsPerMinute = 120;
  int beatsPerBar = 4;
  // Notes and rests with their length in beats: "E5/1 G5/.5 -/.5 C6/2".
  std::string melody;
  // One chord a bar: root, then "m" for minor and/or "7" for a seventh: "C Am F G7".
  std::string chords;
  Accompaniment accompaniment = Accompaniment::Bounce;
  Wave lead = Wave::Triangle;
  bool percussion = false;  // a soft kick on the strong beats and a shaker on the off-beats
};

double songSeconds(const Song& song);
// The song's tones over one pass; empty when the melody or the chords do not parse, or the melody
// does not fill the bars exactly (a loop that drifts would be heard).
std::vector<Tone> arrange(const Song& song);

// A complete RIFF/WAVE file (PCM, mono, 16-bit) holding `samples`.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace nv::synth
