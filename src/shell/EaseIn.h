#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// Lets a panel or a button grow into place each time it is shown, instead of popping up at full
// size. Not while its scene is built and woken (the scene fades in then); a script or a bot finds it where it
// always was, only smaller for a moment.
class EaseIn : public nv::ComponentOf<EaseIn> {
 public:
  static constexpr const char* kType = "EaseIn";
  static constexpr float kFrom = 0.8f;  // of its size
  static constexpr float kSeconds = 0.25f;

  float delay = 0;  // a panel's buttons follow it a moment later

  // For what is made while its scene runs (the grown-up gate): grows in from now.
  static void now(nv::GameObject* object, float delay = 0);

  void describe(nv::Inspector& out) const override;

 protected:
  void onEnable() override;
};
