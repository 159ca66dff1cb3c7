#pragma once
#include "platform/core/Component.h"

// The calm screen a used-up day of play ends on. It goes back to the title menu by itself when
// the next day comes or the limit is lifted; a grown-up lifts it through the gate.
class TimeToRest : public nv::ComponentOf<TimeToRest> {
 public:
  static constexpr const char* kType = "TimeToRest";

  void OnGrownUpClick();

 protected:
  void update() override;
};
