#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// The beginner's hint: an arrow that bobs until the fifth piece has been handed over or the round
// fails.
class Help3 : public nv::ComponentOf<Help3> {
 public:
  static constexpr const char* kType = "Help3";

  static constexpr float kBob = 70;  // canvas pixels down and back
  static constexpr int kLastHelpedPiece = 4;

  nv::GameObject* arrow = nullptr;

  void describe(nv::Inspector& out) const override;
  void remapReferences(const nv::ObjectMap& map) override;

 protected:
  void start() override;
  void update() override;
};
