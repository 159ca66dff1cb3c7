#include "shell/ResultCue.h"

#include "platform/audio/Audio.h"
#include "platform/components/Text.h"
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
  if (nv::Text* t = title.get()) praisetitle_ = t->text;
  cue();
}

void ResultCue::cue() {
  PlayClock::RoundEnded();  // a round is over: a used-up day's rest may come now
  // The panel is built shown so it starts; that showing is not a result.
  gentle = started_ && gameObject()->activeInHierarchy() && gained && !gained();
  if (nv::Text* t = title.get(); t && !gentletitle.empty()) t->text = gentle ? gentletitle : praisetitle_;
  auto* source = gameObject()->getComponent<nv::AudioSource>();
  if (!source) return;
  const std::string& sound = gentle ? gentleeffect : effect;
  const std::string& said = gentle ? gentleline : line;
  if (!sound.empty()) source->playOneShot(sound);
  if (said.empty() || !voice::allowed()) return;
  invoke("Say", sound.empty() ? 0.0f : kLineDelay, [this, said] {
    // A panel closed meanwhile (a video taken, a replay) has nothing left to say.
    if (!voice::allowed() || !gameObject()->activeInHierarchy()) return;
    if (auto* s = gameObject()->getComponent<nv::AudioSource>()) s->playOneShot(said);
  });
}

void ResultCue::describe(nv::Inspector& out) const {
  out.field("effect", effect);
  out.field("line", line);
  out.field("gentle", gentle);
}
