#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// Asks before quitting when the back key goes down in the menu.
class ExitPopup : public nv::ComponentOf<ExitPopup> {
 public:
  static constexpr const char* kType = "ExitPopup";

  nv::GameObject* popup = nullptr;  // child 0 of this object
  bool shown = false;

  void ShowPopup(bool show);
  void ExitClick(bool canexit);
  void OnTinfallDownload();
  void OnPulpreignDownload();

  void describe(nv::Inspector& out) const override;

 protected:
  void awake() override;
  void update() override;
};
