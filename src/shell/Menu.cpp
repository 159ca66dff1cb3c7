#include "shell/Menu.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "progress/GameSwitches.h"
#include "shell/Loader.h"
#include "shell/ParentalGate.h"
#include "shell/SceneNames.h"

void Menu::start() {
  if (Loader::directmini) {
    gameObject()->setActive(false);
    if (minigame) minigame->setActive(true);
  } else {
    gameObject()->setActive(true);
    if (minigame) minigame->setActive(false);
  }
  // The icons follow the volume, which lasts for the process but is never stored.
  OnSoundClick(nv::AudioListener::volume() != 0);
}

void Menu::OnPlayClick() {
  playClick();
  if (minigame) minigame->setActive(true);
  gameObject()->setActive(false);
}

void Menu::OnSoundClick(bool ison) {
  // The click starts before the volume changes, so switching sound off silences its own click.
  playClick();
  if (ison) {
    if (sound_off) sound_off->setActive(false);
    if (sound_on) sound_on->setActive(true);
    nv::AudioListener::setVolume(1);
  } else {
    if (sound_off) sound_off->setActive(true);
    if (sound_on) sound_on->setActive(false);
    nv::AudioListener::setVolume(0);
  }
}

void Menu::OnParentsClick() {
  if (GameSwitches::On(GameSwitches::kKiosk)) return;  // a kiosk has no parents' corner
  playClick();
  ParentalGate::Ask([] { nv::Scenes::load(SceneNames::ParentsCorner); });
}

void Menu::playClick() {
  if (bsound) bsound->play();
}

void Menu::describe(nv::Inspector& out) const {
  out.field("minigame", minigame);
  out.field("sound_on", sound_on);
  out.field("sound_off", sound_off);
  out.field("volume", nv::AudioListener::volume());
}
