/*
 * Checks the sound code from single notes up to the running program. The first tests render tones,
 * songs and WAV bytes and measure the samples; the next walk the clip catalogue for loudness,
 * length, seams and ownership. Spoken lines are tested through a cache folder of their own, with
 * files planted in it. The last group plays clips through AudioSource on a silent device that
 * counts voices, and moves time forward by frames. Catalogue, device, listener volume and event
 * recording are shared by the process, so the tests that change volume, pause, recording or
 * environment put them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Program.h"
#include "binary_runner.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "platform/ads/AdSdk.h"
#include "platform/app/Subsystems.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/Speech.h"
#include "platform/audio/Synth.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/demo/TestScene.h"
#include "shell/GameTable.h"
#include "shell/SceneNames.h"
#include "shell/VoiceLines.h"

namespace nv {
namespace {

// Length of a test frame in seconds; the tests of playing time turn clip lengths into frame counts
// with it.
constexpr double kStep = 1.0 / 60;
// The largest positive 16-bit sample, taken as 1.0 in all the loudness figures.
constexpr double kFullScale = 32767;

// rfind from position 0 can only match at the very start, so it is a prefix test. Clip names carry
// their kind in this prefix.
bool isMusic(const std::string& name) { return name.rfind("music_", 0) == 0; }
bool isVoice(const std::string& name) { return name.rfind("say_", 0) == 0; }

// Loudness as the ear takes it over the sounding part of a clip: RMS in dB of full scale.
double rmsDb(const std::vector<std::int16_t>& s) {
  double sum = 0;
  size_t n = 0;
  for (std::int16_t v : s)
    if (std::abs(static_cast<int>(v)) > 0.01 * kFullScale) {
      // Samples under one hundredth of full scale, about 328, are skipped, so pauses and fading
      // tails do not make a clip count as quieter than it sounds.
      sum += static_cast<double>(v) * v;
      ++n;
    }
  // The sum holds squares, hence 10 and not 20 times the logarithm: a steady 16384 gives about -6
  // dB. A clip with nothing above the threshold gets -200 instead of a division by zero.
  return n ? 10 * std::log10(sum / n / (kFullScale * kFullScale)) : -200;
}

// Widened to int before abs, because -32768 has no positive counterpart in 16 bits. An empty clip
// has a peak of 0.
int peakOf(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// Synthesiser --------------------------------------------------------------

TEST(SynthNotes, NamesMapToMidiNumbersAndPitches) {
  struct Case {
    const char* name;
    int number;
  };
  // The octave goes with the letter, before the sharp or flat is applied: Cb4 is one below C4, so
  // 59, and B#3 is one above B3, so 60. A wrong letter, a small letter, a missing octave or one
  // out of range gives -1; C9 is refused although 120 would be a MIDI number.
  const Case cases[] = {{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"Cb4", 59}, {"B#3", 60},
                        {"E2", 40}, {"H4", -1}, {"C", -1},   {"C#", -1},  {"C9", -1},  {"c4", -1}};
  for (const Case& c : cases) EXPECT_EQ(synth::noteNumber(c.name), c.number) << c.name;
  // A4 is the fixed point and must be exact; middle C lies nine semitones lower, 440 * 2^(-9/12).
  EXPECT_DOUBLE_EQ(synth::noteFrequency(69), 440.0);
  EXPECT_NEAR(synth::noteFrequency(60), 261.626, 1e-3);
}

TEST(SynthTones, EveryWaveBeginsAndEndsInSilence) {
  // A tone that starts or stops at full amplitude is heard as a click.
  const synth::Wave waves[] = {synth::Wave::Sine, synth::Wave::Triangle, synth::Wave::SoftSquare,
                               synth::Wave::Bell, synth::Wave::Noise};
  for (synth::Wave wave : waves) {
    // The tone sits inside half a second of buffer, leaving silence on both sides to look at.
    synth::Tone tone{.wave = wave, .start = 0.1, .length = 0.2, .frequency = 440, .volume = 1};
    std::vector<float> mix = synth::render({tone}, 0.5, false);
    const size_t first = static_cast<size_t>(0.1 * synth::kSampleRate);
    // The last sample of the tone: at 22050 samples a second it starts at 2205 and runs for 4410,
    // so this is 6614.
    const size_t last = first + static_cast<size_t>(0.2 * synth::kSampleRate) - 1;
    float loudest = 0;
    for (float v : mix) loudest = std::max(loudest, std::abs(v));
    // Without this, a wave that came out silent would pass the two checks relative to its loudest
    // sample.
    EXPECT_GT(loudest, 0.2f) << static_cast<int>(wave);
    EXPECT_LT(std::abs(mix[first]), 0.02f * loudest) << static_cast<int>(wave);
    EXPECT_LT(std::abs(mix[last]), 0.02f * loudest) << static_cast<int>(wave);
    EXPECT_EQ(mix[first - 1], 0.0f);
    EXPECT_EQ(mix[last + 2], 0.0f);
  }
}

TEST(SynthTones, WrappingCarriesTheTailToTheStartWithoutAJump) {
  // 441 Hz is 50 samples a cycle; started here, the tone is at its crest on the buffer's last sample.
  constexpr int kStart = synth::kSampleRate - 1 - 44 * 50 - 12;
  // With 22050 samples the start is 19837, so the last sample, 22049, comes 2212 samples later: 44
  // whole cycles and 12 of the next 50, almost a quarter turn. The tone lasts 6615 samples and so
  // runs some 4400 past the end.
  synth::Tone late{.wave = synth::Wave::Sine,
                   .start = static_cast<double>(kStart) / synth::kSampleRate,
                   .length = 0.3,
                   .frequency = 441,
                   .volume = 1};
  // In a loop the last sample is followed by the first, so these two are neighbours.
  auto seam = [](const std::vector<float>& mix) { return std::abs(mix.front() - mix.back()); };
  // The most a full-volume sine of this pitch can move from one sample to the next, about 0.126. A
  // larger difference at the seam would be a jump the tone itself never makes.
  const double steepestStep = 2 * 3.14159265 * 441 / synth::kSampleRate;
  std::vector<float> looped = synth::render({late}, 1.0, true);
  std::vector<float> cut = synth::render({late}, 1.0, false);
  EXPECT_LT(seam(looped), steepestStep) << "the tone runs on across the loop point";
  EXPECT_GT(seam(cut), 0.9f) << "cut off at its crest, the same tone jumps";
  // Without wrapping, the part past the end is dropped and nothing may appear before the tone
  // starts.
  EXPECT_EQ(cut.front(), 0.0f);
}

TEST(SynthTones, PcmReachesTheAskedPeakAndSilenceStaysSilent) {
  std::vector<float> mix = {0.0f, 0.25f, -2.0f, 1.0f};
  // The loudest sample, -2, is scaled to half of full scale and the others by the same factor:
  // 0.25 is an eighth of it, so it becomes 0.0625 of full scale, or 2048.
  std::vector<std::int16_t> pcm = synth::toPcm(mix, 0.5f);
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 2048, -16384, 8192}));
  // With a peak of 0 there is nothing to scale by; the result must be zeros and not a division by
  // zero.
  EXPECT_EQ(synth::toPcm(std::vector<float>(8, 0.0f), 0.5f), std::vector<std::int16_t>(8, 0));
}

TEST(SynthSongs, ATuneThatDoesNotFitItsBarsIsRejected) {
  struct Case {
    const char* melody;
    const char* chords;
    bool good;
  };
  // Each chord is one bar, so two chords of four beats ask for exactly eight beats of melody: 1 +
  // 1 + 2 + 2 + 2 fits, while ending on 1.5 or 2.5 gives 7.5 or 8.5. The next three have the right
  // total or a single unreadable part: an unknown note, a length that is no number, an unknown
  // chord. No chords means no bars.
  const Case cases[] = {
      {"C5/1 E5/1 G5/2  F5/2 -/2", "C F", true},
      {"C5/1 E5/1 G5/2  F5/2 -/1.5", "C F", false},  // half a beat short: the loop would drift
      {"C5/1 E5/1 G5/2  F5/2 -/2.5", "C F", false},
      {"C5/1 X5/1 G5/2  F5/4", "C F", false},
      {"C5/1 E5/x G5/2  F5/4", "C F", false},
      {"C5/1 E5/1 G5/2  F5/4", "C Fmaj", false},
      {"C5/4", "", false},
  };
  for (const Case& c : cases) {
    synth::Song song{.beatsPerMinute = 120, .beatsPerBar = 4, .melody = c.melody, .chords = c.chords};
    // arrange() has no error value; a tune it rejects comes back without notes.
    EXPECT_EQ(!synth::arrange(song).empty(), c.good) << c.melody << " | " << c.chords;
  }
  // Four chords of three beats are 12 beats, and at 120 a minute each lasts half a second. The
  // melody plays no part in the length.
  EXPECT_DOUBLE_EQ(
      synth::songSeconds({.beatsPerMinute = 120, .beatsPerBar = 3, .melody = "", .chords = "D G A D"}), 6.0);
}

TEST(SynthWav, FileHeaderDescribesMono16BitPcm) {
  // Three samples make six bytes after a header of 44. The negative one shows two's complement,
  // 0xfffe, and 0x1234 shows that the low byte comes first.
  std::vector<std::uint8_t> wav = synth::wavFile({1, -2, 0x1234}, 22050);
  ASSERT_EQ(wav.size(), 44u + 6u);
  auto text = [&](size_t at) {
    return std::string(wav.begin() + static_cast<long>(at), wav.begin() + static_cast<long>(at) + 4);
  };
  auto u32 = [&](size_t at) {
    return static_cast<std::uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24);
  };
  auto u16 = [&](size_t at) { return static_cast<unsigned>(wav[at] | wav[at + 1] << 8); };
  EXPECT_EQ(text(0), "RIFF");
  // The RIFF size leaves out its own first eight bytes, so it is 42 here.
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(text(8), "WAVE");
  EXPECT_EQ(text(12), "fmt ");
  EXPECT_EQ(u16(20), 1u);  // PCM
  EXPECT_EQ(u16(22), 1u);  // mono
  EXPECT_EQ(u32(24), 22050u);
  // Bytes a second: 22050 samples of two bytes on one channel.
  EXPECT_EQ(u32(28), 44100u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(text(36), "data");
  EXPECT_EQ(u32(40), 6u);
  EXPECT_EQ(u16(44), 1u);
  EXPECT_EQ(u16(46), 0xfffeu);
  EXPECT_EQ(u16(48), 0x1234u);
}

// Catalogue ----------------------------------------------------------------

TEST(SynthClips, EveryClipIsAudibleUnclippedAndOfItsLength) {
  // Each starts at the far end of its range so that the first clip replaces it. They are compared
  // only after the loop, since music and effects may come in any order.
  int quietestEffect = static_cast<int>(kFullScale), loudestMusic = 0;
  for (const std::string& name : AudioClips::names()) {
    if (isVoice(name)) continue;  // spoken, not synthesised: SpokenLines below
    const AudioClip* clip = AudioClips::get(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, synth::kSampleRate) << name;
    ASSERT_FALSE(clip->samples.empty()) << name;
    int peak = peakOf(clip->samples);
    EXPECT_GT(peak, 0.1 * kFullScale) << name << " is all but silent";
    EXPECT_LT(peak, 0.9 * kFullScale) << name << " comes near clipping";
    EXPECT_EQ(clip->music, isMusic(name)) << name;
    if (clip->music) {
      EXPECT_GE(clip->seconds(), 8.0) << name;
      loudestMusic = std::max(loudestMusic, peak);
    } else {
      EXPECT_LT(clip->seconds(), 2.0) << name;
      quietestEffect = std::min(quietestEffect, peak);
    }
  }
  EXPECT_LT(loudestMusic, quietestEffect) << "the music must not drown the effects";
  // The same address twice means that the second call did not render again.
  EXPECT_EQ(AudioClips::get("click"), AudioClips::get("click")) << "clips are made once and kept";
}

// What the catalogue holds follows from the table of games: the menu's tune and the shell's spoken
// lines, and every game's own prompt and own tune; every clip a scene names is there. A game whose
// registration was lost, or that added a clip under a name already taken (the second recipe
// silently replaces the first), fails here.
class ClipCatalogue : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  void SetUp() override { testing::freshProcess(); }
  void TearDown() override { teardown(); }
};

// Goes down through arrays and objects alike. Looping over an object yields its values, so field
// names are not collected.
void stringsOf(const nlohmann::ordered_json& j, std::set<std::string>& out) {
  if (j.is_string()) out.insert(j.get<std::string>());
  if (j.is_structured())
    for (const auto& item : j) stringsOf(item, out);
}

TEST_F(ClipCatalogue, EveryListedGameBringsItsOwnPromptAndTuneAndEveryClipItNamesIsThere) {
  std::map<std::string, std::string> ownerOf;
  // emplace() does not replace an entry that is there, so the first owner stays in the map and the
  // message can name both sides of a clash.
  auto own = [&](const std::string& clip, const std::string& owner) {
    SCOPED_TRACE(owner + "'s " + clip);
    EXPECT_TRUE(AudioClips::exists(clip)) << "not in the catalogue";
    auto [at, added] = ownerOf.emplace(clip, owner);
    EXPECT_TRUE(added) << "also " << at->second << "'s";
  };
  for (const char* line :
       {voice::kWellDone, voice::kTimesUp, voice::kGoodTry, voice::kNiceTry, voice::kTimeToRest})
    own(line, "the shell");
  // The null entry stands for the menu, which has a tune but no row in the table and so no prompt
  // to check.
  std::vector<const GameRow*> rows = {nullptr};  // the menu, then every game
  for (const GameRow& row : GameTable::Games()) {
    rows.push_back(&row);
    ASSERT_NE(row.prompt.clip, nullptr) << row.scene << " says nothing when it opens";
    own(row.prompt.clip, row.scene);
  }
  for (const GameRow* row : rows) {
    const std::string scene = row ? row->scene : SceneNames::Menu;
    SCOPED_TRACE(scene);
    Engine::get().loadNow(scene);
    // Lets the scene run a little before it is searched, so that it is looked at as a running
    // scene.
    frames(2);
    // What its sources play, and the clips its parts keep by name for later (its tune, its lines).
    std::set<std::string> named;
    for (AudioSource* source : Engine::get().findAll<AudioSource>())
      if (!source->clip.empty()) named.insert(source->clip);
    std::set<std::string> kept;
    // The dump holds strings of all sorts; only those with a music or voice prefix are taken as
    // clip names. This finds tunes and lines that a part remembers but no source is holding yet.
    stringsOf(dumpWorld(), kept);
    for (const std::string& s : kept)
      if (isMusic(s) || isVoice(s)) named.insert(s);
    std::set<std::string> tunes;
    for (const std::string& clip : named) {
      EXPECT_TRUE(AudioClips::exists(clip)) << clip << " is named but not registered";
      if (isMusic(clip)) tunes.insert(clip);
    }
    // An ASSERT and not an EXPECT, because the next line reads the first element of the set.
    ASSERT_EQ(tunes.size(), 1u) << "a scene has one tune of its own";
    // The map is shared by the whole walk, so a game that borrowed another game's tune, or the
    // menu's, fails here.
    own(*tunes.begin(), scene);
    if (row) {
      EXPECT_EQ(named.count(row->prompt.clip), 1u) << "its scene says its prompt";
    }
  }
}

// Loudness as `sox FILE -n stats` gives it: the RMS of the whole clip, and the loudest RMS over
// 50 ms windows (its "RMS Pk"), both as fractions of full scale.
struct Loudness {
  double rms = 0, rmsPeak = 0;
};
Loudness loudnessOf(const AudioClip& clip) {
  Loudness l;
  const auto& x = clip.samples;
  if (x.empty()) return l;
  double sum = 0;
  for (std::int16_t v : x) sum += static_cast<double>(v) * v;
  l.rms = std::sqrt(sum / static_cast<double>(x.size())) / kFullScale;
  // At 22050 samples a second this is 1102 samples, the half sample being cut off.
  const size_t window = static_cast<size_t>(clip.sampleRate * 0.05);
  double run = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    // A running sum: each new square is added and the one leaving the window taken away, so the
    // clip is walked once. The squares are whole numbers that a double holds exactly at this size,
    // so no rounding error builds up.
    run += static_cast<double>(x[i]) * x[i];
    if (i >= window) run -= static_cast<double>(x[i - window]) * x[i - window];
    // Only full windows count; a clip shorter than 50 ms keeps a peak of 0.
    if (i + 1 >= window)
      l.rmsPeak = std::max(l.rmsPeak, std::sqrt(run / static_cast<double>(window)) / kFullScale);
  }
  return l;
}

TEST(SynthClips, AMistakeIsNeverLouderThanASuccess) {
  // A child who gets it wrong hears it gently; the praise sounds are the ones that stand out.
  struct Pair {
    const char* softer;
    const char* louder;
  } pairs[] = {{"wrong", "right"}, {"wrong", "match"}, {"wrong", "coin"}, {"gentle", "complete"}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.softer) + " against " + p.louder);
    Loudness soft = loudnessOf(*AudioClips::get(p.softer));
    Loudness loud = loudnessOf(*AudioClips::get(p.louder));
    // Both figures are needed: a short hard burst barely moves the RMS of a whole clip but shows
    // in its loudest window.
    EXPECT_LE(soft.rms, loud.rms);
    EXPECT_LE(soft.rmsPeak, loud.rmsPeak);
  }
}

TEST(SynthClips, AnAddedClipIsKnownMadeOnceAndMadeAgainWhenReplaced) {
  // Gives back a recipe that holds its pitch by value, so the clip can be made at any later time.
  auto tone = [](double hz) {
    return [hz] {
      return ClipRecipe{
          {synth::Tone{.wave = synth::Wave::Sine, .start = 0, .length = 0.2, .frequency = hz}}, 0.2, 0.5f};
    };
  };
  EXPECT_FALSE(AudioClips::exists("test_added_tone"));
  // Nothing takes an added clip away again, so it stays in the catalogue for later tests in this
  // process. Its length and peak therefore keep to the limits set for every effect.
  AudioClips::add("test_added_tone", tone(440));
  EXPECT_TRUE(AudioClips::known("test_added_tone"));
  EXPECT_EQ(AudioClips::names().back(), "test_added_tone");
  const AudioClip* first = AudioClips::get("test_added_tone");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->music);
  EXPECT_NEAR(first->seconds(), 0.2, 0.01);
  EXPECT_NEAR(peakOf(first->samples), 0.5 * kFullScale, 0.02 * kFullScale);
  // A copy, because adding the name again replaces the kept clip and the old pointer should not be
  // relied on after that.
  std::vector<std::int16_t> before = first->samples;

  AudioClips::add("test_added_tone", tone(880));
  const std::vector<std::string>& names = AudioClips::names();
  // Replacing keeps the name's place in the list instead of listing it twice.
  EXPECT_EQ(std::count(names.begin(), names.end(), "test_added_tone"), 1);
  EXPECT_NE(AudioClips::get("test_added_tone")->samples, before) << "the new recipe replaces the kept clip";
}

TEST(SynthClips, AClipMadeAStepAtATimeIsTheClipMadeAtOnce) {
  // A tune of many notes, made with no time to spare: a note a step.
  auto tune = [] {
    // Sixteen notes, one every eighth of a second. The last starts at 1.875 s and lasts 0.3 s, so
    // it runs past the two seconds and the result also depends on wrapping it round to the start.
    ClipRecipe recipe{{}, 2.0, 0.4f, true};
    for (int i = 0; i < 16; ++i)
      recipe.tones.push_back(synth::Tone{
          .wave = synth::Wave::Sine, .start = i * 0.125, .length = 0.3, .frequency = 220.0 + 20 * i});
    return recipe;
  };
  AudioClips::add("test_stepped_tune", tune);
  // Starts at 1 to count the call that returns true and ends the loop: fifteen unfinished calls
  // and the finishing one make sixteen.
  int steps = 1;
  while (!AudioClips::prepare("test_stepped_tune", 0)) ++steps;
  EXPECT_EQ(steps, 16);
  const AudioClip* made = AudioClips::get("test_stepped_tune");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->music);
  // render() makes the clip anew in one go, which gives something independent to compare the
  // stepped one with.
  EXPECT_EQ(made->samples, AudioClips::render("test_stepped_tune").samples);
  EXPECT_TRUE(AudioClips::prepare("test_stepped_tune", 0)) << "a made clip needs nothing more";

  // Replaced half-way: the new recipe is made, not the rest of the old one.
  AudioClips::add("test_stepped_tune", tune);
  // One note of the old tune is made here, so there is unfinished work for the replacement to
  // throw away.
  EXPECT_FALSE(AudioClips::prepare("test_stepped_tune", 0));
  AudioClips::add("test_stepped_tune", [] {
    return ClipRecipe{
        {synth::Tone{.wave = synth::Wave::Sine, .start = 0, .length = 0.2, .frequency = 440}}, 0.2, 0.5f};
  });
  // The new recipe has a single note, so one step must finish it. Leftover work from the old tune
  // would need more steps, or leave the clip marked as music.
  EXPECT_TRUE(AudioClips::prepare("test_stepped_tune", 0));
  EXPECT_FALSE(AudioClips::get("test_stepped_tune")->music);
  // An unknown name counts as ready, so a caller that repeats until true does not go round for
  // ever.
  EXPECT_TRUE(AudioClips::prepare("no_such_clip_here", 0)) << "nothing to make";
}

TEST(SynthClips, MusicLoopsWithoutASeam) {
  for (const std::string& name : AudioClips::names()) {
    if (!isMusic(name)) continue;
    const std::vector<std::int16_t>& s = AudioClips::get(name)->samples;
    ASSERT_GT(s.size(), 2u);
    std::vector<int> steps;
    // The jumps between neighbouring samples in the tune itself are the measure for the jump at
    // the seam.
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile: of 1000 sorted steps this is number 990. Using the largest would let
    // one stray jump in the tune excuse the same at the seam.
    const int typical = steps[steps.size() * 99 / 100];
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, typical) << name << ": the jump from the end back to the start would click";
  }
}

TEST(SynthClips, OutputIsTheSameOnEveryRun) {
  // Compares a fresh rendering with the kept clip, so anything random that is not repeated the
  // same way, in the noise for example, shows up.
  for (const std::string& name : AudioClips::names())
    EXPECT_EQ(AudioClips::render(name).samples, AudioClips::get(name)->samples) << name;
}

// Spoken lines -------------------------------------------------------------

// The spoken lines go to a cache of the test's own and come back as they left.
class SpokenLines : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array and not a pointer to a literal, because mkdtemp puts the real name in place
    // of the X's.
    char pattern[] = "/tmp/nomvia-voice-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The old value is copied at once, as setenv may invalidate the pointer. The flag tells an
    // unset variable from one set to nothing, so that each is restored as it was.
    if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache_ = old, hadCache_ = true;
    setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
    // Speech is switched on for these tests alone and off again in TearDown, after which other
    // tests do not start the speech program.
    Speech::setEnabled(true);
  }
  void TearDown() override {
    Speech::setEnabled(false);
    if (hadCache_) setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_, oldCache_;
  bool hadCache_ = false;
};

TEST_F(SpokenLines, EveryLineIsSpokenAtTheLoudnessOfTheEffects) {
  // 0 dB is the top of the scale and -200 is what silence gives, so the first effect replaces
  // both.
  double quietestEffect = 0, loudestEffect = -200;
  for (const std::string& name : AudioClips::names()) {
    if (isVoice(name) || isMusic(name)) continue;
    const double db = rmsDb(AudioClips::render(name).samples);
    quietestEffect = std::min(quietestEffect, db);
    loudestEffect = std::max(loudestEffect, db);
  }
  int lines = 0;
  // A spoken line has to fall between the quietest and the loudest effect. Both ends are measured
  // over the sounding parts, so the gaps between words do not count against it.
  for (const std::string& name : AudioClips::names()) {
    if (!isVoice(name)) continue;
    ++lines;
    AudioClip clip = AudioClips::render(name);
    ASSERT_FALSE(clip.samples.empty()) << name << ": is espeak-ng installed (scripts/setup.sh)?";
    EXPECT_GT(clip.sampleRate, 0) << name;
    EXPECT_GT(clip.seconds(), 0.4) << name;
    EXPECT_LT(clip.seconds(), 4.0) << name << ": a prompt is short";
    EXPECT_LT(peakOf(clip.samples), 0.9 * kFullScale) << name << " comes near clipping";
    const double db = rmsDb(clip.samples);
    EXPECT_GE(db, quietestEffect) << name << " is quieter than every effect";
    EXPECT_LE(db, loudestEffect) << name << " is louder than every effect";
  }
  EXPECT_GT(lines, 0);
  // Effects and music are not cached, so the folder should hold exactly one file for each spoken
  // line.
  size_t cached = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(entry.path().extension(), ".wav") << entry.path() << ": no half-written file is left";
    ++cached;
  }
  EXPECT_EQ(cached, static_cast<size_t>(lines)) << "one cached file per line";
}

TEST_F(SpokenLines, ALineComesFromTheCacheOnceSpoken) {
  // Spoken for real and written to the cache, which is empty at the start of each test.
  Speech::Result first = Speech::say("Well done!");
  ASSERT_FALSE(first.samples.empty()) << first.whyNot;
  const char* path = std::getenv("PATH");
  const std::string oldPath = path ? path : "";
  // The folder holds no program, so from here on only the cache can supply sound. PATH is put back
  // before the checks, which could otherwise leave the test early with it changed.
  setenv("PATH", dir_.c_str(), 1);  // no program to run now
  Speech::Result again = Speech::say("Well done!");
  // The control: if this line were spoken, the speech program would still be reachable and the
  // cached one would prove nothing.
  Speech::Result fresh = Speech::say("A line never said before");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(again.samples, first.samples);
  EXPECT_TRUE(fresh.samples.empty());
  EXPECT_NE(fresh.whyNot, "");
  // PATH is whole again, so these are refused for what they are. A text beginning with a dash
  // would be taken for an option by a command-line program.
  for (const char* notWords : {"", "--help", "-w /tmp/x"}) {
    Speech::Result refused = Speech::say(notWords);
    EXPECT_TRUE(refused.samples.empty()) << notWords;
    EXPECT_NE(refused.whyNot, "") << notWords;
  }
}

TEST_F(SpokenLines, WithoutTheSpeechProgramALineIsSilentAfterOneLogLine) {
  const char* path = std::getenv("PATH");
  const std::string oldPath = path ? path : "";
  setenv("PATH", dir_.c_str(), 1);
  Log::setQuiet(true);
  PlatformEvents::setRecording(true);
  PlatformEvents::clear();
  AudioClips::add("say_test_missing_program", [] { return AudioClips::spoken("Nobody hears this"); });
  // Rendered twice on purpose: both come out silent, but the reason is logged only the first time.
  AudioClip a = AudioClips::render("say_test_missing_program");
  AudioClip b = AudioClips::render("say_test_missing_program");
  // Restored before any ASSERT, since a failing one returns at once and would leave later tests
  // without their programs.
  setenv("PATH", oldPath.c_str(), 1);
  std::vector<nlohmann::json> logged;
  for (const nlohmann::json& e : PlatformEvents::take())
    if (e["type"] == "log") logged.push_back(e);
  PlatformEvents::setRecording(false);
  Log::setQuiet(false);
  EXPECT_TRUE(a.samples.empty());
  EXPECT_TRUE(b.samples.empty());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0]["text"].get<std::string>().find("espeak-ng"), std::string::npos) << logged[0];
}

TEST_F(SpokenLines, AKeptFileUnlikeWhatTheGameMakesIsSpokenAgainWithItsReason) {
  const std::string line = "Pack the box!";
  Speech::Result first = Speech::say(line);
  ASSERT_FALSE(first.samples.empty()) << first.whyNot;
  // The cache is new for each test and one line has been spoken, so the single .wav found is that
  // line's file.
  std::filesystem::path kept;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir_))
    if (entry.path().extension() == ".wav") kept = entry.path();
  ASSERT_FALSE(kept.empty());
  auto plant = [&](const std::vector<std::uint8_t>& bytes) {
    // The old file is removed first, so that the bytes go into a new plain file whatever was there
    // before.
    std::filesystem::remove(kept);
    std::ofstream(kept, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  // Each case puts something in the cached file's place and names the words expected in the log.
  // Forty seconds at 22050 samples of two bytes is about 1.76 MB, refused for its size; 100
  // samples last 0.0045 s, which prints as 0.00. The bare RIFF and WAVE marks have no chunks after
  // them.
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      // At 1 Hz twenty thousand samples would play for hours.
      {"1 Hz", [&] { plant(synth::wavFile(std::vector<std::int16_t>(20000, 1000), 1)); }, "rate is 1 Hz"},
      {"header only", [&] { plant(synth::wavFile({}, 22050)); }, "no sound"},
      {"longer than any line",
       [&] { plant(synth::wavFile(std::vector<std::int16_t>(22050 * 40, 1), 22050)); }, "larger than"},
      {"a click", [&] { plant(synth::wavFile(std::vector<std::int16_t>(100, 1), 22050)); }, "lasts 0.00 s"},
      {"not a wav",
       [&] {
         plant({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
       },
       "not a mono"},
      {"a named pipe",
       [&] {
         // mkfifo fails when the name is taken, so the file has to go first.
         std::filesystem::remove(kept);
         ASSERT_EQ(mkfifo(kept.c_str(), 0600), 0);
       },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    Log::setQuiet(true);
    PlatformEvents::setRecording(true);
    PlatformEvents::clear();
    Speech::Result again = Speech::say(line);
    std::vector<std::string> logged;
    for (const nlohmann::json& e : PlatformEvents::take())
      if (e["type"] == "log") logged.push_back(e["text"]);
    PlatformEvents::setRecording(false);
    Log::setQuiet(false);
    // Sample for sample what was spoken at first, so the planted sound was neither played nor
    // mixed in.
    EXPECT_EQ(again.samples, first.samples) << again.whyNot;
    EXPECT_EQ(again.sampleRate, first.sampleRate);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
    // Each round leaves a good file again, and the next case starts from that.
    EXPECT_TRUE(std::filesystem::is_regular_file(kept)) << "made again in its place";
  }
}

TEST(SpeechWav, OnlyMono16BitPcmIsRead) {
  // Builds a WAV by hand, so that the reader is not tested only against the project's own writer.
  // Declared and real data size are separate arguments because they can disagree.
  auto wav = [](std::uint16_t format, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataSize,
                size_t dataBytes) {
    std::vector<std::uint8_t> b;
    // Writes the lowest n bytes of a number, low byte first, as the format wants them.
    auto put = [&b](std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The overall size is left at 0, yet such files are expected to be read: the reader must not
    // depend on it.
    put(0, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
    put(2, 4);
    put(0, 2);  // a chunk of another kind is stepped over
    b.insert(b.end(), {'f', 'm', 't', ' '});
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(dataSize, 4);
    for (size_t i = 0; i < dataBytes; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool read;
    size_t samples;
  };
  // The declared size of 0xffffffff is cut down to the six bytes present, giving three samples,
  // and of seven bytes the last one is half a sample and is dropped. Format 3 is floating point.
  const Case cases[] = {
      {"mono 16-bit", wav(1, 1, 16, 8, 8), true, 4},
      {"size left unknown by a streaming writer", wav(1, 1, 16, 0xffffffffu, 6), true, 3},
      {"odd byte at the end", wav(1, 1, 16, 7, 7), true, 3},
      {"stereo", wav(1, 2, 16, 8, 8), false, 0},
      {"8-bit", wav(1, 1, 8, 8, 8), false, 0},
      {"not PCM", wav(3, 1, 16, 8, 8), false, 0},
      {"not a wav", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0},
      {"empty", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Speech::Result out;
    EXPECT_EQ(Speech::readWav(c.bytes, out), c.read);
    // A refused file must also leave the result without samples.
    EXPECT_EQ(out.samples.size(), c.samples);
  }
  std::vector<std::uint8_t> cut = wav(1, 1, 16, 8, 8);
  // The first 22 bytes are the RIFF header and the extra chunk, and the next eight name the format
  // chunk and its size; cutting at 30 leaves none of its content.
  cut.resize(30);
  Speech::Result out;
  EXPECT_FALSE(Speech::readWav(cut, out)) << "a file cut inside its header";
}

// Writes every clip as a WAV file to listen to and to measure (sox FILE -n stats):
// NOMVIA_WAV_DIR=/tmp/nomvia-sounds nomvia_tests --gtest_filter=AudioListening.*
TEST(AudioListening, WritesEveryClipToAWavFile) {
  // Skipped in normal runs. The folder has to exist already, since opening the file does not
  // create it.
  const char* dir = std::getenv("NOMVIA_WAV_DIR");
  if (!dir) GTEST_SKIP() << "set NOMVIA_WAV_DIR to write the clips";
  Speech::setEnabled(true);  // the spoken lines too
  for (const std::string& name : AudioClips::names()) {
    AudioClip clip = AudioClips::render(name);
    std::vector<std::uint8_t> wav = synth::wavFile(clip.samples, clip.sampleRate);
    std::ofstream out(std::string(dir) + "/" + name + ".wav", std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    EXPECT_TRUE(out.good()) << name;
  }
}

// Sources, listener and device ---------------------------------------------

class AudioTest : public ::testing::Test, protected testing::GameDriver<> {
 protected:
  // The null device is put in place before any source is made, and the events are cleared last, so
  // that what the set-up itself records is not counted by a test.
  void SetUp() override {
    installSubsystems();
    Engine::get().resetWorld();
    Audio::init(true);
    AudioListener::setVolume(1);
    PlatformEvents::setRecording(true);
    PlatformEvents::clear();
  }
  // The world goes first, so that sources are gone before their device is replaced. Volume and
  // pause are held outside the device and outlast it, which is why they are set back by hand.
  void TearDown() override {
    Engine::get().resetWorld();
    AudioListener::setVolume(1);
    Audio::setPaused(false);
    Audio::init(true);
  }
  // The cast is to a reference, so a test that finds some other device fails with an exception and
  // does not read a wrong object.
  static NullAudio& speaker() { return dynamic_cast<NullAudio&>(Audio::device()); }
  // The object's name is what the recorded sound events give as their source.
  static AudioSource* source(const std::string& clip, bool loop = false,
                             const std::string& name = "speaker") {
    auto* s = GameObject::create(name)->addComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    return s;
  }
  // The headless program on the Test scene, running `script` as `--script` does.
  static void startScript(const nv::testing::TempDir& dir, const std::string& script) {
    nv::testing::writeFile(dir / "script.txt", script);
    ProgramOptions options;
    options.headless = true;
    options.scriptPath = (dir / "script.txt").string();
    options.startScene = kTestSceneName;
    options.dataDir = (dir / "data").string();
    // -1 means that the program is up and wants frames. An ASSERT in a helper only leaves the
    // helper, so the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(Program::start(options), -1);
  }
};

TEST_F(AudioTest, AClipPlaysForExactlyItsLengthOfFrameTime) {
  for (const char* name : {"click", "coin", "timeup"}) {
    AudioSource* s = source(name);
    const double seconds = AudioClips::get(name)->seconds();
    // A clip ends in the first frame that reaches its length. One of 0.51 s covers 30.6 frames, so
    // it is still playing after 30 and over after 31.
    const int lastPlayingFrame = static_cast<int>(std::ceil(seconds / kStep)) - 1;
    s->play();
    EXPECT_TRUE(s->isPlaying()) << name;
    EXPECT_EQ(speaker().voiceCount(), 1) << name;
    frames(lastPlayingFrame);
    EXPECT_TRUE(s->isPlaying()) << name << " after " << lastPlayingFrame << " frames";
    frames(1);
    EXPECT_FALSE(s->isPlaying()) << name;
    EXPECT_EQ(speaker().voiceCount(), 0) << name << ": the voice is handed back once over";
  }
}

TEST_F(AudioTest, PlayRestartsTheClockAndAnEmptyClipPlaysNothing) {
  AudioSource* s = source("coin");  // 0.55 s
  s->play();
  // Half a second, so the clip is close to its end when it is played again.
  frames(30);
  s->play();
  EXPECT_EQ(speaker().voiceCount(), 1) << "the second play replaces the first";
  frames(30);
  EXPECT_TRUE(s->isPlaying()) << "one second after the first play, half a second after the second";
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(speaker().voiceCount(), 0);

  // A source with no clip: play() must neither start a voice nor record a sound, so the count
  // stays at the two plays of the coin.
  AudioSource* blank = source("");
  blank->play();
  EXPECT_FALSE(blank->isPlaying());
  EXPECT_EQ(eventsOf("sound").size(), 2u) << "an empty clip is not a play";
}

TEST_F(AudioTest, LoopsNeverStopByThemselvesAndOneShotsRingOverThem) {
  AudioSource* s = source("music_menu", true);
  s->play();
  // One minute of frames, with nothing restarting the source.
  frames(60 * 60);
  EXPECT_TRUE(s->isPlaying());
  s->playOneShot("coin");
  EXPECT_EQ(s->clip, "music_menu") << "a one-shot leaves the clip alone";
  EXPECT_EQ(speaker().voiceCount(), 2);
  // The coin lasts 0.55 s, about 33 frames, so it is well over by now.
  frames(60);
  EXPECT_EQ(speaker().voiceCount(), 1) << "the one-shot is over, the music plays on";
  EXPECT_TRUE(s->isPlaying());
  // A new one-shot, so that stop() has two voices to silence.
  s->playOneShot("coin");
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(speaker().voiceCount(), 0) << "stop silences the one-shots too";
}

TEST_F(AudioTest, TeardownSilencesASourceAndACopyStartsSilent) {
  AudioSource* s = source("music_foodpacker", true);
  s->play();
  // Copied while it plays: the settings come along, but the voice stays with the original.
  GameObject* copy = GameObject::instantiate(s->gameObject());
  auto* copied = copy->getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip, "music_foodpacker");
  EXPECT_TRUE(copied->loop);
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_TRUE(s->isPlaying());

  s->gameObject()->setActive(false);
  frames(1);
  EXPECT_EQ(speaker().voiceCount(), 1) << "hiding an object does not cut its sound";
  // The voice is looked at a frame later, once the destruction has gone through.
  GameObject::destroy(s->gameObject());
  frames(1);
  EXPECT_EQ(speaker().voiceCount(), 0);
}

TEST_F(AudioTest, SourceVolumeReachesSoundsAlreadyPlaying) {
  AudioSource* s = source("music_burgermaker", true);
  s->volume = 0.5f;
  s->play();
  EXPECT_EQ(speaker().volumes(), std::vector<float>{0.5f});
  // Only the field is changed and nothing is called, so the voice picks the value up in the next
  // frame.
  s->volume = 0.25f;
  frames(1);
  EXPECT_EQ(speaker().volumes(), std::vector<float>{0.25f});
  // The device is never asked for more than full volume, though the field may hold anything.
  s->volume = 7;
  frames(1);
  EXPECT_EQ(speaker().volumes(), std::vector<float>{1.0f});
}

TEST_F(AudioTest, MusicPlaysSofterWhileAVoiceLineIsHeard) {
  // A made-up spoken clip: 11025 samples at 22050 a second last 0.5 s, or 30 frames. It needs no
  // speech program.
  AudioClips::add("test_half_second_line", [] {
    ClipRecipe r;
    r.spoken = true;
    r.speechRate = 22050;
    r.speech.assign(11025, 1000);
    r.seconds = 0.5;
    return r;
  });
  AudioSource* music = source("music_menu", true, "music");
  music->volume = 0.6f;
  music->play();
  // It has no clip of its own, which does not keep it from playing one-shots.
  AudioSource* effects = source("", false, "effects");
  effects->volume = 0.8f;
  frames(1);
  EXPECT_FLOAT_EQ(music->heardVolume(), 0.6f);

  effects->playOneShot("test_half_second_line");
  frames(1);
  EXPECT_FLOAT_EQ(music->heardVolume(), 0.6f * AudioSource::kMusicUnderVoice) << "ducked under the voice";
  EXPECT_FLOAT_EQ(effects->heardVolume(), 0.8f) << "the line itself is not";
  // An effect that is not speech, started meanwhile, must neither end nor lengthen the ducking.
  effects->playOneShot("coin");
  // 21 frames since the line began, still inside its 30; the 15 that follow bring it to 36, past
  // the end.
  frames(20);
  EXPECT_FLOAT_EQ(music->heardVolume(), 0.6f * AudioSource::kMusicUnderVoice);
  frames(15);
  EXPECT_FLOAT_EQ(music->heardVolume(), 0.6f) << "back once the line is over";

  // Music that starts while a line is heard starts under it.
  effects->playOneShot("test_half_second_line");
  // Its own volume is left at 1, so the heard volume is the ducking factor itself. No frame passes
  // in between: play() already has to take the line into account.
  AudioSource* late = source("music_foodpacker", true, "late");
  late->play();
  EXPECT_FLOAT_EQ(late->heardVolume(), AudioSource::kMusicUnderVoice);
}

TEST_F(AudioTest, ListenerVolumeSilencesEverythingAndBringsItBack) {
  AudioSource* music = source("music_menu", true);
  music->play();
  AudioListener::setVolume(0);
  EXPECT_EQ(speaker().masterVolume(), 0.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_TRUE(music->isPlaying()) << "muted music keeps its place";
  frames(10);
  AudioListener::setVolume(1);
  EXPECT_EQ(speaker().masterVolume(), 1.0f);
  EXPECT_EQ(speaker().voiceCount(), 1);

  // NaN fails every comparison and would slip through a plain clamp, so it is expected to come out
  // as 0.
  struct Case {
    float asked, kept;
  };
  for (Case c : {Case{1.5f, 1}, Case{-0.5f, 0}, Case{0.5f, 0.5f}, Case{NAN, 0}}) {
    AudioListener::setVolume(c.asked);
    EXPECT_EQ(AudioListener::volume(), c.kept) << c.asked;
  }
  // The volume belongs to the listener and not to the device, so opening a new device must not
  // bring the sound back for a muted player.
  AudioListener::setVolume(0);
  Audio::init(true);
  EXPECT_EQ(Audio::device().masterVolume(), 0.0f) << "a new device takes the listener volume";
}

TEST_F(AudioTest, EveryPlayIsRecordedWithClipAndSourceEvenMuted) {
  AudioSource* s = source("click", false, "bsound");
  AudioListener::setVolume(0);
  s->play();
  s->playOneShot("chop");
  std::vector<nlohmann::json> sounds = eventsOf("sound");
  ASSERT_EQ(sounds.size(), 2u);
  // Compared as whole objects, so an extra field in the event fails too.
  EXPECT_EQ(sounds[0], (nlohmann::json{{"type", "sound"}, {"clip", "click"}, {"source", "bsound"}}));
  EXPECT_EQ(sounds[1], (nlohmann::json{{"type", "sound"}, {"clip", "chop"}, {"source", "bsound"}}));

  nlohmann::json fields;
  Inspector out(fields);
  s->describe(out);
  // The clip is still click after the one-shot of chop, as one-shots do not change what the source
  // describes.
  EXPECT_EQ(fields, (nlohmann::json{{"clip", "click"}, {"loop", false}, {"playing", true}}));
}

TEST_F(AudioTest, AnUnknownClipIsLoggedOnceAndPlaysNothing) {
  AudioSource* s = source("no_such_sound_for_the_audio_test");
  // Three attempts in two ways, and a single log line for all of them.
  s->play();
  s->play();
  s->playOneShot("no_such_sound_for_the_audio_test");
  frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(speaker().voiceCount(), 0);
  EXPECT_EQ(eventsOf("log").size(), 1u);
  EXPECT_EQ(AudioClips::get("no_such_sound_for_the_audio_test"), nullptr);
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentlyAfterOneLogLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  // A driver name SDL does not know, and SDL's dummy driver, which opens but is never heard; both
  // have to end on the null device.
  for (const char* driver : {"nomvia_no_such_driver", "dummy"}) {
    // Set before init, so that the later opening of the device sees it.
    setenv("SDL_AUDIODRIVER", driver, 1);
    PlatformEvents::clear();
    Audio::init(false);
    EXPECT_TRUE(Audio::deviceWaiting()) << driver;
    EXPECT_TRUE(eventsOf("log").empty()) << "nothing is tried before the first frame shows";
    detail::audioFrameStep();
    // The count of presented frames belongs to the process. If an earlier test or round has
    // already shown a frame, the first step may open the device, so the expectation depends on it.
    EXPECT_EQ(Audio::deviceWaiting(), Screen::presentedFrames() == 0) << driver;
    Screen::notePresented();
    detail::audioFrameStep();  // the frame after a present opens it
    EXPECT_FALSE(Audio::deviceWaiting()) << driver;
    EXPECT_STREQ(Audio::device().name(), "null") << driver;
    EXPECT_EQ(eventsOf("log").size(), 1u) << driver;
    AudioSource* s = source("pop");
    s->play();
    EXPECT_TRUE(s->isPlaying()) << "the clock runs without a device";
  }
  // The variable is put back as it was, or removed if it was not set at all.
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, PauseHoldsEveryVoiceAndOutlastsTheDevice) {
  AudioSource* music = source("music_menu", true);
  music->play();
  Audio::setPaused(true);
  EXPECT_TRUE(speaker().paused());
  EXPECT_EQ(speaker().voiceCount(), 1) << "a paused voice is held, not stopped";
  // Replaces the device while paused; the new one has to learn of the pause from Audio.
  Audio::init(true);
  EXPECT_TRUE(speaker().paused()) << "a device opened while paused starts paused";
  Audio::setPaused(false);
  EXPECT_FALSE(speaker().paused());
  EXPECT_FALSE(Audio::paused());
}

TEST_F(AudioTest, TheProgramHoldsTheSoundWhileAFullScreenAdCoversTheGame) {
  nv::testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(startScript(dir, "tap OnVideoClick\nwait 3\n"));
  // The local counter hides the driver's frames() in this test; here the program runs its own
  // frames.
  int adFrames = 0, frames = 0;
  while (Program::frame()) {
    ++frames;
    // Both are read after the same frame, so the sound may not lag behind the ad by even one.
    const bool covered = AdSdk::fullScreenShowing();
    adFrames += covered;
    EXPECT_EQ(speaker().paused(), covered) << "frame " << frames;
  }
  EXPECT_EQ(Program::finish(), 0);
  AdSdk::reset();
  EXPECT_GT(adFrames, 0) << "the video never showed";
  EXPECT_LT(adFrames, frames) << "the video never closed";
  EXPECT_FALSE(Audio::paused());
}

TEST_F(AudioTest, TheScriptsPauseHoldsTheSoundUntilItsResume) {
  nv::testing::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(startScript(dir, "frames 2\npause\nframes 3\nresume\nframes 3\n"));
  std::vector<bool> paused;
  while (Program::frame()) paused.push_back(speaker().paused());
  EXPECT_EQ(Program::finish(), 0);
  // One entry a frame, 2 + 3 + 3 = 8. Pause and resume use up no frame of their own: the third
  // frame is already silent and the sixth sounds again.
  EXPECT_EQ(paused, (std::vector<bool>{false, false, true, true, true, false, false, false}));
}

}  // namespace
}  // namespace nv
