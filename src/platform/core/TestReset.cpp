#include "platform/core/TestReset.h"

#include <vector>

namespace nv {

namespace {
// Built on first use: the registering objects run while statics are still being set up.
std::vector<void (*)()>& registered() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

TestReset::TestReset(void (*reset)()) { registered().push_back(reset); }

void TestReset::runAll() {
  for (void (*reset)() : registered()) reset();
}

}  // namespace nv
