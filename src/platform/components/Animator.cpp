/*
 * Keeps integers by name and, while active and enabled, passes each set to the hook after storing
 * it, so a hook that reads the parameter back gets the new value.
 */
#include "platform/components/Animator.h"

#include "platform/core/Inspector.h"

namespace nv {

void Animator::setInteger(const std::string& name, int value) {
  integers_[name] = value;
  if (!onChanged || !isActiveAndEnabled()) return;
  auto hook = onChanged;  // the hook may replace itself
  hook(name, value);
}

int Animator::getInteger(const std::string& name) const {
  auto it = integers_.find(name);
  return it == integers_.end() ? 0 : it->second;
}

void Animator::describe(Inspector& out) const {
  for (const auto& [name, value] : integers_) out.field(name, value);
}

}  // namespace nv
