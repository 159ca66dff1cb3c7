#include "shell/ResultCue.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "shell/PlayClock.h"
#include "shell/VoiceLines.h"

namespace {
// The line follows the effect so the two are not heard on top of each other.
constexpr float kLineDelay = 0.6f;
}  // namespace

void ResultCue::onEnable() {
  if (started_) cue();
}

void ResultCue::start() {
  started_ = true;
  cue();
}

void ResultCue::cue() {
  PlayClock::RoundEnded();  // a round is over: a used-up day's rest may come now
  auto* source = gameObject()->getComponent<nv::AudioSource>();
  if (!source) return;
  if (!effect.empty()) source->playOneShot(effect);
  if (line.empty() || !voice::allowed()) return;
  invoke("Say", effect.empty() ? 0.0f : kLineDelay, [this] {
    // A panel closed meanwhile (a video taken, a replay) has nothing left to say.
    if (!voice::allowed() || !gameObject()->activeInHierarchy()) return;
    if (auto* s = gameObject()->getComponent<nv::AudioSource>()) s->playOneShot(line);
  });
}

void ResultCue::describe(nv::Inspector& out) const {
  out.field("effect", effect);
  out.field("line", line);
}
