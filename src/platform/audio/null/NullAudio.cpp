/*
 * Stands in for a sound device by tracking volumes per voice, until stop() or release() drops the
 * entry.
 */
#include "platform/audio/null/NullAudio.h"

namespace nv {

AudioDevice::Voice NullAudio::play(const std::string& /*clip*/, bool /*loop*/, float volume) {
  // Incrementing first makes the first voice 1, so 0 is never handed out here.
  voices_[++lastVoice_] = volume;
  return lastVoice_;
}

void NullAudio::stop(Voice voice) { voices_.erase(voice); }

void NullAudio::release(Voice voice) { voices_.erase(voice); }

void NullAudio::setVolume(Voice voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second = volume;
}

std::vector<float> NullAudio::volumes() const {
  std::vector<float> out;
  for (auto& [voice, volume] : voices_) out.push_back(volume);
  return out;
}

}  // namespace nv
