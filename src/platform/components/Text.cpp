#include "platform/components/Text.h"

#include "platform/core/Inspector.h"
#include "platform/text/Translation.h"

namespace nv {

void Text::describe(Inspector& out) const {
  out.field("text", text);
  // `text` stays the English key scripts name; what the child sees follows in another language.
  if (!Translation::isEnglish()) out.field("shown", Translation::shown(text));
  out.field("alpha", color.a);
}

}  // namespace nv
