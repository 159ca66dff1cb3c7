#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// Marks an object the keyboard highlight can reach besides the buttons and the world objects with
// a collider, which it reaches on its own (see Highlight.h), and says how a press on it behaves.
class KeyTarget : public ComponentOf<KeyTarget> {
 public:
  static constexpr const char* kType = "KeyTarget";

  bool first = false;      // a new screen's highlight starts here
  bool holds = false;      // a press picks it up (the pointer stays down), the next press lets go
  bool keepsScan = false;  // switch scanning waits here: the press itself is the game's timing
  Vec2 size{};             // world units, for a world object without a collider

  void describe(Inspector& out) const override;
};

}  // namespace nv
