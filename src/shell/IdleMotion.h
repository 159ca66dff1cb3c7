#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {
class GameObject;
}

// The menu's idle motion (foods bobbing, clouds drifting, the play button breathing) while a child
// looks at it; once nobody has touched the screen for a while everything settles where it was
// built and the screen stands still, so a menu left alone costs no drawing (a phone's battery).
// The next touch or key starts the motion again. With reduced motion it stands still.
class IdleMotion : public nv::ComponentOf<IdleMotion> {
 public:
  static constexpr const char* kType = "IdleMotion";
  static constexpr float kRestAfterSeconds = 15;
  static constexpr float kSettleSeconds = 0.5f;

  // Starts `object`'s looping motion now and again after each rest; it rests where it is now.
  void add(nv::GameObject* object, std::function<void(nv::GameObject*)> startMotion);

  bool moving = true;
  float untouchedfor = 0;  // seconds without a touch or a key

  void describe(nv::Inspector& out) const override;

 protected:
  void update() override;

 private:
  struct Mover {
    nv::GameObject* object;
    nv::Vec3 position;
    nv::Vec3 scale;
    std::function<void(nv::GameObject*)> startMotion;
  };
  std::vector<Mover> movers_;

  void settle();
  void wake();
};
