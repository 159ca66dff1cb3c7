/*
 * Runs one fade as a routine started on enabling: hold, fade, put back, hide, remove itself.
 */
#include "widgets/FadeOutt.h"

#include <vector>

#include "platform/components/Image.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

void FadeOutt::onEnable() {
  img = gameObject()->getComponent<nv::Image>();
  // An earlier fade leaves the image transparent, so it is made opaque again before the hold.
  if (img) img->color.a = 1;
  startRoutine(Reset());
}

nv::Routine FadeOutt::Reset() {
  co_await nv::WaitSeconds{kHoldSeconds};
  // A float on purpose: twenty steps of 0.05 from 1 end just below zero.
  float a = 1;
  while (a >= 0) {
    if (img) img->color.a = a;
    co_await nv::EndOfFrame{};
    a -= kAlphaStep;
  }
  nv::GameObject* self = gameObject();
  // Read only now, after the hold and fade, so whoever adds the component can still set resetpos
  // right after adding it.
  self->setLocalPosition(resetpos);
  self->setActive(false);
  self->destroyComponent(this);
}

void FadeOutt::describe(nv::Inspector& out) const {
  out.field("img", img);
  out.field("resetpos", std::vector<float>{resetpos.x, resetpos.y, resetpos.z});
}
