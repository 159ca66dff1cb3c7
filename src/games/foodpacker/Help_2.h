#pragma once
#include "platform/core/Component.h"

// The one-time tutorial overlay: the first press anywhere but on a button starts the round, marks
// the tutorial as seen and removes the overlay.
class Help_2 : public nv::ComponentOf<Help_2> {
 public:
  static constexpr const char* kType = "Help_2";

 protected:
  void update() override;
};
