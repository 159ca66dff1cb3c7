#include "platform/components/Text.h"

#include "platform/core/Inspector.h"

namespace nv {

void Text::describe(Inspector& out) const {
  out.field("text", text);
  out.field("alpha", color.a);
}

}  // namespace nv
