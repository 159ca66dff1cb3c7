#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"

namespace nv {
namespace tween {

namespace {

constexpr double kEpsilon = 1e-6;  // frame times are sums of float steps
constexpr double kPiD = 3.14159265358979323846;
constexpr float kDegreesPerTurn = 360.0f;

using detail::Kind;
using detail::Variant;

// Until begin has run, a tween waits and its start and end may be unset. For a punch, start is the
// rest scale and end the amount added to it, not a final value.
struct Tween {
  std::weak_ptr<GameObject> target;
  const GameObject* address = nullptr;  // only compared while `target` is alive
  Kind kind = Kind::Value;
  Variant variant = Variant::To;
  Axes request;  // the values as asked, for the identical-request comparison
  Options options;
  bool axes[3] = {true, true, true};  // which axes this tween writes
  Vec3 start, end;
  Vec3 finish;  // written on completion; differs from `end` only for rotateTo's short way round
  bool running = false;
  bool done = false;     // completed, stopped, replaced, dropped, or its object is gone
  bool stopped = false;  // ended from outside: no more callbacks, even mid-completion
  double delayLeft = 0;
  double elapsed = 0;  // within the current run
  bool backwards = false;
};

std::vector<std::shared_ptr<Tween>>& tweens() {
  static std::vector<std::shared_ptr<Tween>> all;
  return all;
}

GameObject* alive(const std::shared_ptr<GameObject>& object) {
  return object && !object->isDestroyed() ? object.get() : nullptr;
}

// The address alone is not enough, since a new object may be placed where a freed one was; the
// weak pointer rules that out.
bool belongsTo(const Tween& t, const GameObject* object) {
  if (t.done || t.address != object) return false;
  return alive(t.target.lock()) != nullptr;
}

// Calls `c` unless its component is gone; the component is kept alive for the call.
template <class Call, class... Value>
void run(const Callback<Call>& c, Value... value) {
  std::shared_ptr<Component> owner = c.owner.lock();
  if (c.call && (!c.hasOwner || (owner && !owner->isDestroyed()))) c.call(value...);
}

template <class Call>
Callback<Call> callback(Component* owner, const std::string& method, std::function<Call> call) {
  Callback<Call> c;
  c.method = method;
  c.hasOwner = owner != nullptr;
  if (owner) c.owner = owner->weak_from_this();
  c.call = std::move(call);
  return c;
}

// Rotations of a root object are its local ones; reading them directly keeps the angles the
// game set instead of their wrapped quaternion round trip.
bool usesLocal(const Tween& t, const GameObject& o) { return t.options.isLocal || !o.parent(); }

Vec3 read(const Tween& t, const GameObject& o) {
  switch (t.kind) {
    case Kind::Move:
      return t.options.isLocal ? o.localPosition() : o.position();
    case Kind::Rotate:
      return usesLocal(t, o) ? o.localRotation() : o.rotation();
    case Kind::Scale:
    case Kind::Punch:
      return o.localScale();
    case Kind::Value:
      break;
  }
  return {};
}

// Position and scale axes are independent, so only the tween's own axes are written and anything
// else may move the others meanwhile. Euler angles are not independent: rotations write all three.
void write(const Tween& t, GameObject& o, Vec3 v) {
  if (t.kind == Kind::Rotate) {
    if (usesLocal(t, o)) o.setLocalRotation(v);
    else o.setRotation(v);
    return;
  }
  Vec3 now = read(t, o);
  if (t.axes[0]) now.x = v.x;
  if (t.axes[1]) now.y = v.y;
  if (t.axes[2]) now.z = v.z;
  if (t.kind == Kind::Move && !t.options.isLocal) o.setPosition(now);
  else if (t.kind == Kind::Move) o.setLocalPosition(now);
  else o.setLocalScale(now);
}

Vec3 withAxes(Vec3 base, const Axes& a) {
  return {a.x.value_or(base.x), a.y.value_or(base.y), a.z.value_or(base.z)};
}

// Returns an angle equivalent to the wanted one, at most half a turn from the start: 350 to 10
// gives 370, 10 to 350 gives -10. A difference of exactly half a turn goes upwards, as -180 is
// turned into 180.
float shortWayRound(float from, float to) {
  double d = std::fmod(static_cast<double>(to) - from, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return static_cast<float>(from + d);
}

// A damped oscillation that starts and ends at rest, scaled so its first swell is the full amount.
double punchCurve(double t) {
  constexpr double kPeriod = 0.3;
  constexpr double kDecay = 10;  // halvings over the whole run
  // The first maximum lies where the slope of decay times sine is zero, at tan(b * t) = b / a,
  // about 0.06 of the run. Dividing by the height there brings that swell to 1.
  static const double peak = [] {
    double a = kDecay * std::log(2.0), b = 2 * kPiD / kPeriod;
    double top = std::atan(b / a) / b;
    return std::pow(2, -kDecay * top) * std::sin(b * top);
  }();
  // At t = 1 the formula still has a small remainder, so the end is set to 0 outright.
  if (t <= 0 || t >= 1) return 0;
  return std::pow(2, -kDecay * t) * std::sin(2 * kPiD * t / kPeriod) / peak;
}

void apply(const Tween& t, GameObject& o, double progress) {
  if (t.kind == Kind::Punch) {
    auto p = static_cast<float>(punchCurve(progress));
    // The punch curve takes the place of easing, so the ease option has no effect here.
    write(t, o, t.start + t.end * p);
    return;
  }
  float e = ease(t.options.ease, static_cast<float>(progress));
  if (t.kind == Kind::Value) {
    run(t.options.onUpdate, t.start.x + (t.end.x - t.start.x) * e);
    return;
  }
  write(t, o, t.start + (t.end - t.start) * e);
}

bool identical(const Tween& a, const Tween& b) {
  const Options& x = a.options;
  const Options& y = b.options;
  // Function objects cannot be compared, so callbacks count as equal when their method names
  // match.
  return a.request.x == b.request.x && a.request.y == b.request.y && a.request.z == b.request.z &&
         x.time == y.time && x.delay == y.delay && x.ease == y.ease && x.loop == y.loop &&
         x.isLocal == y.isLocal && x.onUpdate.method == y.onUpdate.method &&
         x.onComplete.method == y.onComplete.method;
}

// The replace rule runs here, when a tween starts, against tweens already running (see Tween.h).
// Returns false when the tween is dropped.
bool begin(Tween& t, GameObject& o) {
  bool inheritsRest = false;
  Vec3 rest;
  if (t.kind != Kind::Value) {
    std::vector<Tween*> rivals;
    for (auto& other : tweens()) {
      Tween& r = *other;
      // A tween still waiting out its delay is no rival yet; it is settled when it begins.
      if (&r == &t || !r.running || r.kind != t.kind || r.variant != t.variant || !belongsTo(r, &o)) continue;
      // Rivals are gathered first and ended afterwards, so finding an identical tween late in the
      // list leaves the others untouched.
      if (identical(r, t)) return false;
      rivals.push_back(&r);
    }
    for (Tween* r : rivals) {
      // A punch that cuts in settles where the one it replaces would have, not mid-swell.
      if (t.kind == Kind::Punch && !inheritsRest) {
        inheritsRest = true;
        rest = r->start;
      }
      r->done = r->stopped = true;
    }
  }

  switch (t.kind) {
    case Kind::Move:
    case Kind::Scale:
      // The start is read now, not at the request, so whatever moved the object during the delay
      // is taken into account. From tweens got their values at the request.
      if (t.variant == Variant::To) {
        t.start = read(t, o);
        t.end = t.finish = withAxes(t.start, t.request);
      }
      break;
    case Kind::Rotate:
      t.start = read(t, o);
      if (t.variant == Variant::By) {
        // Turns are not wrapped: a request of 0.25 adds 90 degrees and 2 adds 720, two full
        // rounds.
        t.end = t.finish =
            t.start +
            Vec3(t.request.x.value_or(0), t.request.y.value_or(0), t.request.z.value_or(0)) * kDegreesPerTurn;
      } else {
        // From 350 to a requested 10 the tween runs up to 370, then completion writes 10 as asked.
        t.finish = withAxes(t.start, t.request);
        t.end = {shortWayRound(t.start.x, t.finish.x), shortWayRound(t.start.y, t.finish.y),
                 shortWayRound(t.start.z, t.finish.z)};
      }
      break;
    case Kind::Punch:
      t.start = t.finish = inheritsRest ? rest : read(t, o);
      t.end = {t.request.x.value_or(0), t.request.y.value_or(0), t.request.z.value_or(0)};
      break;
    case Kind::Value:
      break;
  }
  t.running = true;
  return true;
}

void complete(Tween& t, GameObject& o) {
  // Set before the callbacks, so a tween they request does not see this one as a rival and count
  // leaves it out.
  t.done = true;
  if (t.kind == Kind::Value) run(t.options.onUpdate, t.finish.x);
  else write(t, o, t.finish);
  if (t.kind != Kind::Value) run(t.options.onUpdate, 1.0f);
  // The update callback may have stopped this tween or destroyed its object; then completion is
  // not reported.
  if (t.stopped || !alive(t.target.lock())) return;
  run(t.options.onComplete);
}

void advance(Tween& t, GameObject& o, double dt) {
  const double time = t.options.time;
  t.elapsed += dt;
  // A loop over zero time would divide by zero below, so it ends like a single run.
  if (t.options.loop == Loop::None || time <= 0) {
    if (t.elapsed >= time - kEpsilon) {
      complete(t, o);
      return;
    }
  } else if (t.elapsed >= time - kEpsilon) {
    // Whole runs are taken off and the rest is carried over: time 0.5 and elapsed 1.2 give 2 runs
    // and 0.2 left. In ping-pong an odd number of runs turns the direction, an even number leaves
    // it.
    double runs = std::floor((t.elapsed + kEpsilon) / time);
    // The tolerance can count a run slightly early, which would leave a tiny negative rest.
    t.elapsed = std::max(0.0, t.elapsed - runs * time);
    if (t.options.loop == Loop::PingPong && std::fmod(runs, 2.0) != 0) t.backwards = !t.backwards;
  }
  double progress = std::clamp(t.elapsed / time, 0.0, 1.0);
  if (t.backwards) progress = 1 - progress;
  apply(t, o, progress);
  // Value tweens have already reported their value in apply; the others report progress as it was
  // before easing.
  if (t.kind != Kind::Value && !t.done) run(t.options.onUpdate, static_cast<float>(progress));
}

void step(Tween& t, double dt) {
  if (t.done) return;
  std::shared_ptr<GameObject> keep = t.target.lock();
  GameObject* o = alive(keep);
  if (!o) {
    t.done = true;
    return;
  }
  if (!t.running) {
    t.delayLeft -= dt;
    if (t.delayLeft > kEpsilon) return;
    // Time beyond the delay goes into the animation: 0.05 left and a step of 0.08 start it with
    // 0.03.
    dt = std::max(0.0, -t.delayLeft);
    if (!begin(t, *o)) {
      t.done = true;
      return;
    }
  }
  advance(t, *o, dt);
}

float checkedSeconds(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::write(std::string("tween ") + what + " must be a number of seconds >= 0; using 0");
  return 0;
}

void request(GameObject* target, Kind kind, Variant variant, const Axes& values, const Options& options,
             float from = 0, float to = 0) {
  if (!target) {
    Log::write("tween request without a target object: ignored");
    return;
  }
  std::shared_ptr<GameObject> keep = target->weak_from_this().lock();
  if (!alive(keep)) return;  // an object on its way out has nothing left to animate

  auto t = std::make_shared<Tween>();
  t->target = keep;
  t->address = target;
  t->kind = kind;
  t->variant = variant;
  t->request = values;
  t->options = options;
  t->options.time = checkedSeconds(options.time, "time");
  t->options.delay = checkedSeconds(options.delay, "delay");
  t->delayLeft = t->options.delay;
  if (t->options.time <= 0 && t->options.loop != Loop::None)
    Log::write("a looping tween needs a time above 0; it runs once");
  if (kind != Kind::Rotate && kind != Kind::Value) {
    t->axes[0] = values.x.has_value();
    t->axes[1] = values.y.has_value();
    t->axes[2] = values.z.has_value();
  }
  if (kind == Kind::Value) {
    t->start = {from, 0, 0};
    t->end = t->finish = {to, 0, 0};
  }
  if (variant == Variant::From) {
    // The current value becomes the goal and the object jumps to the requested start at once, even
    // when a delay follows.
    t->end = t->finish = read(*t, *target);
    t->start = withAxes(t->end, values);
    write(*t, *target, t->start);
  }

  // Without a delay the conflict rule and the start values are settled within the request;
  // movement waits for the next step.
  if (t->delayLeft <= 0 && !begin(*t, *target)) return;
  tweens().push_back(std::move(t));
}

Axes all(Vec3 v) { return {v.x, v.y, v.z}; }

void removeDone() {
  auto& list = tweens();
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& t) { return t->done; }), list.end());
}

// Callbacks may request, stop or clear tweens; the step works on a copy of the list, so tweens
// requested during it start moving in the next frame.
void stepAll(double dt) {
  std::vector<std::shared_ptr<Tween>> current = tweens();
  for (auto& t : current) step(*t, dt);
  removeDone();
}

}  // namespace

UpdateCallback onUpdate(Component* owner, const std::string& method, std::function<void(float)> call) {
  return callback(owner, method, std::move(call));
}
CompleteCallback onComplete(Component* owner, const std::string& method, std::function<void()> call) {
  return callback(owner, method, std::move(call));
}

void Request::operator()(GameObject* target, Vec3 values, const Options& options) const {
  (*this)(target, all(values), options);
}
void Request::operator()(GameObject* target, const Axes& values, const Options& options) const {
  request(target, kind_, variant_, values, options);
}
void value(GameObject* owner, float from, float to, const Options& options) {
  request(owner, Kind::Value, Variant::To, {}, options, from, to);
}

void stop(GameObject* target) {
  // Tweens still waiting out their delay end too. The stopped mark keeps a tween ended from its
  // own update callback from reporting completion.
  for (auto& t : tweens())
    if (t->address == target) t->done = t->stopped = true;
  removeDone();
}

int count(GameObject* target) {
  int n = 0;
  for (auto& t : tweens())
    if (belongsTo(*t, target)) ++n;
  return n;
}

namespace detail {
void clearAll() {
  // Marked before the list is emptied, because a step in progress may still hold them in its copy.
  for (auto& t : tweens()) t->done = t->stopped = true;
  tweens().clear();
}
const TestReset resetTweens(clearAll);
}  // namespace detail

}  // namespace tween

namespace detail {
void tweenFrameStep() { tween::stepAll(Time::deltaTime()); }
}  // namespace detail

}  // namespace nv
