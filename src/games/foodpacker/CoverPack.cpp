/*
 * Shows a pack's kind by name and its filled flag.
 */
#include "games/foodpacker/CoverPack.h"

#include "platform/core/Inspector.h"

void CoverPack::describe(nv::Inspector& out) const {
  out.field("packitem", itemName(packitem));
  out.field("isfilled", isfilled);
}
