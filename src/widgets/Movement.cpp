/*
 * Moves a phase between 0 and 1 on each update and places the object between two points fixed at
 * start. Reaching either end reverses the phase and mirrors the object.
 */
#include "widgets/Movement.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

void Movement::start() {
  nv::Vec3 here = gameObject()->localPosition();
  targetpos = here + movingdir;
  currentpos = here;
}

void Movement::update() {
  // The clamp makes the phase land exactly on 0 or 1 despite rounding, which the test for an end
  // relies on.
  val = std::clamp(val + deltamove * static_cast<float>(dir), 0.0f, 1.0f);
  nv::GameObject* self = gameObject();
  if (val >= 1 || val <= 0) {
    dir = static_cast<std::int8_t>(-dir);
    nv::Vec3 scale = self->localScale();
    scale.x = -scale.x;
    self->setLocalScale(scale);
  }
  // Smoothstep, slow at both ends: a phase of 0.1 gives 0.01 * 2.8 = 0.028 of the way, and 0.5
  // gives half.
  float s = val * val * (3 - 2 * val);
  self->setLocalPosition(currentpos * (1 - s) + targetpos * s);
}

void Movement::describe(nv::Inspector& out) const {
  out.field("movingdir", std::vector<float>{movingdir.x, movingdir.y, movingdir.z});
  out.field("deltamove", deltamove);
  out.field("targetpos", std::vector<float>{targetpos.x, targetpos.y, targetpos.z});
  out.field("currentpos", std::vector<float>{currentpos.x, currentpos.y, currentpos.z});
  out.field("dir", static_cast<int>(dir));
  out.field("val", val);
}
