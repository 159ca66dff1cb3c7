#pragma once
#include "platform/core/Component.h"

namespace nv {
class Text;
}

// Counts the taps on the plate and keeps the best count.
class ExampleControl : public nv::ComponentOf<ExampleControl> {
 public:
  static constexpr const char* kType = "ExampleControl";
  static constexpr const char* kBestKey = "ExampleBestTaps";  // stored; its rule is in the row

  static int besttaps;  // process-wide, as the design has it
  nv::Text* taps = nullptr;
  int count = 0;

  void OnFoodClick();
  void describe(nv::Inspector& out) const override;

  // Puts the process-wide fields back to their launch values (tests only).
  static void resetForTests();
};
