#include "platform/audio/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/AudioClips.h"
#include "platform/audio/Speech.h"
#include "platform/audio/Synth.h"
#include "platform/audio/sdl/MixerLibrary.h"
#include "platform/core/Log.h"

namespace nv {

namespace {

// Only called once the device is open, which needs the library.
const sdl::MixerLibrary& mix() { return *sdl::mixerLibrary(); }

constexpr int kOutputRate = 44100;
constexpr int kBufferFrames = 1024;  // about 23 ms: a tap is heard at once
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 128;
// Samples of the loop's own tail and head put around it before conversion, so the resampler sees
// the loop as endless and its edges come out as smooth as its middle.
constexpr size_t kLoopPadding = 2048;

// Drivers that open fine but have no speakers behind them.
bool silentDriver(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

// Without a sound card the ALSA library prints a screenful of its own errors while SDL probes it;
// the reason SDL gives is kept and logged in one line instead.
class QuietErrorOutput {
 public:
#if defined(__linux__)
  QuietErrorOutput() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int sink = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
  }
  ~QuietErrorOutput() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
#endif
};

Mix_Chunk* loadChunk(const std::vector<std::int16_t>& samples, int sampleRate) {
  std::vector<std::uint8_t> wav = synth::wavFile(samples, sampleRate);
  SDL_RWops* in = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  return in ? mix().LoadWAV_RW(in, 1) : nullptr;
}

std::vector<std::int16_t> paddedLoop(const AudioClip& clip) {
  const size_t n = clip.samples.size();
  const size_t pad = std::min(kLoopPadding, n);
  std::vector<std::int16_t> padded;
  padded.reserve(n + 2 * pad);
  padded.insert(padded.end(), clip.samples.end() - static_cast<long>(pad), clip.samples.end());
  padded.insert(padded.end(), clip.samples.begin(), clip.samples.end());
  padded.insert(padded.end(), clip.samples.begin(), clip.samples.begin() + static_cast<long>(pad));
  return padded;
}

// The loop's own part of its padded, converted copy: what lies between the two paddings.
void trimLoop(Mix_Chunk* chunk, size_t loopSamples, size_t paddedSamples, int sampleRate) {
  const size_t pad = (paddedSamples - loopSamples) / 2;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  mix().QuerySpec(&rate, &format, &channels);
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const double ratio = static_cast<double>(rate) / sampleRate;
  const size_t skip = static_cast<size_t>(std::lround(pad * ratio)) * frameBytes;
  const size_t keep = static_cast<size_t>(std::lround(loopSamples * ratio)) * frameBytes;
  if (frameBytes == 0 || skip + keep > chunk->alen) return;  // play it untrimmed rather than not at all
  std::memmove(chunk->abuf, chunk->abuf + skip, keep);
  chunk->alen = static_cast<Uint32>(keep);
}

// A looping clip converted to the device's rate without a seam at the loop point.
Mix_Chunk* loadLoopChunk(const AudioClip& clip) {
  std::vector<std::int16_t> padded = paddedLoop(clip);
  Mix_Chunk* chunk = loadChunk(padded, clip.sampleRate);
  if (chunk) trimLoop(chunk, clip.samples.size(), padded.size(), clip.sampleRate);
  return chunk;
}

// Samples handed to the converter between two looks at the clock.
constexpr size_t kPieceSamples = 4096;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& whyNot) {
  [[maybe_unused]] QuietErrorOutput quiet;  // does nothing where there is no ALSA
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentAudioDriver(); silentDriver(driver)) {
    whyNot = std::string("the \"") + driver + "\" audio driver has no output";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (!sdl::mixerLibrary()) {
    whyNot = "cannot load the sound library: " + sdl::mixerLibraryError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  if (mix().OpenAudio(kOutputRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
    whyNot = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudio> device(new SdlAudio());
  device->channels_.resize(static_cast<size_t>(mix().AllocateChannels(kFirstChannels)));
  return device;
}

SdlAudio::~SdlAudio() {
  mix().HaltChannel(-1);
  for (auto& [name, made] : chunks_)
    if (made.chunk) mix().FreeChunk(made.chunk);
  for (Mix_Chunk* old : retired_) mix().FreeChunk(old);
  for (auto& [name, making] : making_) SDL_FreeAudioStream(making.stream);
  mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip, const AudioClip* source) {
  const std::uint64_t serial = source ? source->serial : 0;
  auto it = chunks_.find(clip);
  if (it != chunks_.end() && it->second.serial == serial) return it->second.chunk;
  // A clip made again (a spoken line in a new language): a channel may still play the old copy.
  if (it != chunks_.end() && it->second.chunk) retired_.push_back(it->second.chunk);
  Mix_Chunk* loaded = nullptr;
  if (source && !source->samples.empty()) {
    loaded = source->music ? loadLoopChunk(*source) : loadChunk(source->samples, source->sampleRate);
    if (!loaded)
      Log::once("sound chunk " + clip, "cannot prepare the sound \"" + clip + "\": " + Mix_GetError());
  }
  chunks_[clip] = {serial, loaded};
  return loaded;
}

bool SdlAudio::prepare(const std::string& clip, double budgetMs) {
  auto it = making_.find(clip);
  if (it == making_.end()) {
    // The first steps make the clip's samples; the next ones convert them, piece by piece.
    if (!AudioClips::prepare(clip, budgetMs)) return false;
    const AudioClip* source = AudioClips::get(clip);
    if (!source || !source->music || source->samples.empty() || !source->spokenText.empty()) return true;
    auto made = chunks_.find(clip);
    if (made != chunks_.end() && made->second.serial == source->serial) return true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    mix().QuerySpec(&rate, &format, &channels);
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, 1, source->sampleRate, format, static_cast<Uint8>(channels), rate);
    if (!stream) return true;  // play() converts it in one go
    making_[clip] = {source->serial,         paddedLoop(*source), 0,
                     source->samples.size(), source->sampleRate,  stream};
    return false;
  }
  Making& m = it->second;
  const Uint64 started = SDL_GetPerformanceCounter();
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  bool failed = false;
  while (m.put < m.padded.size() && !failed) {
    const size_t n = std::min(kPieceSamples, m.padded.size() - m.put);
    failed = SDL_AudioStreamPut(m.stream, m.padded.data() + m.put,
                                static_cast<int>(n * sizeof(std::int16_t))) != 0;
    m.put += n;
    if (m.put < m.padded.size() &&
        static_cast<double>(SDL_GetPerformanceCounter() - started) >= budgetMs * ticksPerMs)
      return false;
  }
  Mix_Chunk* chunk = nullptr;
  if (!failed && SDL_AudioStreamFlush(m.stream) == 0) {
    const int bytes = SDL_AudioStreamAvailable(m.stream);
    auto* buffer = static_cast<Uint8*>(bytes > 0 ? SDL_malloc(static_cast<size_t>(bytes)) : nullptr);
    if (buffer && SDL_AudioStreamGet(m.stream, buffer, bytes) == bytes)
      chunk = mix().QuickLoad_RAW(buffer, static_cast<Uint32>(bytes));
    if (chunk) {
      chunk->allocated = 1;  // the mixer frees the buffer with the chunk
      trimLoop(chunk, m.loopSamples, m.padded.size(), m.sampleRate);
    } else {
      SDL_free(buffer);
    }
  }
  SDL_FreeAudioStream(m.stream);
  if (chunk) {
    auto old = chunks_.find(clip);
    if (old != chunks_.end() && old->second.chunk) retired_.push_back(old->second.chunk);
    chunks_[clip] = {m.serial, chunk};
  }
  // Without a chunk play() makes it in one go, or logs why it cannot.
  making_.erase(it);
  return true;
}

int SdlAudio::freeChannel() {
  const int count = static_cast<int>(channels_.size());
  for (int c = 0; c < count; ++c)
    if (!mix().Playing(c)) return c;
  if (count >= kMostChannels) return -1;
  channels_.resize(static_cast<size_t>(mix().AllocateChannels(std::min(kMostChannels, count * 2))));
  return static_cast<int>(channels_.size()) > count ? count : -1;
}

int SdlAudio::channelOf(Voice voice) const {
  if (voice == 0) return -1;
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c].voice == voice) return static_cast<int>(c);
  return -1;
}

void SdlAudio::applyVolume(int channel) {
  float level = std::clamp(channels_[static_cast<size_t>(channel)].volume * masterVolume_, 0.0f, 1.0f);
  mix().Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

AudioDevice::Voice SdlAudio::play(const std::string& clip, bool loop, float volume) {
  // The browser speaks its lines itself; the mixer has nothing to play for them.
  const AudioClip* source = AudioClips::get(clip);
  if (source && !source->spokenText.empty()) {
    const float level = std::clamp(volume * masterVolume_, 0.0f, 1.0f);
    if (!paused_ && level > 0 && !Speech::speakAloud(source->spokenText, level))
      Log::once("no voice", "this browser has no voice for the spoken prompts; they stay silent");
    return 0;
  }
  Mix_Chunk* sound = chunk(clip, source);
  if (!sound) return 0;
  int channel = freeChannel();
  if (channel < 0) {
    Log::once("sound channels", "every sound channel is busy; a sound was skipped");
    return 0;
  }
  // The volume goes on before the sound starts, so a muted game never lets a sample through.
  channels_[static_cast<size_t>(channel)] = {++lastVoice_, volume};
  // Starting a channel un-pauses it; while paused it starts silent and is held before it is heard.
  if (paused_) mix().Volume(channel, 0);
  else applyVolume(channel);
  if (mix().PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
    channels_[static_cast<size_t>(channel)].voice = 0;
    Log::once("sound play " + clip, "cannot play the sound \"" + clip + "\": " + Mix_GetError());
    return 0;
  }
  if (paused_) {
    mix().Pause(channel);
    applyVolume(channel);
  }
  return lastVoice_;
}

void SdlAudio::stop(Voice voice) {
  int channel = channelOf(voice);
  if (channel < 0) return;
  mix().HaltChannel(channel);
  channels_[static_cast<size_t>(channel)].voice = 0;
}

void SdlAudio::release(Voice /*voice*/) {
  // The channel finishes on its own; it is taken again once Mix_Playing says it is free.
}

void SdlAudio::setVolume(Voice voice, float volume) {
  int channel = channelOf(voice);
  if (channel < 0) return;
  channels_[static_cast<size_t>(channel)].volume = volume;
  applyVolume(channel);
}

void SdlAudio::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // Music is a looping channel too, so the channels are all there is to hold.
  if (paused) mix().Pause(-1);
  else mix().Resume(-1);
}

void SdlAudio::setMasterVolume(float volume) {
  masterVolume_ = volume;
  for (size_t c = 0; c < channels_.size(); ++c) applyVolume(static_cast<int>(c));
}

}  // namespace nv
