/*
 * Plays a short scale tween on its object when it is enabled after the scene has loaded.
 */
#include "shell/EaseIn.h"

#include "platform/components/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Tween.h"

void EaseIn::onEnable() {
  // Shown while the scene runs, not as it is built and woken.
  const nv::Engine& e = nv::Engine::get();
  if (e.time() > e.loadedAt()) now(gameObject(), delay);
}

void EaseIn::now(nv::GameObject* object, float delay) {
  // A button caught mid-press is put back to its full scale first; otherwise the tween would take
  // the squashed size as the one to grow to.
  if (auto* button = object->getComponent<nv::Button>()) button->settle();
  nv::tween::scaleFrom(object, nv::tween::Axes{.x = kFrom, .y = kFrom},
                       {.time = kSeconds, .delay = delay, .ease = nv::Ease::OutBack});
}

void EaseIn::describe(nv::Inspector& out) const { out.field("delay", delay); }
