/*
 * Plays the line once at start, and stays silent when voice is not allowed or the object has no
 * audio source.
 */
#include "shell/SayOnStart.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "shell/VoiceLines.h"

void SayOnStart::start() {
  if (!voice::allowed()) return;
  if (auto* s = gameObject()->getComponent<nv::AudioSource>()) s->playOneShot(line);
}

void SayOnStart::describe(nv::Inspector& out) const { out.field("line", line); }
