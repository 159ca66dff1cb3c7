/*
 * Flips a confirmation panel on each back key press and quits only on a confirmed yes outside a
 * kiosk. `shown` holds the state and ShowPopup copies it to the panel that awake finds.
 */
#include "shell/ExitPopup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/input/Input.h"
#include "platform/system/System.h"
#include "progress/GameSwitches.h"
#include "shell/ParentalGate.h"
#include "shell/StoreLinks.h"

void ExitPopup::awake() {
  popup = gameObject()->child(0);
  ShowPopup(shown);
}

void ExitPopup::update() {
  // A press the gate owns must not toggle the popup too.
  if (nv::Input::backKeyDown() && !ParentalGate::OwnsBackKey()) {
    shown = !shown;
    ShowPopup(shown);
  }
}

void ExitPopup::ShowPopup(bool show) {
  if (popup) popup->setActive(show);
}

void ExitPopup::ExitClick(bool canexit) {
  // A kiosk's game is left only by whoever runs the machine.
  if (canexit && !GameSwitches::On(GameSwitches::kKiosk)) {
    nv::requestQuit();
    return;
  }
  // Left true, the next back key would flip it to false and open nothing.
  shown = false;
  ShowPopup(false);
}

void ExitPopup::OnTinfallDownload() { StoreLinks::Open(StoreLinks::Page::Tinfall); }
void ExitPopup::OnPulpreignDownload() { StoreLinks::Open(StoreLinks::Page::Pulpreign); }

void ExitPopup::describe(nv::Inspector& out) const {
  out.field("popup", popup);
  out.field("shown", shown);
}
