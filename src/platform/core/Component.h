#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"

namespace nv {

class GameObject;
class Inspector;

// Maps objects of a cloned template to their copies, so a copy's fields can point inside the copy.
using ObjectMap = std::unordered_map<const GameObject*, GameObject*>;

// Base of every scene component. The engine calls, in this order over a component's life:
// awake (once, when its object is first active), onEnable, start (once, before its first update),
// update (every frame while active and enabled), onDisable, onDestroy (teardown).
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component& other);  // copies settings only, never run-time state
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual const char* typeName() const = 0;
  virtual std::shared_ptr<Component> clone() const = 0;
  // True for the component that makes its object the root of an interface (Canvas): the objects
  // under it are placed in canvas pixels.
  virtual bool rootsInterface() const { return false; }

  GameObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  long long creationSerial() const { return createdSerial_; }  // order of creation, 0 before it joins

  // Delayed call: `method` names one of this component's own methods; it runs after `delay` seconds
  // of frame time on the main loop, unless this component is gone by then.
  void invoke(const std::string& method, float delay, std::function<void()> call);
  void cancelInvoke(const std::string& method);
  void cancelInvoke();
  bool isInvoking(const std::string& method) const;

  // Timed routine: runs at once up to its first wait; stops when its object is deactivated or the
  // component is destroyed. Disabling the component alone leaves it running.
  void startRoutine(Routine routine);
  void stopAllRoutines();
  int runningRoutines() const;

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  // Events delivered by the engine.
  virtual void onPointerDown() {}  // pointer went down on this object's collider
  virtual void onCollisionBegin2D(GameObject& /*other*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Fills the state shown by the automation `dump` command.
  virtual void describe(Inspector& /*out*/) const {}
  // Called on a fresh clone so its references to objects inside the template point into the copy.
  virtual void remapReferences(const ObjectMap& /*map*/) {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;
  long long createdSerial_ = 0;
  std::vector<Routine> routines_;
  int resumeDepth_ = 0;          // >0 while one of our routines runs
  bool stopRequested_ = false;   // stop asked from inside a running routine
  bool listedUpdater_ = false;   // in the engine's list of components that may update
  bool listedRoutines_ = false;  // in the engine's list of components with routines

  void runAwake();
  void runEnable();
  void runDisable();
  void runDestroy();
  void runStart();
  void runUpdate() { update(); }
  void resumeRoutines(Routine::Wait which);
  void cleanUpRoutines();
  void syncUpdater();
  void syncRoutines();
};

// Gives a component its dump name and its clone; `T` names itself with `static constexpr const char*
// kType = "…";`.
template <class T, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  const char* typeName() const override { return T::kType; }
  std::shared_ptr<Component> clone() const override {
    return std::make_shared<T>(static_cast<const T&>(*this));
  }
};

// A weak reference to a component or object that may be torn down with its scene.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) { reset(p); }  // NOLINT: implicit on purpose, assigning a pointer is the usual use
  Ref& operator=(T* p) {
    reset(p);
    return *this;
  }
  void reset(T* p = nullptr) {
    if (!p) {
      weak_.reset();
      return;
    }
    weak_ = std::shared_ptr<T>(p->shared_from_this(), p);
  }
  // The live object, or null once it has been torn down.
  T* get() const {
    auto s = weak_.lock();
    if (!s || s->isDestroyed()) return nullptr;
    return s.get();
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::weak_ptr<T> weak_;
};

}  // namespace nv
