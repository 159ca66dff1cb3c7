#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// The tutorial overlay of the first rounds: its picture pages and the hint for the round's number
// of kinds, one step per press anywhere; the last press starts the countdown and removes it.
class Help : public nv::ComponentOf<Help> {
 public:
  static constexpr const char* kType = "Help";

  nv::GameObject* mparent = nullptr;  // child n-2 is the hint for n kinds
  nv::GameObject* help1 = nullptr;
  nv::GameObject* help2 = nullptr;

  void describe(nv::Inspector& out) const override;
  void remapReferences(const nv::ObjectMap& map) override;

 protected:
  void start() override;
  void update() override;
};
