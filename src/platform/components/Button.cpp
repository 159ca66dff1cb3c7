#include "platform/components/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"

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
  restScale_ = object->localScale();
  pressedScale_ = restScale_ * kPressedScale;
  object->setLocalScale(pressedScale_);
}

void Button::endPress() {
  if (!pressed_) return;
  pressed_ = false;
  GameObject* object = gameObject();
  // If something else (a tween) took over the scale meanwhile, it keeps it.
  if (object && object->localScale() == pressedScale_) object->setLocalScale(restScale_);
}

void Button::onDisable() { endPress(); }

void Button::describe(Inspector& out) const {
  out.field("handler", handler);
  out.field("interactable", interactable);
}

}  // namespace nv
