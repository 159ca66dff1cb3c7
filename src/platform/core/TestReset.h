#pragma once

namespace nv {

// A process-wide static's way back to its launch value, registered once beside the static, so the
// tests' fresh process puts every one back without keeping a list of its own. The game never runs
// them. Place one at namespace scope in the file that defines the static:
//   const nv::TestReset resetMain([] { TapFoodControl::main = nullptr; });
class TestReset {
 public:
  explicit TestReset(void (*reset)());
  // Every registered reset. Each puts back only its own statics, so their order does not matter.
  static void runAll();
};

}  // namespace nv
