/*
 * Reports the sprite, the colour's alpha and the fill amount to an inspector.
 */
#include "platform/components/Image.h"

#include "platform/core/Inspector.h"

namespace nv {

void Image::describe(Inspector& out) const {
  out.field("sprite", sprite);
  out.field("alpha", color.a);
  out.field("fill", fillAmount);
}

}  // namespace nv
