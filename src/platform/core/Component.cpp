/*
 * Drives a component's life cycle and its coroutines. The methods that call the hooks guard them
 * with flags, so a repeated call does nothing; syncUpdater() and syncRoutines() keep the engine's
 * lists in step with those flags and the routine list, and so must follow a change to them. A
 * routine runs in startRoutine() up to its first wait, records there what it waits for, and is
 * continued by resumeRoutines() for that kind of wait.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace nv {

namespace {
// Each pass over the routines gets a tick; a routine suspended during a pass waits for the next one.
long long routineTick = 0;
long long currentSuspendTick() { return routineTick; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Seconds;
  p.resumeAt = Engine::get().time() + seconds;
  // Holds a pass tick, not a frame count; resumeRoutines() compares it with its own tick.
  p.suspendedFrame = currentSuspendTick();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::NextFrame;
  p.resumeAt = static_cast<double>(Engine::get().frameCount());
  p.suspendedFrame = currentSuspendTick();
}

// A copy takes only the enabled flag; the record of hooks already run, the routines and the engine
// listings stay with the original.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

Component::~Component() {
  if (listedUpdater_) Engine::get().listUpdater(this, false);
  if (listedRoutines_) Engine::get().listRoutines(this, false);
}

// Only a component that is awake, enabled and not destroyed can start or update.
void Component::syncUpdater() {
  bool want = awoken_ && enabled_ && !destroyed_ && createdSerial_ != 0;
  if (want == listedUpdater_) return;
  listedUpdater_ = want;
  Engine::get().listUpdater(this, want);
}

void Component::syncRoutines() {
  bool want = !routines_.empty() && createdSerial_ != 0;
  if (want == listedRoutines_) return;
  listedRoutines_ = want;
  Engine::get().listRoutines(this, want);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  syncUpdater();
  // Before awake, or while the engine is building, only the flag changes and no hook is called.
  if (!owner_ || !awoken_ || destroyed_ || Engine::get().building()) return;
  if (!owner_->activeInHierarchy()) return;
  if (on) runEnable();
  else runDisable();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::invoke(const std::string& method, float delay, std::function<void()> call) {
  Engine::get().schedule(this, method, delay, std::move(call));
}
void Component::cancelInvoke(const std::string& method) { Engine::get().cancel(this, &method); }
void Component::cancelInvoke() { Engine::get().cancel(this, nullptr); }
bool Component::isInvoking(const std::string& method) const {
  return Engine::get().isScheduled(this, method);
}

void Component::startRoutine(Routine routine) {
  if (!routine.valid() || destroyed_) return;
  routines_.push_back(std::move(routine));
  syncRoutines();
  // Run at once up to the first wait, as a routine starts in the frame that asked for it.
  auto h = Routine::Handle::from_promise(routines_.back().promise());
  h.promise().wait = Routine::Wait::None;
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  cleanUpRoutines();
}

void Component::stopAllRoutines() {
  // A running coroutine must not be destroyed from inside itself, so the list is cleared after the
  // outermost resume returns.
  if (resumeDepth_ > 0) {
    stopRequested_ = true;
    return;
  }
  routines_.clear();
  syncRoutines();
}

int Component::runningRoutines() const {
  int n = 0;
  for (auto& r : routines_)
    if (!r.done()) ++n;
  // With a stop pending, the routines still in the list no longer count.
  return stopRequested_ ? 0 : n;
}

void Component::cleanUpRoutines() {
  if (resumeDepth_ > 0) return;
  if (stopRequested_) {
    stopRequested_ = false;
    routines_.clear();
    syncRoutines();
    return;
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.done(); }),
      routines_.end());
  syncRoutines();
}

void Component::resumeRoutines(Routine::Wait which) {
  if (routines_.empty()) return;
  long long tick = ++routineTick;
  Engine& engine = Engine::get();
  // New routines started during this pass land at the end and are skipped by the tick check.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (stopRequested_ || destroyed_) break;
    if (routines_[i].done()) continue;
    // The handle is taken before resuming, as a routine that starts another can make routines_
    // reallocate.
    auto h = Routine::Handle::from_promise(routines_[i].promise());
    auto& p = h.promise();
    // A routine that began waiting in pass 7 carries tick 7 and is skipped until pass 8.
    if (p.wait != which || p.suspendedFrame >= tick) continue;
    bool due = false;
    switch (which) {
      case Routine::Wait::Seconds:
        // The small margin keeps rounding in the summed times from costing an extra pass.
        due = engine.time() >= p.resumeAt - 1e-6;
        break;
      case Routine::Wait::NextFrame:
        // Suspended at frame 10, it is due once the count reaches 11.
        due = engine.frameCount() > static_cast<long long>(p.resumeAt);
        break;
      case Routine::Wait::EndOfFrame:
        due = true;
        break;
      case Routine::Wait::None:
        break;
    }
    if (!due) continue;
    p.wait = Routine::Wait::None;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
  }
  cleanUpRoutines();
}

void Component::runAwake() {
  if (awoken_) return;
  // Set ahead of the hook, so a nested call cannot run awake() twice.
  awoken_ = true;
  syncUpdater();
  awake();
}

void Component::runEnable() {
  if (enabledCalled_ || destroyed_) return;
  enabledCalled_ = true;
  onEnable();
}

void Component::runDisable() {
  if (!enabledCalled_) return;
  enabledCalled_ = false;
  onDisable();
}

void Component::runStart() {
  if (started_) return;
  started_ = true;
  start();
}

void Component::runDestroy() {
  if (destroyed_) return;
  // The hooks run before destroyed_ is set, so isActiveAndEnabled() can still be true in them; a
  // component never awoken gets no onDestroy().
  runDisable();
  if (awoken_) onDestroy();
  destroyed_ = true;
  syncUpdater();
  stopAllRoutines();
}

}  // namespace nv
