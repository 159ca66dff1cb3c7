#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Easing.h"
#include "platform/math/Math.h"

namespace nv {

class Component;
class GameObject;

namespace detail {
void tweenFrameStep();  // advances every running tween
}

// Tween requests: animations of an object's transform, or of a plain number, advanced by frame
// time after the frame's updates and delayed calls. Tweens belong to their target object: they stop,
// without callbacks, when it is destroyed or torn down by a scene load; they keep running while it
// is inactive. A request without delay starts at once and first moves in the next tween step.
//
//   tween::moveTo(hand, target, {.time = 0.5f, .ease = Ease::InOutQuart});
//   tween::scaleFrom(button, tween::Axes{.x = 0, .y = 0}, {.delay = 0.2f, .ease = Ease::OutBack});
//   tween::value(gameObject(), 1, 0,
//                {.time = 1.5f, .onUpdate = tween::onUpdate(this, "fade", [this](float v) { fade(v); })});
//
// A from-request puts the object at the given values at once, even when it has a delay, and
// animates it back to where it was at the request.
//
// Replacing: when a request starts running (after its delay) and the object already has a running
// tween (one past its delay) of the same kind and variant (moveTo, moveFrom, scaleTo, scaleFrom,
// rotateTo, rotateBy, punchScale), the new request is dropped if it is identical to a running one
// (same axes, values, time, delay, ease, loop, local flag and callback method names); otherwise the
// running ones stop and the new one takes over. Value tweens never replace nor drop each other.
// Waiting tweens are not compared: which request wins is only known once both would move the object.
namespace tween {

enum class Loop {
  None,      // runs once and completes
  Restart,   // jumps back to the start at every end; never completes
  PingPong,  // runs back and forth, `time` each way; never completes
};

// A callback names a method of a component (the name takes part in the identical-request
// comparison) and is skipped once that component is gone. Without a component it always runs.
template <class Call>
struct Callback {
  std::string method{};
  std::weak_ptr<Component> owner{};
  bool hasOwner = false;
  std::function<Call> call{};
};
using UpdateCallback = Callback<void(float)>;
using CompleteCallback = Callback<void()>;

UpdateCallback onUpdate(Component* owner, const std::string& method, std::function<void(float)> call);
CompleteCallback onComplete(Component* owner, const std::string& method, std::function<void()> call);

struct Options {
  float time = 1.0f;  // seconds for one run
  float delay = 0.0f;
  Ease ease = Ease::OutExpo;  // punch scale has its own curve and ignores this
  Loop loop = Loop::None;
  bool isLocal = false;  // move and rotate work on local values; scale is always local
  // Value tweens hand their current value; the others hand the time progress of the current
  // run, 0..1 (back to 0 on the way back of a ping-pong).
  UpdateCallback onUpdate{};
  CompleteCallback onComplete{};  // once, after the end values are set; never for loops
};

// Some of the axes x, y, z; the others are left alone.
struct Axes {
  std::optional<float> x{}, y{}, z{};
};

namespace detail {
enum class Kind { Move, Scale, Rotate, Punch, Value };
enum class Variant { To, From, By };  // punch and value have only the one
}  // namespace detail

// One kind of request, for every axis (a Vec3) or only some (Axes):
// `tween::moveTo(target, position, options)`.
class Request {
 public:
  constexpr Request(detail::Kind kind, detail::Variant variant) : kind_(kind), variant_(variant) {}
  void operator()(GameObject* target, Vec3 values, const Options& options = {}) const;
  void operator()(GameObject* target, const Axes& values, const Options& options = {}) const;

 private:
  detail::Kind kind_;
  detail::Variant variant_;
};

inline constexpr Request moveTo{detail::Kind::Move, detail::Variant::To};
inline constexpr Request moveFrom{detail::Kind::Move, detail::Variant::From};
inline constexpr Request scaleTo{detail::Kind::Scale, detail::Variant::To};
inline constexpr Request scaleFrom{detail::Kind::Scale, detail::Variant::From};
// Euler degrees, reached the short way round on each axis.
inline constexpr Request rotateTo{detail::Kind::Rotate, detail::Variant::To};
// Full turns added to the rotation at the start.
inline constexpr Request rotateBy{detail::Kind::Rotate, detail::Variant::By};
// The scale swells by `amount` and settles back to where it was in a damped oscillation; a punch
// that replaces a running one settles where that one would have.
inline constexpr Request punchScale{detail::Kind::Punch, detail::Variant::To};
// A number from `from` to `to`, handed to options.onUpdate; `owner` only decides its lifetime.
void value(GameObject* owner, float from, float to, const Options& options = {});

// Stops every tween of the object, waiting or running, without callbacks.
void stop(GameObject* target);
// Tweens of the object that are running or waiting for their delay.
int count(GameObject* target);

namespace detail {
void clearAll();  // tests only: forgets every tween
}  // namespace detail

}  // namespace tween
}  // namespace nv
