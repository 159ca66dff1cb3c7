#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// Picks the panel the menu scene opens on, once per opening of the scene.
class Loader : public nv::ComponentOf<Loader> {
 public:
  static constexpr const char* kType = "Loader";

  // When set, the next opening of the menu shows the mini-game list.
  static bool directmini;

  nv::GameObject* menu = nullptr;      // the title-menu panel
  nv::GameObject* minilist = nullptr;  // the mini-game list panel

  void describe(nv::Inspector& out) const override;

 protected:
  void onEnable() override;
};
