#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;
struct _SDL_AudioStream;  // SDL_AudioStream

namespace nv {

struct AudioClip;

// Sound through SDL_mixer: every clip becomes a chunk, every voice a mixer channel of its own
// (more channels are added when all are busy). Music is a chunk looping on its channel.
class SdlAudio : public AudioDevice {
 public:
  // Opens the default output; null, with the reason in `whyNot`, when there is no usable device.
  static std::unique_ptr<SdlAudio> open(std::string& whyNot);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  const char* name() const override { return "sdl"; }
  Voice play(const std::string& clip, bool loop, float volume) override;
  void stop(Voice voice) override;
  void release(Voice voice) override;
  void setVolume(Voice voice, float volume) override;
  void setMasterVolume(float volume) override;
  float masterVolume() const override { return masterVolume_; }
  void setPaused(bool paused) override;
  bool prepare(const std::string& clip, double budgetMs) override;

 private:
  SdlAudio() = default;

  struct Channel {
    Voice voice = 0;
    float volume = 1;
  };
  std::vector<Channel> channels_;
  struct Chunk {
    std::uint64_t serial = 0;    // of the clip it was made from
    Mix_Chunk* chunk = nullptr;  // null for a clip that failed to load
  };
  std::map<std::string, Chunk> chunks_;
  std::vector<Mix_Chunk*> retired_;  // copies of clips made again, freed with the device
  // A loop being converted to the device's format a piece at a time.
  struct Making {
    std::uint64_t serial = 0;
    std::vector<std::int16_t> padded;  // the loop with its own tail and head around it
    size_t put = 0;                    // samples handed to the converter so far
    size_t loopSamples = 0;
    int sampleRate = 0;
    _SDL_AudioStream* stream = nullptr;
  };
  std::map<std::string, Making> making_;
  float masterVolume_ = 1;
  bool paused_ = false;
  Voice lastVoice_ = 0;

  // The device's copy of `source`, the clip named `clip` (null when there is none).
  Mix_Chunk* chunk(const std::string& clip, const AudioClip* source);
  int freeChannel();
  int channelOf(Voice voice) const;
  void applyVolume(int channel);
};

}  // namespace nv
