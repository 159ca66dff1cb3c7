#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// Shows one of its praise pictures when asked: picks one at random, shows it rising and attaches
// a fade to it. The pictures start hidden.
class AnimProp : public nv::ComponentOf<AnimProp> {
 public:
  static constexpr const char* kType = "AnimProp";

  static constexpr float kRise = 450;  // above the picker's own height
  static constexpr float kRiseSeconds = 1.2f;

  std::vector<nv::GameObject*> animtexts;
  int previd = 0;

  void Activate();

  void describe(nv::Inspector& out) const override;
  void remapReferences(const nv::ObjectMap& map) override;
};
