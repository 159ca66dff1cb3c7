/*
 * Reports a key target's three behaviour flags to an Inspector, leaving out its size.
 */
#include "platform/input/KeyTarget.h"

#include "platform/core/Inspector.h"

namespace nv {

void KeyTarget::describe(Inspector& out) const {
  out.field("first", first);
  out.field("holds", holds);
  out.field("keepsScan", keepsScan);
}

}  // namespace nv
