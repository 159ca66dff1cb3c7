#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioClips.h"
#include "platform/audio/Speech.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/TestReset.h"

namespace nv {

namespace {

// A sound due to end at 3.0 counts as finished at 2.9999995, instead of lasting one more frame
// because of rounding.
constexpr double kClockSlack = 1e-6;  // frame times are sums of float steps

// Plain pointers, never destroyed at exit: sources torn down during static destruction may still
// reach them.
AudioDevice* currentDevice = nullptr;
auto* soundingSources = new std::vector<AudioSource*>();  // sources with sounds to follow
float listenerVolume = 1;
bool devicePaused = false;
bool deviceWaits = false;               // a window run whose device opens after the first present
constexpr double kPrepareBudgetMs = 4;  // of a loop's making, a frame
bool voiceHeard = false;                // a voice line is playing: music plays under it

double now() { return Engine::get().time(); }

// NaN fails every comparison, so std::clamp cannot bound it; it becomes silence.
float clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void unregister(AudioSource* source) {
  auto& list = *soundingSources;
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

}  // namespace

// AudioSource --------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), loop(other.loop), volume(other.volume) {}

AudioSource::~AudioSource() {
  for (const Sound& s : sounds_) Audio::device().stop(s.voice);
  unregister(this);
}

void AudioSource::play() { begin(clip, loop, false); }

void AudioSource::playOneShot(const std::string& clipName) { begin(clipName, false, true); }

void AudioSource::stop() {
  for (const Sound& s : sounds_) Audio::device().stop(s.voice);
  sounds_.clear();
  unregister(this);
}

// Goes by the engine clock, not the device, so it works the same on NullAudio. A loop ends at
// infinity and plays until stopped or replaced.
bool AudioSource::isPlaying() const {
  const double t = now();
  for (const Sound& s : sounds_)
    if (t < s.endsAt - kClockSlack) return true;
  return false;
}

void AudioSource::describe(Inspector& out) const {
  out.field("clip", clip);
  out.field("loop", loop);
  out.field("playing", isPlaying());
}

void AudioSource::onDestroy() { stop(); }

void AudioSource::begin(const std::string& clipName, bool looping, bool oneShot) {
  if (clipName.empty() || isDestroyed()) return;
  PlatformEvents::record({{"type", "sound"},
                          {"clip", clipName},
                          {"source", gameObject() ? gameObject()->name() : std::string()}});
  if (!oneShot) {
    // play() restarts: what an earlier play() started gives way, one-shots ring on.
    auto previous = std::remove_if(sounds_.begin(), sounds_.end(), [](const Sound& s) {
      // std::remove_if tests each element exactly once, so each replaced voice is stopped only
      // once.
      if (!s.oneShot) Audio::device().stop(s.voice);
      return !s.oneShot;
    });
    sounds_.erase(previous, sounds_.end());
  }
  // By now the event is recorded and the earlier play() stopped, even if the clip is unknown.
  if (!AudioClips::known(clipName)) return;

  double length = std::numeric_limits<double>::infinity();
  // A loop is music (made when the device first plays it); a one-shot is made here for its length.
  const AudioClip* c = looping ? nullptr : AudioClips::get(clipName);
  // A clip that cannot be had gets length 0, so the next frame step drops it.
  if (!looping) length = c ? c->seconds() : 0.0;
  const bool music = looping, spoken = c && c->spoken;
  // Set at once, so music begun later in this frame starts low; music already playing is lowered
  // at the next frame step.
  if (spoken && length > 0) voiceHeard = true;
  const float v = clampVolume(volume) * (music && voiceHeard ? kMusicUnderVoice : 1.0f);
  sounds_.push_back({Audio::device().play(clipName, looping, v), now() + length, oneShot, v, clipName,
                     looping, music, spoken});
  auto& list = *soundingSources;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AudioSource::forgetFinished(double t) {
  auto finished = std::remove_if(sounds_.begin(), sounds_.end(), [t](const Sound& s) {
    if (t < s.endsAt - kClockSlack) return false;
    Audio::device().release(s.voice);
    return true;
  });
  sounds_.erase(finished, sounds_.end());
}

float AudioSource::heardVolume() const {
  for (const Sound& s : sounds_) return s.volume;
  return clampVolume(volume);
}

// Worked out afresh from the volume field each frame, so changing that field reaches sounds
// already playing. The device is called only when the result differs.
void AudioSource::followVolume(bool voice) {
  for (Sound& s : sounds_) {
    const float v = clampVolume(volume) * (s.music && voice ? kMusicUnderVoice : 1.0f);
    if (s.volume == v) continue;
    s.volume = v;
    Audio::device().setVolume(s.voice, v);
  }
}

// The sounds stay listed with their end times, so isPlaying() gives the same answer without a
// device voice.
void AudioSource::dropVoices() {
  for (Sound& s : sounds_) s.voice = 0;
}

namespace detail {
void audioFrameStep() {
  // A loop carried over to a device opened in an earlier frame: a few milliseconds of it a frame.
  bool worked = false;
  for (AudioSource* source : *soundingSources)
    for (AudioSource::Sound& s : source->sounds_) {
      if (!s.waiting || worked) continue;
      worked = true;
      if (!Audio::device().prepare(s.clip, kPrepareBudgetMs)) continue;
      s.waiting = false;
      s.voice = Audio::device().play(s.clip, true, s.volume);
    }
  if (deviceWaits && Screen::presentedFrames() > 0) Audio::openWaitingDevice();
  const double t = now();
  auto& list = *soundingSources;
  voiceHeard = false;
  for (AudioSource* source : list) {
    source->forgetFinished(t);
    for (const AudioSource::Sound& s : source->sounds_) voiceHeard = voiceHeard || s.spoken;
  }
  for (AudioSource* source : list) source->followVolume(voiceHeard);
  list.erase(std::remove_if(list.begin(), list.end(), [](AudioSource* s) { return s->sounds_.empty(); }),
             list.end());
}
}  // namespace detail

// AudioListener ------------------------------------------------------------

void AudioListener::setVolume(float v) {
  listenerVolume = clampVolume(v);
  Audio::device().setMasterVolume(listenerVolume);
}

float AudioListener::volume() { return listenerVolume; }
const TestReset resetListener([] { AudioListener::setVolume(1); });

// Audio --------------------------------------------------------------------

void Audio::init(bool headless) {
  shutdown();
  currentDevice = new NullAudio();
  // Spoken lines are only worth a program run where someone can hear them: on once a device opens.
  Speech::setEnabled(false);
  currentDevice->setMasterVolume(listenerVolume);
  currentDevice->setPaused(devicePaused);
  deviceWaits = !headless;
}

bool Audio::deviceWaiting() { return deviceWaits; }

void Audio::openWaitingDevice() {
  if (!deviceWaits) return;
  deviceWaits = false;
  std::string whyNot;
  auto sdl = SdlAudio::open(whyNot);
  if (!sdl) {
    Log::write("no sound device (" + whyNot + "); the game runs silently");
    return;
  }
  for (AudioSource* source : *soundingSources) source->dropVoices();
  delete currentDevice;
  currentDevice = sdl.release();
  currentDevice->setMasterVolume(listenerVolume);
  currentDevice->setPaused(devicePaused);
  Speech::setEnabled(true);
  // Loops (music) carry on from the device, once made ready over the next frames; a one-shot
  // from before it opened is already over.
  for (AudioSource* source : *soundingSources)
    for (AudioSource::Sound& s : source->sounds_) s.waiting = s.loop;
}

void Audio::shutdown() {
  deviceWaits = false;
  for (AudioSource* source : *soundingSources) source->dropVoices();
  delete currentDevice;
  currentDevice = nullptr;
}

// Makes a silent device when there is none, so a source can be stopped or destroyed before init()
// or after shutdown().
AudioDevice& Audio::device() {
  if (!currentDevice) {
    currentDevice = new NullAudio();
    currentDevice->setMasterVolume(listenerVolume);
    currentDevice->setPaused(devicePaused);
  }
  return *currentDevice;
}

void Audio::setPaused(bool paused) {
  devicePaused = paused;
  device().setPaused(paused);
}

bool Audio::paused() { return devicePaused; }

}  // namespace nv
