#pragma once
#include "platform/core/Component.h"

namespace nv {
class Text;
}

// Counts the taps on the plate.
class ExampleControl : public nv::ComponentOf<ExampleControl> {
 public:
  static constexpr const char* kType = "ExampleControl";

  static int besttaps;  // process-wide, as the design has it
  nv::Text* taps = nullptr;
  int count = 0;

  void OnFoodClick();
  void describe(nv::Inspector& out) const override;

  // Puts the process-wide fields back to their launch values (tests only).
  static void resetForTests();
};
