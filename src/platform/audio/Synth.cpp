#include "platform/audio/Synth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>

namespace nv::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kVibratoRate = 5.5;                   // Hz: a gentle wobble, not a warble
constexpr double kNoiseQuality = 1.2;                  // band-pass width of noise tones: airy, not whistling
constexpr double kHighestPartial = 0.4 * kSampleRate;  // stay well clear of aliasing

// xorshift32: the same noise on every platform, unlike the standard library's distributions.
class NoiseGenerator {
 public:
  explicit NoiseGenerator(std::uint32_t seed) : state_(seed ? seed : 0x1234567u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Band-pass biquad with 0 dB peak gain; coefficients follow the tone's frequency as it glides.
class BandPass {
 public:
  void tune(double frequency) {
    frequency = std::clamp(frequency, 40.0, 0.45 * kSampleRate);
    double w = kTwoPi * frequency / kSampleRate;
    double alpha = std::sin(w) / (2 * kNoiseQuality);
    double a0 = 1 + alpha;
    b0_ = alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
    // A narrow band of white noise is quieter than a sine of the same volume; make up for it.
    gain_ = std::min(8.0, std::sqrt(kNoiseQuality * 0.5 * kSampleRate / frequency));
  }
  double process(double in) {
    double out = b0_ * (in - x2_) - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = out;
    return out * gain_;
  }

 private:
  double b0_ = 0, a1_ = 0, a2_ = 0, gain_ = 1;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// sin(2π·turns) from a table: a long tune costs milliseconds instead of several frames.
// Linear interpolation over 4096 steps errs by under 1e-6, far below one 16-bit step.
// Filled by the first tone rendered, not at start-up: a launch need not wait for it.
class SineTable {
 public:
  static constexpr int kSteps = 4096;
  void fill() {
    for (int i = 0; i <= kSteps; ++i) values_[i] = std::sin(kTwoPi * i / kSteps);
  }
  double operator()(double turns) const {  // turns >= 0
    double position = (turns - static_cast<double>(static_cast<long long>(turns))) * kSteps;
    int i = static_cast<int>(position);
    double f = position - i;
    return values_[i] + (values_[i + 1] - values_[i]) * f;
  }

 private:
  double values_[kSteps + 1];
};
SineTable sine;

// Odd harmonics 1, 3, 5, ... up to `highest`, each weighted by `weight(k)`, leaving out any that
// would alias. Built from partials rather than drawn, so a glide never whistles with mirror tones.
// sin((k+2)x) = 2cos(2x)sin(kx) - sin((k-2)x): one sin and one cos a sample.
template <class Weight>
double oddHarmonics(double phase, double frequency, int highest, Weight weight) {
  double s1 = sine(phase);
  double c2 = sine(2 * phase + 0.25);
  double sum = s1;
  double previous = -s1;  // sin(-x)
  double current = s1;
  for (int k = 3; k <= highest && k * frequency < kHighestPartial; k += 2) {
    double next = 2 * c2 * current - previous;
    previous = current;
    current = next;
    sum += weight(k) * current;
  }
  return sum;
}

// `phase` counts turns (cycles) since the tone began.
double oscillator(Wave wave, double phase, double frequency) {
  switch (wave) {
    case Wave::Sine:
      return sine(phase);
    case Wave::Triangle:
      // 8/π² gives the series the peak of 1 a drawn triangle has.
      return 0.8106 *
             oddHarmonics(phase, frequency, 11, [](int k) { return (k % 4 == 1 ? 1.0 : -1.0) / (k * k); });
    case Wave::SoftSquare:
      return 0.85 * oddHarmonics(phase, frequency, 7, [](int k) { return 1.0 / k; });
    case Wave::Bell: {
      double shimmer = 4.2 * frequency < kHighestPartial ? 0.12 * sine(4.2 * phase) : 0.0;
      return 0.7 * (sine(phase) + 0.35 * sine(2 * phase) + shimmer);
    }
    case Wave::Noise:
      return 0;  // filtered in renderTone
  }
  return 0;
}

void renderTone(const Tone& tone, std::uint32_t seed, std::vector<float>& mix, bool wrap) {
  static const bool sineFilled = (sine.fill(), true);
  (void)sineFilled;
  const long total = static_cast<long>(mix.size());
  if (total == 0 || tone.length <= 0 || tone.frequency <= 0) return;
  const long first = std::lround(tone.start * kSampleRate);
  const long count = static_cast<long>(std::ceil(tone.length * kSampleRate));
  const double endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
  const double glide = std::pow(endFrequency / tone.frequency, 1.0 / static_cast<double>(count));

  // Envelope: a linear rise over the attack, an exponential decay, a linear fade over the release.
  const double decayStep = std::exp(-tone.decay / kSampleRate);
  const double attackRate = tone.attack > 0 ? 1.0 / tone.attack : 0.0;
  const double releaseRate = tone.release > 0 ? 1.0 / tone.release : 0.0;
  const double releaseFrom = tone.length - tone.release;

  NoiseGenerator noise(seed);
  BandPass band;
  double frequency = tone.frequency;
  double phase = 0;
  double decayed = 1;
  long index = wrap ? ((first % total) + total) % total : first;
  for (long k = 0; k < count; ++k, ++index, frequency *= glide) {
    if (index >= total) {
      if (!wrap) break;
      index -= total;
    }
    const double t = static_cast<double>(k) * (1.0 / kSampleRate);
    double level = decayed;
    if (t < tone.attack) level *= t * attackRate;
    else decayed *= decayStep;
    if (t > releaseFrom) level *= std::max(0.0, (tone.length - t) * releaseRate);

    double now = frequency;
    if (tone.vibrato > 0) now *= std::exp2(tone.vibrato / 12.0 * sine(kVibratoRate * t));
    double value;
    if (tone.wave == Wave::Noise) {
      if (k % 32 == 0) band.tune(now);
      value = band.process(noise.next());
    } else {
      value = oscillator(tone.wave, phase, now);
      phase += now * (1.0 / kSampleRate);
    }
    if (index < 0) continue;  // before the start of a clip that does not wrap
    mix[static_cast<size_t>(index)] += static_cast<float>(value * tone.volume * level);
  }
}

// "1", "2", ".5", "1.5", "0.25": our own digits, independent of the process locale.
bool parseBeats(const std::string& text, double& beats) {
  if (text.empty()) return false;
  double whole = 0, scale = 1;
  bool fraction = false, digits = false;
  for (char c : text) {
    if (c == '.' && !fraction) {
      fraction = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (fraction) {
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  beats = whole;
  return digits && beats > 0;
}

// Pitch class of a note letter with an optional sharp or flat; advances `pos`; -1 when none.
int pitchClass(const std::string& text, size_t& pos) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (pos >= text.size() || text[pos] < 'A' || text[pos] > 'G') return -1;
  int pc = kLetters[text[pos] - 'A'];
  ++pos;
  if (pos < text.size() && text[pos] == '#') {
    ++pc;
    ++pos;
  } else if (pos < text.size() && text[pos] == 'b') {
    --pc;
    ++pos;
  }
  return (pc + 12) % 12;
}

struct Chord {
  int root = 0;                // pitch class
  std::vector<int> intervals;  // semitones above the root
};

bool parseChord(const std::string& text, Chord& chord) {
  size_t pos = 0;
  chord.root = pitchClass(text, pos);
  if (chord.root < 0) return false;
  std::string quality = text.substr(pos);
  if (quality != "" && quality != "m" && quality != "7" && quality != "m7") return false;
  bool minor = !quality.empty() && quality[0] == 'm';
  chord.intervals = {0, minor ? 3 : 4, 7};
  if (!quality.empty() && quality.back() == '7') chord.intervals.push_back(10);
  return true;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Chord tones folded into the octave around middle C, where they support without crowding.
std::vector<int> chordVoicing(const Chord& chord) {
  std::vector<int> notes;
  for (int interval : chord.intervals) {
    int note = 60 + chord.root + interval;
    while (note >= 72) note -= 12;
    while (note < 55) note += 12;
    notes.push_back(note);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

int bassNote(const Chord& chord, int interval) {
  int note = 36 + chord.root;
  if (note < 40) note += 12;  // keep the bass between E2 and D#3, warm but audible on small speakers
  return note + interval;
}

}  // namespace

std::vector<float> render(const std::vector<Tone>& tones, double seconds, bool wrap) {
  Rendering rendering(tones, seconds, wrap);
  while (!rendering.step(std::numeric_limits<double>::infinity())) {
  }
  return rendering.take();
}

Rendering::Rendering(std::vector<Tone> tones, double seconds, bool wrap)
    : tones_(std::move(tones)),
      mix_(static_cast<size_t>(std::max(0L, std::lround(seconds * kSampleRate))), 0.0f),
      wrap_(wrap) {}

bool Rendering::step(double budgetMs) {
  const auto started = std::chrono::steady_clock::now();
  while (next_ < tones_.size()) {
    seed_ = seed_ * 1664525u + 1013904223u;
    renderTone(tones_[next_++], seed_, mix_, wrap_);
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >=
        budgetMs)
      break;
  }
  return next_ >= tones_.size();
}

std::vector<std::int16_t> toPcm(const std::vector<float>& mix, float peak) {
  float loudest = 0;
  for (float v : mix) loudest = std::max(loudest, std::abs(v));
  std::vector<std::int16_t> out(mix.size(), 0);
  if (loudest < 1e-9f) return out;
  double scale = std::clamp(peak, 0.0f, 1.0f) / loudest * 32767.0;
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(std::lround(mix[i] * scale), -32767L, 32767L));
  return out;
}

double noteFrequency(int midiNote) { return 440.0 * std::exp2((midiNote - 69) / 12.0); }

int noteNumber(const std::string& name) {
  size_t pos = 0;
  int pc = pitchClass(name, pos);
  if (pc < 0 || pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return -1;
  int octave = name[pos] - '0';
  // Cb and B# belong to the neighbouring octave.
  int shift = 0;
  if (name[0] == 'C' && pc == 11) shift = -12;
  if (name[0] == 'B' && pc == 0) shift = 12;
  return 12 * (octave + 1) + pc + shift;
}

double songSeconds(const Song& song) {
  if (song.beatsPerMinute <= 0) return 0;
  return static_cast<double>(words(song.chords).size()) * song.beatsPerBar * 60.0 / song.beatsPerMinute;
}

namespace {

// The melody's tones, from beat 0; false when a note does not parse. `beats` is how long it lasts.
bool melodyTones(const Song& song, double beat, std::vector<Tone>& tones, double& beats) {
  double at = 0;
  const double leadVolume = song.lead == Wave::SoftSquare ? 0.4 : 0.55;
  for (const std::string& w : words(song.melody)) {
    size_t slash = w.find('/');
    double length = 0;
    if (slash == std::string::npos || !parseBeats(w.substr(slash + 1), length)) return false;
    std::string pitch = w.substr(0, slash);
    if (pitch != "-") {
      int note = noteNumber(pitch);
      if (note < 0) return false;
      Tone t;
      t.wave = song.lead;
      t.start = at * beat;
      t.length = length * beat * 0.92;  // a breath between notes keeps repeated notes distinct
      t.frequency = noteFrequency(note);
      t.volume = leadVolume;
      t.attack = 0.012;
      t.release = std::min(0.08, t.length * 0.4);
      t.decay = 1.2;
      t.vibrato = length >= 2 ? 0.12 : 0.0;
      tones.push_back(t);
    }
    at += length;
  }
  beats = at;
  return true;
}

// One bar of the accompaniment under `chord`, from beat `b0`.
void accompanimentTones(const Song& song, const Chord& chord, double b0, double beat,
                        std::vector<Tone>& tones) {
  const int perBar = song.beatsPerBar;
  const std::vector<int> voicing = chordVoicing(chord);
  auto add = [&](Wave wave, double startBeat, double lengthBeats, int note, double volume, double decay) {
    Tone t;
    t.wave = wave;
    t.start = startBeat * beat;
    t.length = lengthBeats * beat;
    t.frequency = noteFrequency(note);
    t.volume = volume;
    t.attack = 0.01;
    t.release = std::min(0.12, t.length * 0.4);
    t.decay = decay;
    tones.push_back(t);
  };
  switch (song.accompaniment) {
    case Accompaniment::Bounce:
      add(Wave::Triangle, b0, 0.9, bassNote(chord, 0), 0.5, 2.0);
      if (perBar >= 4) add(Wave::Triangle, b0 + 2, 0.9, bassNote(chord, 7), 0.45, 2.0);
      for (int offbeat = 1; offbeat < perBar; offbeat += 2)
        for (int n : voicing) add(Wave::Triangle, b0 + offbeat, 0.5, n, 0.11, 3.0);
      break;
    case Accompaniment::Waltz:
      add(Wave::Triangle, b0, 0.95, bassNote(chord, 0), 0.5, 2.0);
      for (int step = 1; step < perBar; ++step)
        for (int n : voicing) add(Wave::Triangle, b0 + step, 0.6, n, 0.1, 3.0);
      break;
    case Accompaniment::Arpeggio: {
      add(Wave::Triangle, b0, perBar * 0.97, bassNote(chord, 0), 0.45, 0.6);
      std::vector<int> ripple = {voicing[0], voicing[1], voicing[2], voicing[0] + 12, voicing[2], voicing[1]};
      for (int eighth = 0; eighth < perBar * 2; ++eighth)
        add(Wave::Sine, b0 + eighth * 0.5, 0.7, ripple[static_cast<size_t>(eighth) % ripple.size()], 0.14,
            4.0);
      break;
    }
    case Accompaniment::Walking: {
      const int walk[] = {0, chord.intervals[1], 7, 9};
      for (int step = 0; step < perBar; ++step)
        add(Wave::Triangle, b0 + step, 0.85, bassNote(chord, walk[step % 4]), 0.45, 2.0);
      for (int n : voicing) add(Wave::Sine, b0, perBar * 0.98, n, 0.07, 0.3);
      break;
    }
  }
}

// The soft kick and the shaker as each is struck; only its start changes.
constexpr Tone kKick = {.wave = Wave::Sine,
                        .length = 0.18,
                        .frequency = 130,
                        .endFrequency = 45,
                        .volume = 0.5,
                        .attack = 0.002,
                        .release = 0.05,
                        .decay = 18};
constexpr Tone kShaker = {.wave = Wave::Noise,
                          .length = 0.06,
                          .frequency = 6000,
                          .volume = 0.07,
                          .attack = 0.004,
                          .release = 0.03,
                          .decay = 30};

Tone struckAt(Tone tone, double start) {
  tone.start = start;
  return tone;
}

// One bar of the soft kick on the strong beats and the shaker on the off-beats, from beat `b0`.
void percussionTones(int perBar, double b0, double beat, std::vector<Tone>& tones) {
  for (int strong = 0; strong < perBar; strong += (perBar == 3 ? 3 : 2))
    tones.push_back(struckAt(kKick, (b0 + strong) * beat));
  for (int step = 0; step < perBar; ++step) tones.push_back(struckAt(kShaker, (b0 + step + 0.5) * beat));
}

}  // namespace

std::vector<Tone> arrange(const Song& song) {
  std::vector<Tone> tones;
  if (song.beatsPerMinute <= 0 || song.beatsPerBar < 2) return tones;
  const double beat = 60.0 / song.beatsPerMinute;
  const int perBar = song.beatsPerBar;

  std::vector<Chord> chords;
  for (const std::string& w : words(song.chords)) {
    Chord c;
    if (!parseChord(w, c)) return {};
    chords.push_back(c);
  }
  if (chords.empty()) return {};

  double melodyBeats = 0;
  if (!melodyTones(song, beat, tones, melodyBeats)) return {};
  if (std::abs(melodyBeats - static_cast<double>(chords.size()) * perBar) > 1e-6) return {};

  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const double b0 = static_cast<double>(bar * perBar);
    accompanimentTones(song, chords[bar], b0, beat, tones);
    if (song.percussion) percussionTones(perBar, b0, beat, tones);
  }
  return tones;
}

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);  // bytes per second
  u16(2);         // bytes per frame
  u16(16);        // bits per sample
  text("data");
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace nv::synth
