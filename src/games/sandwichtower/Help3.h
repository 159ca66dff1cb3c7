#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// The beginner's hint: an arrow that bobs until the fifth piece has been handed over or the round
// fails, and a bubble that says what to do until the first drop.
class Help3 : public nv::ComponentOf<Help3> {
 public:
  static constexpr const char* kType = "Help3";

  static constexpr float kBob = 70;  // canvas pixels down and back
  static constexpr int kLastHelpedPiece = 4;

  nv::GameObject* arrow = nullptr;
  nv::GameObject* bubble = nullptr;  // "Tap to drop": gone once the child has dropped a piece

  void describe(nv::Inspector& out) const override;
  void remapReferences(const nv::ObjectMap& map) override;

 protected:
  void start() override;
  void update() override;

 private:
  static bool droppedOne();
};
