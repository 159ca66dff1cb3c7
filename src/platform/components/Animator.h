#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace nv {

// Integer parameters by name that select what an object's animation does. The scene builder
// supplies the animation itself through `onChanged` (e.g. start a tween for the new state).
class Animator : public ComponentOf<Animator> {
 public:
  static constexpr const char* kType = "Animator";

  // Called on every set, even to the value it already had, as setting a parameter again plays its
  // animation again. Not called while the animator is inactive or disabled: it keeps the value.
  std::function<void(const std::string& name, int value)> onChanged;

  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;  // 0 for a parameter never set
  const std::map<std::string, int>& integers() const { return integers_; }

  void describe(Inspector& out) const override;

 private:
  std::map<std::string, int> integers_;
};

}  // namespace nv
