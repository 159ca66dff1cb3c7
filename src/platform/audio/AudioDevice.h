#pragma once
#include <string>

namespace nv {

// Where sound goes: the SDL_mixer device in a window, or nowhere (headless, no device). Sources
// talk to it through voices: one started clip each.
class AudioDevice {
 public:
  using Voice = int;  // 0 = nothing is playing

  virtual ~AudioDevice() = default;
  virtual const char* name() const = 0;

  // Starts the catalogue clip `clip` at `volume` (0..1, before the master volume); 0 when it
  // cannot play.
  virtual Voice play(const std::string& clip, bool loop, float volume) = 0;
  virtual void stop(Voice voice) = 0;
  // The source no longer follows this voice (it ended by the game's clock); it may sound out.
  virtual void release(Voice voice) = 0;
  virtual void setVolume(Voice voice, float volume) = 0;
  // Scales every voice at once, those already playing included.
  virtual void setMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
  // Holds every voice where it is (the application is paused), or lets them all go on. A voice
  // started while paused waits with the others.
  virtual void setPaused(bool paused) = 0;
  // Makes the loop `clip` ready for play() a step of about `budgetMs` at a time, so no single
  // frame does all of it: false while work is left. A device with nothing to make is always ready.
  virtual bool prepare(const std::string& clip, double budgetMs) {
    (void)clip;
    (void)budgetMs;
    return true;
  }
};

}  // namespace nv
