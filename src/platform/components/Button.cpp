#include "platform/components/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace nv {

Button::Button(const Button& other)
    : ComponentOf<Button>(other),
      handler(other.handler),
      onClick(other.onClick),
      interactable(other.interactable) {}

void Button::setHandler(std::string name, std::function<void()> call) {
  handler = std::move(name);
  onClick = std::move(call);
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (!onClick) {
    std::string name = gameObject() ? gameObject()->name() : std::string("?");
    Log::once("button-without-call:" + name, "button \"" + name + "\" (" + handler + ") has nothing to call");
    return;
  }
  // Keep the call alive even if it replaces this button's handler or destroys the button.
  auto call = onClick;
  call();
}

void Button::beginPress() {
  GameObject* object = gameObject();
  if (pressed_ || !object) return;
  pressed_ = true;
  // Pressed again while it springs back: from its rest size, not from wherever the spring is.
  settle();
  restScale_ = object->localScale();
  pressedScale_ = {restScale_.x * kPressedWidth, restScale_.y * kPressedScale, restScale_.z};
  object->setLocalScale(pressedScale_);
}

void Button::endPress(bool spring) {
  if (!pressed_) return;
  pressed_ = false;
  GameObject* object = gameObject();
  // If something else (a tween) took over the scale meanwhile, it keeps it.
  if (!object || object->localScale() != pressedScale_) return;
  object->setLocalScale(restScale_);
  // A hidden button (its panel closed by the click) comes back at rest.
  if (!spring || !object->activeInHierarchy()) return;
  tween::scaleFrom(object, pressedScale_, {.time = kSpringSeconds, .ease = Ease::OutBack});
  springEnds_ = Time::timeExact() + kSpringSeconds;
}

void Button::settle() {
  GameObject* object = gameObject();
  if (object && Time::timeExact() < springEnds_) {
    tween::stop(object);
    object->setLocalScale(restScale_);
  }
  springEnds_ = -1;
}

void Button::onDisable() { endPress(false); }

void Button::describe(Inspector& out) const {
  out.field("handler", handler);
  out.field("interactable", interactable);
}

}  // namespace nv
