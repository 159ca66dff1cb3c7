/*
 * Each tap raises the count, then the process-wide best and the stored best if beaten, then the
 * label if one is set.
 */
#include "games/example/ExampleControl.h"

#include <algorithm>
#include <string>

#include "platform/components/Text.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"
#include "platform/storage/Prefs.h"

int ExampleControl::besttaps = 0;

void ExampleControl::resetForTests() { besttaps = 0; }
const nv::TestReset resetExampleControl(ExampleControl::resetForTests);

void ExampleControl::OnFoodClick() {
  ++count;
  besttaps = std::max(besttaps, count);
  // Compared with the stored value because besttaps restarts at 0 in every process.
  if (count > nv::Prefs::getInt(kBestKey, 0)) nv::Prefs::setInt(kBestKey, count);
  if (taps) taps->text = std::to_string(count);
}

void ExampleControl::describe(nv::Inspector& out) const {
  out.field("count", count);
  out.field("besttaps", besttaps);
}
