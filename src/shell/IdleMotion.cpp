/*
 * Keeps a list of moving objects with the pose each was added in, and switches them all between
 * looping and resting. update counts the seconds without input; settle eases everything back to
 * its pose, and wake restarts the loops from there.
 */
#include "shell/IdleMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/Input.h"
#include "platform/render/Motion.h"

void IdleMotion::add(nv::GameObject* object, std::function<void(nv::GameObject*)> startMotion) {
  // Place the object before adding it: this pose is what settle and wake return it to.
  movers_.push_back({object, object->localPosition(), object->localScale(), std::move(startMotion)});
  if (moving && !nv::Motion::reduced()) movers_.back().startMotion(object);
}

void IdleMotion::update() {
  if (nv::Motion::reduced()) {
    // settle clears `moving`, so this runs once and not on every frame.
    if (moving) settle();
    return;
  }
  const bool touched = nv::Input::pointerDown() || nv::Input::pointerHeld() || nv::Input::backKeyDown() ||
                       nv::Input::keyDown();
  untouchedfor = touched ? 0 : untouchedfor + nv::Time::deltaTime();
  if (touched && !moving) wake();
  else if (moving && untouchedfor >= kRestAfterSeconds) settle();
}

void IdleMotion::settle() {
  moving = false;
  for (const Mover& m : movers_) {
    // A loop still running would pull against the tween back to rest.
    nv::tween::stop(m.object);
    nv::tween::moveTo(m.object, m.position,
                      {.time = kSettleSeconds, .ease = nv::Ease::OutSine, .isLocal = true});
    nv::tween::scaleTo(m.object, m.scale, {.time = kSettleSeconds, .ease = nv::Ease::OutSine});
  }
}

void IdleMotion::wake() {
  moving = true;
  for (const Mover& m : movers_) {
    // From where it rests, so the loops run as they did the first time.
    nv::tween::stop(m.object);
    // A touch can cut the settling short, so the pose is set outright.
    m.object->setLocalPosition(m.position);
    m.object->setLocalScale(m.scale);
    m.startMotion(m.object);
  }
}

void IdleMotion::describe(nv::Inspector& out) const {
  out.field("moving", moving);
  out.field("untouchedfor", untouchedfor);
}
