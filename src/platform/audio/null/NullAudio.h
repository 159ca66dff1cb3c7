#pragma once
#include <map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace nv {

// No sound at all, for headless runs and machines without a device. It still keeps the state a
// real device would, so the rest of the game behaves (and can be tested) the same way.
class NullAudio : public AudioDevice {
 public:
  const char* name() const override { return "null"; }
  Voice play(const std::string& clip, bool loop, float volume) override;
  void stop(Voice voice) override;
  void release(Voice voice) override;
  void setVolume(Voice voice, float volume) override;
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  float masterVolume() const override { return masterVolume_; }
  void setPaused(bool paused) override { paused_ = paused; }
  bool paused() const { return paused_; }

  // What a speaker would be doing: the voices held and their volumes, oldest first.
  int voiceCount() const { return static_cast<int>(voices_.size()); }
  std::vector<float> volumes() const;

 private:
  Voice lastVoice_ = 0;
  float masterVolume_ = 1;
  bool paused_ = false;
  std::map<Voice, float> voices_;  // held voices and their volumes
};

}  // namespace nv
