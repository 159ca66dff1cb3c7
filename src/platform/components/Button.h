#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace nv {

// An interface button: a press that starts on it and is released over it runs `onClick`. Its
// rectangle is the object's rectSize; while held it is squashed (a little wider, flatter) and on
// release it springs back to its size with a small overshoot.
class Button : public ComponentOf<Button> {
 public:
  static constexpr const char* kType = "Button";
  static constexpr float kPressedScale = 0.92f;  // of the height; the width gives less
  static constexpr float kPressedWidth = 0.97f;
  static constexpr float kSpringSeconds = 0.3f;

  std::string handler;  // the game method it calls, e.g. "OnSoundClick(true)"
  std::function<void()> onClick;
  bool interactable = true;

  Button() = default;
  Button(const Button& other);  // settings only: a copy is never mid-press

  void setHandler(std::string name, std::function<void()> call);
  // What a completed press does: runs onClick, unless the button is inactive, disabled or not
  // interactable.
  void click();

  // Press feedback, driven by the pointer routing.
  void beginPress();
  // `spring`: let go with the spring back; without it (a press cut off by an ad or a pause, a
  // button hidden) it is at rest at once.
  void endPress(bool spring = true);
  bool pressed() const { return pressed_; }
  // Cuts a spring back short, at rest: before anything else animates the button's scale from
  // where it stands (a panel growing in again).
  void settle();

  void describe(Inspector& out) const override;

 protected:
  void onDisable() override;

 private:
  bool pressed_ = false;
  Vec3 restScale_{};
  Vec3 pressedScale_{};
  double springEnds_ = -1;  // frame time at which the last spring back is over
};

}  // namespace nv
