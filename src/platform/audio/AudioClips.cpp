/*
 * Builds the game's sounds in memory and keeps them by name. A name leads to a catalogue entry,
 * whose function returns a recipe of tones or speech; clipOf() turns that recipe into a clip,
 * which then stays in a cache. get() does all of this in one call, while prepare() spreads the
 * mixing of tones over several calls and leaves the result in the same cache. The catalogue, its
 * names, the cache and the half-made clips are function-level statics, and add() keeps them in
 * step when a recipe is replaced.
 */
#include "platform/audio/AudioClips.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "platform/audio/Speech.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace nv {

namespace {

using synth::Tone;
using synth::Wave;

// Loudest sample of a clip, as a fraction of full scale. Effects sit well above the music so a
// tap is always heard over the tune; nothing goes near clipping.
constexpr float kMusicPeak = 0.38f;
// Speech carries less energy per peak than a tone, so its peak sits higher for the same loudness.
constexpr float kVoicePeak = 0.8f;

using Recipe = ClipRecipe;

double hz(const char* note) { return synth::noteFrequency(synth::noteNumber(note)); }

// A plucked or struck note: quick attack, natural fade.
Tone note(Wave wave, double start, double length, const char* pitch, double volume = 1, double decay = 4) {
  // The release is 35% of a short note and stops growing at 0.1 s: a 0.09 s note gets 0.0315 s, a
  // 0.5 s note gets 0.1 s. Callers that want a glide, a wobble or a longer release change the
  // returned tone, as timeup() does.
  return Tone{.wave = wave,
              .start = start,
              .length = length,
              .frequency = hz(pitch),
              .endFrequency = 0,
              .volume = volume,
              .attack = 0.006,
              .release = std::min(0.1, length * 0.35),
              .decay = decay,
              .vibrato = 0};
}

// In these recipes the two numbers after the tones are the clip's length in seconds and its peak.
// Tone volumes only set the balance between the tones, since the finished mix is scaled to the
// peak. The length covers the end of the last tone: here 0.05 s of sound in a 0.06 s clip.
Recipe click() {
  return {{Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.05,
                .frequency = 1500,
                .endFrequency = 900,
                .volume = 1,
                .attack = 0.001,
                .release = 0.02,
                .decay = 60},
           Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.015,
                .frequency = 3000,
                .volume = 0.35,
                .attack = 0.0005,
                .release = 0.01}},
          0.06,
          0.5f};
}

Recipe pop() {
  return {{Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.09,
                .frequency = 350,
                .endFrequency = 1000,
                .volume = 1,
                .attack = 0.002,
                .release = 0.03,
                .decay = 25}},
          0.1,
          0.6f};
}

// Two bites: noise over a low falling thump, then a second, slightly quieter noise at 0.1 s, just
// after the first ends at 0.09 s. Moving the second later also means raising the 0.2 s length, as
// it already ends at 0.18 s.
Recipe chop() {
  return {{Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.09,
                .frequency = 1800,
                .endFrequency = 900,
                .volume = 1,
                .attack = 0.001,
                .release = 0.03,
                .decay = 30},
           Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.08,
                .frequency = 220,
                .endFrequency = 90,
                .volume = 0.6,
                .attack = 0.002,
                .release = 0.03,
                .decay = 30},
           Tone{.wave = Wave::Noise,
                .start = 0.1,
                .length = 0.08,
                .frequency = 1500,
                .endFrequency = 700,
                .volume = 0.8,
                .attack = 0.001,
                .release = 0.03,
                .decay = 30}},
          0.2,
          0.65f};
}

// The second note starts at 0.08 s, 0.01 s before the first ends, so the chime has no gap. The
// quiet bell an octave above starts with it and fades faster (decay 8 against 5).
Recipe coin() {
  return {{note(Wave::SoftSquare, 0, 0.09, "B5", 0.7, 6), note(Wave::SoftSquare, 0.08, 0.45, "E6", 0.7, 5),
           note(Wave::Bell, 0.08, 0.45, "E7", 0.15, 8)},
          0.55,
          0.6f};
}

Recipe tick() {
  return {{Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.035,
                .frequency = 1900,
                .volume = 1,
                .attack = 0.0008,
                .release = 0.01,
                .decay = 150},
           Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.03,
                .frequency = 2900,
                .volume = 0.5,
                .attack = 0.0008,
                .release = 0.01,
                .decay = 180},
           Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.01,
                .frequency = 3500,
                .volume = 0.3,
                .attack = 0.0005,
                .release = 0.005}},
          0.045,
          0.45f};
}

Recipe drop() {
  return {{Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.35,
                .frequency = 700,
                .endFrequency = 160,
                .volume = 0.8,
                .attack = 0.01,
                .release = 0.1,
                .decay = 6},
           Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.3,
                .frequency = 1200,
                .endFrequency = 300,
                .volume = 0.3,
                .attack = 0.05,
                .release = 0.15}},
          0.4,
          0.55f};
}

Recipe land() {
  return {{Tone{.wave = Wave::Sine,
                .start = 0,
                .length = 0.16,
                .frequency = 260,
                .endFrequency = 110,
                .volume = 1,
                .attack = 0.003,
                .release = 0.05,
                .decay = 18},
           Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.05,
                .frequency = 600,
                .volume = 0.3,
                .attack = 0.002,
                .release = 0.03,
                .decay = 20}},
          0.2,
          0.6f};
}

// "Da-da-daaa" stepping down with a wobble on the last note: over, but not a scolding.
Recipe timeup() {
  Tone last = note(Wave::Triangle, 0.56, 0.7, "C5", 1, 1.5);
  // The last note slides down to 94% of its starting pitch. Its release is raised from the 0.1 s
  // that note() gives to 0.25 s; the note still ends at 0.56 + 0.7 = 1.26 s, inside the 1.3 s
  // clip.
  last.endFrequency = hz("C5") * 0.94;
  last.vibrato = 0.4;
  last.release = 0.25;
  return {{note(Wave::Triangle, 0, 0.25, "G5", 1, 2), note(Wave::Triangle, 0.28, 0.25, "E5", 1, 2), last,
           note(Wave::Sine, 0.56, 0.7, "C4", 0.35, 2)},
          1.3,
          0.7f};
}

Recipe star() {
  const char* steps[] = {"C6", "E6", "G6", "C7", "E7"};
  Recipe r{{}, 0.9, 0.7f};
  // Notes start every 0.07 s but last 0.5 s, so they ring over each other. The two quieter bells
  // below carry on the same spacing at 0.35 and 0.42 s; the last one ends at 0.87 s of 0.9 s.
  for (int i = 0; i < 5; ++i) r.tones.push_back(note(Wave::Bell, 0.07 * i, 0.5, steps[i], 0.6, 7));
  r.tones.push_back(note(Wave::Bell, 0.35, 0.45, "G7", 0.3, 9));
  r.tones.push_back(note(Wave::Bell, 0.42, 0.45, "C8", 0.2, 10));
  return r;
}

Recipe burgerDone() {
  Recipe r{{}, 1.5, 0.75f};
  const char* run[] = {"C5", "E5", "G5"};
  // Each 0.14 s note starts 0.15 s after the one before, leaving a 0.01 s gap that keeps the run
  // crisp. The run ends at 0.44 s, just ahead of the chord at 0.45 s.
  for (int i = 0; i < 3; ++i) r.tones.push_back(note(Wave::SoftSquare, 0.15 * i, 0.14, run[i], 0.8, 3));
  r.tones.push_back(note(Wave::SoftSquare, 0.45, 0.4, "C6", 0.8, 3));
  r.tones.push_back(note(Wave::Triangle, 0.45, 0.4, "E5", 0.5, 3));
  r.tones.push_back(note(Wave::SoftSquare, 0.9, 0.12, "G5", 0.8, 3));
  // The closing chord starts 0.01 s after the short G5 before it ends (0.9 + 0.12 = 1.02 s). Only
  // this top voice gets the vibrato; the two triangle notes under it stay steady.
  Tone ta = note(Wave::SoftSquare, 1.03, 0.45, "C6", 0.85, 2.5);
  ta.vibrato = 0.15;
  r.tones.push_back(ta);
  r.tones.push_back(note(Wave::Triangle, 1.03, 0.45, "G5", 0.45, 2.5));
  r.tones.push_back(note(Wave::Triangle, 1.03, 0.45, "C4", 0.5, 2.5));
  return r;
}

// A soft "uh-oh" sliding down: heard, never louder than the sounds of getting it right.
Recipe wrong() {
  return {{Tone{.wave = Wave::Triangle,
                .start = 0,
                .length = 0.18,
                .frequency = hz("E4"),
                .endFrequency = 320,
                .volume = 1,
                .attack = 0.02,
                .release = 0.08,
                .decay = 9},
           Tone{.wave = Wave::Triangle,
                .start = 0.22,
                .length = 0.3,
                .frequency = hz("C4"),
                .endFrequency = 240,
                .volume = 0.9,
                .attack = 0.02,
                .release = 0.12,
                .decay = 8}},
          0.55,
          0.42f};
}

Recipe right() {
  return {{note(Wave::Bell, 0, 0.6, "E6", 0.8, 4), note(Wave::Bell, 0.05, 0.55, "B6", 0.4, 5)}, 0.65, 0.72f};
}

Recipe flip() {
  return {{Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.14,
                .frequency = 800,
                .endFrequency = 3000,
                .volume = 1,
                .attack = 0.04,
                .release = 0.08}},
          0.15,
          0.45f};
}

Recipe match() {
  return {{note(Wave::Bell, 0, 0.35, "G6", 0.6, 8), note(Wave::Bell, 0.08, 0.35, "C7", 0.6, 8),
           note(Wave::Bell, 0.16, 0.45, "E7", 0.6, 7)},
          0.65,
          0.6f};
}

Recipe complete() {
  Recipe r{{}, 1.35, 0.75f};
  const char* run[] = {"C5", "E5", "G5", "C6"};
  // Here the notes are as long as their spacing, so the run is unbroken from 0 to 0.48 s. The
  // triangle notes added further down are the bass and harmony; order in the list does not matter,
  // as each tone carries its own start time.
  for (int i = 0; i < 4; ++i) r.tones.push_back(note(Wave::SoftSquare, 0.12 * i, 0.12, run[i], 0.8, 3));
  r.tones.push_back(note(Wave::SoftSquare, 0.55, 0.12, "G5", 0.8, 3));
  r.tones.push_back(note(Wave::SoftSquare, 0.7, 0.6, "C6", 0.85, 2));
  r.tones.push_back(note(Wave::Triangle, 0, 0.3, "C3", 0.6, 2));
  r.tones.push_back(note(Wave::Triangle, 0.36, 0.3, "G3", 0.6, 2));
  r.tones.push_back(note(Wave::Triangle, 0.7, 0.6, "C3", 0.6, 2));
  r.tones.push_back(note(Wave::Triangle, 0.7, 0.6, "E5", 0.4, 2));
  return r;
}

// Two soft rising bells: the round is over and nothing was won, said kindly.
Recipe gentle() {
  return {{note(Wave::Bell, 0, 0.5, "E5", 0.7, 5), note(Wave::Bell, 0.22, 0.6, "A5", 0.7, 5)}, 0.85, 0.45f};
}

Recipe beep(const char* pitch, double length, float peak) {
  Tone t = note(Wave::SoftSquare, 0, length, pitch, 0.6, 1.5);
  // Lifts the 0.1 s cap that note() puts on the release. For the 0.4 s "go" beep this gives 0.14
  // s; for the 0.18 s "countdown" beep it is 0.063 s either way.
  t.release = length * 0.35;
  return {{t, note(Wave::Sine, 0, length, pitch, 0.4, 1.5)}, length + 0.01, peak};
}

// Two noise sweeps make one rise and fall: the second starts at 2200, where the first is heading,
// and overlaps its last 0.05 s so the swish does not dip in the middle.
Recipe whoosh() {
  return {{Tone{.wave = Wave::Noise,
                .start = 0,
                .length = 0.25,
                .frequency = 500,
                .endFrequency = 2200,
                .volume = 1,
                .attack = 0.1,
                .release = 0.1},
           Tone{.wave = Wave::Noise,
                .start = 0.2,
                .length = 0.25,
                .frequency = 2200,
                .endFrequency = 600,
                .volume = 1,
                .attack = 0.05,
                .release = 0.15}},
          0.45,
          0.5f};
}

struct Entry {
  std::string name;
  std::function<Recipe()> make;
};

// The engine's effects, then every clip a game adds, in the order they were added.
std::vector<Entry>& catalogue() {
  static std::vector<Entry> entries = [] {
    return std::vector<Entry>{
        {"click", click},
        {"pop", pop},
        {"chop", chop},
        {"coin", coin},
        {"tick", tick},
        {"drop", drop},
        {"land", land},
        {"timeup", timeup},
        {"star", star},
        {"burger_done", burgerDone},
        {"wrong", wrong},
        {"right", right},
        {"flip", flip},
        {"match", match},
        {"complete", complete},
        {"gentle", gentle},
        {"countdown", [] { return beep("A5", 0.18, 0.55f); }},
        {"go", [] { return beep("A6", 0.4, 0.6f); }},
        {"whoosh", whoosh},
    };
  }();
  return entries;
}

// Copies the names out of the catalogue once, on the first call; after that only add() extends the
// list. If that first call came after add() had already appended its entry, the copy would hold
// the new name and add() would then list it a second time.
std::vector<std::string>& catalogueNames() {
  static std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : catalogue()) out.push_back(e.name);
    return out;
  }();
  return names;
}

// get() hands out raw pointers to the clips held here. They survive other names being added, but
// end when add() replaces that name's recipe or forgetSpoken() drops the clip.
std::map<std::string, std::unique_ptr<AudioClip>>& clipCache() {
  static std::map<std::string, std::unique_ptr<AudioClip>> cache;
  return cache;
}

// Clips being made a step at a time, by name.
struct Making {
  // Kept beside the rendering because clipOf() still needs the peak and the music flag once the
  // notes are mixed.
  Recipe recipe;
  std::unique_ptr<synth::Rendering> rendering;
};
std::map<std::string, Making>& making() {
  static std::map<std::string, Making> all;
  return all;
}

// The pointer goes into a vector, so use it at once: the next add() of a new name may move the
// entries. Returns null for an unknown name without logging; known() does the logging.
Entry* findEntry(const std::string& name) {
  for (Entry& e : catalogue())
    if (name == e.name) return &e;
  return nullptr;
}

// Scales speech so its loudest sample reaches `peak` of full scale.
std::vector<std::int16_t> normalised(const std::vector<std::int16_t>& in, float peak) {
  int loudest = 0;
  for (std::int16_t v : in) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  // Silence, or no samples at all, comes back unchanged; there would be no loudest sample to
  // divide by.
  if (loudest == 0) return in;
  // With a loudest sample of 8000 and a peak of 0.8 the gain is 0.8 * 32767 / 8000, about 3.277,
  // so -4000 becomes -13107. A peak of at most 1 keeps each result within 16 bits.
  const double gain = peak * 32767.0 / loudest;
  std::vector<std::int16_t> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(in[i] * gain));
  return out;
}

}  // namespace

double AudioClip::seconds() const {
  // A default AudioClip, such as render() returns for an unknown name, has a rate of 0 and so
  // lasts 0 seconds.
  return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
}

const std::vector<std::string>& AudioClips::names() { return catalogueNames(); }

void AudioClips::add(const std::string& name, std::function<ClipRecipe()> recipe) {
  if (Entry* e = findEntry(name)) {
    e->make = std::move(recipe);
    clipCache().erase(name);  // a clip already made from the old recipe is made again
    // A rendering begun from the old recipe goes too, or prepare() would finish it and cache the
    // old sound under this name. The name keeps its place in the list.
    making().erase(name);
    return;
  }
  std::vector<std::string>& names = catalogueNames();  // made from the list before it grows
  catalogue().push_back({name, std::move(recipe)});
  names.push_back(name);
}

ClipRecipe AudioClips::music(const synth::Song& song) {
  // The final true marks the recipe as music. clipOf() and prepare() pass it on to the renderer,
  // which needs it to join the end to the start.
  return {synth::arrange(song), synth::songSeconds(song), kMusicPeak, true};
}

// The game's clock for a line the platform speaks itself: about a child-paced talker's speed.
constexpr double kSpokenSecondsPerLetter = 0.07;

ClipRecipe AudioClips::spoken(const std::string& text, const std::string& voice) {
  ClipRecipe recipe;
  // Set before the early returns below, so that a line that could not be spoken still takes the
  // speech branch of clipOf() and is not reported as a clip without notes.
  recipe.spoken = true;
  recipe.peak = kVoicePeak;
  if (!Speech::enabled()) return recipe;
  if (Speech::speaksItself()) {
    recipe.text = text;
    recipe.seconds = kSpokenSecondsPerLetter * static_cast<double>(text.size());
    return recipe;
  }
  Speech::Result said = Speech::say(text, voice);
  if (said.samples.empty()) {
    // All failed lines share one log key, so a game full of prompts reports the first reason only.
    Log::once("speech", "no spoken prompts (" + said.whyNot + "); the game goes on without them");
    return recipe;
  }
  recipe.speech = std::move(said.samples);
  recipe.speechRate = said.sampleRate;
  recipe.seconds = static_cast<double>(recipe.speech.size()) / recipe.speechRate;
  return recipe;
}

bool AudioClips::exists(const std::string& name) { return findEntry(name) != nullptr; }

bool AudioClips::known(const std::string& name) {
  if (exists(name)) return true;
  // The key contains the name, so each unknown name is reported once however often it is played.
  Log::once("unknown sound clip " + name, "no sound clip named \"" + name + "\"; playing nothing");
  return false;
}

void AudioClips::forgetSpoken() {
  auto& cache = clipCache();
  // erase() returns the iterator after the removed clip, since the erased one can no longer be
  // advanced. Recipes stay in the catalogue, so the next get() runs them again.
  for (auto it = cache.begin(); it != cache.end();) it = it->second->spoken ? cache.erase(it) : std::next(it);
}

namespace {

// The clip of `recipe`; `mix` is its notes already rendered, when they were made a step at a time.
AudioClip clipOf(const std::string& name, const Recipe& recipe, std::vector<float>* mix) {
  // One counter for all names, raised before use: the first clip made gets 1, and 0 remains the
  // value of a clip that was never made.
  static std::uint64_t made = 0;
  AudioClip clip;
  clip.name = name;
  clip.serial = ++made;
  if (recipe.spoken) {
    clip.spoken = true;
    clip.sampleRate = recipe.speechRate > 0 ? recipe.speechRate : synth::kSampleRate;
    clip.spokenText = recipe.text;
    clip.samples = normalised(recipe.speech, recipe.peak);
    return clip;
  }
  if (recipe.tones.empty())
    Log::once("broken sound clip " + name, "the sound clip \"" + name + "\" has no notes");
  clip.sampleRate = synth::kSampleRate;
  clip.music = recipe.music;
  // With no ready mix the whole clip is rendered here in one go, which is what get() and render()
  // do; prepare() passes the mix it has already finished. Both ways end in the same scaling to the
  // peak.
  clip.samples =
      synth::toPcm(mix ? *mix : synth::render(recipe.tones, recipe.seconds, recipe.music), recipe.peak);
  return clip;
}

}  // namespace

AudioClip AudioClips::render(const std::string& name) {
  const Entry* entry = findEntry(name);
  if (!entry) return AudioClip();
  return clipOf(name, entry->make(), nullptr);
}

bool AudioClips::prepare(const std::string& name, double budgetMs) {
  auto& cache = clipCache();
  // Both cases leave nothing to make, so a caller waiting for true does not wait forever on a
  // misspelt name.
  if (cache.count(name) || !known(name)) return true;
  auto it = making().find(name);
  if (it == making().end()) {
    Recipe recipe = findEntry(name)->make();
    // Speech and empty recipes have no notes to spread over several steps, so get() makes and
    // caches them at once.
    if (recipe.spoken || recipe.tones.empty()) {
      get(name);
      return true;
    }
    // The rendering has to be built first, because the next statement moves the recipe, tones
    // included, into the map.
    auto rendering = std::make_unique<synth::Rendering>(recipe.tones, recipe.seconds, recipe.music);
    it = making().emplace(name, Making{std::move(recipe), std::move(rendering)}).first;
  }
  // False leaves the half-made clip in the map, and the next call with this name carries on from
  // there. The first call also does a step, right after setting up. The audio frame step starts a
  // waiting loop only once this returns true.
  if (!it->second.rendering->step(budgetMs)) return false;
  std::vector<float> mix = it->second.rendering->take();
  cache[name] = std::make_unique<AudioClip>(clipOf(name, it->second.recipe, &mix));
  // Comes last, since erasing ends both the iterator and the recipe that clipOf() has just read.
  making().erase(it);
  return true;
}

const AudioClip* AudioClips::get(const std::string& name) {
  auto& cache = clipCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  // Checked before cache[name] below, which creates an entry: an unknown name must not leave an
  // empty pointer in the cache, as forgetSpoken() reads through each one.
  if (!known(name)) return nullptr;
  auto& slot = cache[name];
  slot = std::make_unique<AudioClip>(render(name));
  return slot.get();
}

}  // namespace nv
