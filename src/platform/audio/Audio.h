#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace nv {

namespace detail {
void audioFrameStep();
}

// Plays catalogue clips (see AudioClips.h) from a scene object. Whether a source is playing
// follows the game's own frame clock: a clip that does not loop stops playing once its length of
// frame time has passed, with or without a sound device. Every play is recorded as a `sound`
// platform event. A hidden object's sound plays on (a click outlives the panel it closed); a
// source torn down, or stopped, falls silent.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr const char* kType = "AudioSource";

  std::string clip;  // catalogue name; empty plays nothing
  bool loop = false;
  float volume = 1;  // 0..1; a change reaches the sounds already playing on the next frame

  AudioSource() = default;
  AudioSource(const AudioSource& other);  // settings only: a copy starts silent
  ~AudioSource() override;

  // Starts `clip` from its beginning, replacing what play() started before.
  void play();
  // Stops everything this source started, one-shots included.
  void stop();
  // Plays `clipName` once over whatever is playing, leaving `clip` as it is.
  void playOneShot(const std::string& clipName);
  bool isPlaying() const;
  // The volume the device plays this source's sounds at now: `volume`, and for music (a loop) less
  // while a voice line is heard, so the words stand clear of the tune.
  float heardVolume() const;

  // Music plays at this share of its volume while any voice line plays.
  static constexpr float kMusicUnderVoice = 0.35f;

  void describe(Inspector& out) const override;

 protected:
  void onDestroy() override;

 private:
  friend void detail::audioFrameStep();
  friend class Audio;

  struct Sound {
    AudioDevice::Voice voice = 0;
    double endsAt = 0;  // frame time; infinite for a loop
    bool oneShot = false;
    float volume = 1;  // the volume the device was last given
    std::string clip;
    bool loop = false;
    bool music = false;
    bool spoken = false;
    bool waiting = false;  // a loop carried over to a device just opened, made ready frame by frame
  };
  std::vector<Sound> sounds_;

  void begin(const std::string& clipName, bool looping, bool oneShot);
  void forgetFinished(double now);
  void followVolume(bool voiceHeard);
  void dropVoices();  // the device went away: keep the clock, forget the voices
};

// The ears of the scene: one volume over every sound. 0 silences everything at once, music that is
// already playing included; 1 brings it back. It lasts for the process and starts at 1.
class AudioListener {
 public:
  static void setVolume(float volume);  // clamped to 0..1
  static float volume();
};

// The sound device behind every source.
class Audio {
 public:
  // Headless runs get no device. Otherwise the SDL device is tried once the first frame is on
  // screen (opening it can take a while, and must not hold the first picture back); until then,
  // and without one, the game runs silently, saying so in one log line. Music that started before
  // the device opened goes on from it.
  static void init(bool headless);
  // Opens the device init() left waiting, now; the frame step calls it after the first present.
  static void openWaitingDevice();
  static bool deviceWaiting();
  // Stops every sound and closes the device; sources keep their clocks.
  static void shutdown();
  // The device in use: the silent one until init() finds a real one.
  static AudioDevice& device();
  // Music and effects hold while the application is paused and go on when it resumes. It lasts for
  // the process: a device opened while paused starts paused.
  static void setPaused(bool paused);
  static bool paused();
};

}  // namespace nv
