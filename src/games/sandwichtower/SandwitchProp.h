#pragma once
#include "platform/core/Component.h"

// One sandwich piece: slides until its turn comes and a tap drops it, fails the round when it
// passes the far side or touches the ground, and scores its first landing.
class SandwitchProp : public nv::ComponentOf<SandwitchProp> {
 public:
  static constexpr const char* kType = "SandwitchProp";

  static constexpr float kHandOverSeconds = 0.5f;
  static constexpr float kFarSide = 5.0f;

  float speed = 0;  // world units per displayed frame; negative slides left
  int id = 0;
  bool startmove = false;
  bool isgrounded = false;

  void PassNext();
  // Dropped by a tap: its body falls under physics.
  bool dropped() const;

  void onCollisionBegin2D(nv::GameObject& other) override;
  void describe(nv::Inspector& out) const override;

 protected:
  void update() override;
};
