#pragma once
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace nv {

// A timed routine: a coroutine owned by a component. Between steps it waits with
//   co_await WaitSeconds{1.0f};   co_await NextFrame{};   co_await EndOfFrame{};
// and it is destroyed, wherever it stands, when its component goes away.
class Routine {
 public:
  enum class Wait { None, Seconds, NextFrame, EndOfFrame };

  struct promise_type {
    Wait wait = Wait::None;
    double resumeAt = 0;           // for Seconds: time since start at which to go on
    long long suspendedFrame = 0;  // for NextFrame: the frame in which it suspended
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  promise_type& promise() { return handle_.promise(); }
  void resume() {
    if (handle_ && !handle_.done()) {
      handle_.promise().wait = Wait::None;
      handle_.resume();
    }
  }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_{};
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
  void await_resume() const noexcept {}
};

}  // namespace nv
