#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
class AudioSource;
}  // namespace nv

// The title menu: play, and the sound switch.
class Menu : public nv::ComponentOf<Menu> {
 public:
  static constexpr const char* kType = "Menu";

  nv::GameObject* minigame = nullptr;   // the mini-game list panel
  nv::GameObject* sound_on = nullptr;   // shown while sound is on
  nv::GameObject* sound_off = nullptr;  // shown while sound is off
  nv::AudioSource* bsound = nullptr;    // the button click

  void OnPlayClick();
  void OnSoundClick(bool ison);
  // The parents' corner, once a grown-up has answered the gate.
  void OnParentsClick();

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;

 private:
  void playClick();
};
