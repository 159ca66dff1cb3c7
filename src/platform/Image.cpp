/*
 * Reports an image's sprite, fill and, from its colour, only alpha.
 */
#include "platform/Image.h"

#include "platform/Inspector.h"

namespace nv {

void Image::describe(Inspector& out) const {
  out.field("sprite", sprite);
  out.field("alpha", color.a);
  out.field("fill", fillAmount);
}

}  // namespace nv
