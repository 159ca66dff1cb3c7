#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

// One sandwich piece: slides until its turn comes and a tap drops it, fails the round when it
// passes the far side or touches the ground, and scores its first landing.
class SandwitchProp : public nv::ComponentOf<SandwitchProp> {
 public:
  static constexpr const char* kType = "SandwitchProp";

  static constexpr float kHandOverSeconds = 0.5f;
  static constexpr float kFarSide = 5.0f;
  static constexpr const char* kMissedMark = "missed";  // the cross on a piece that got away
  static constexpr float kMissedMarkRise = 0.9f;
  static constexpr float kMissedMarkSize = 1.1f;
  static constexpr float kMissedMarkInward = 1.0f;
  static constexpr nv::Color kMissedTint{1.0f, 0.45f, 0.45f, 1.0f};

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

 private:
  void ShowMissed();
  bool fallen_ = false;  // has touched the ground
};
