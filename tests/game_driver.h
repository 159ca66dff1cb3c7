#pragma once
// Drives the engine in a test as the program and the script's commands do: whole frames of the
// program's step, and the pointer through the real input path (down on one frame, up on the next),
// so a test sees what a child would. A fixture inherits the driver, so its tests call `frames(2)`,
// `seconds(0.5)` or `press("OnPlayClick")` as they stand.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace nv {
class GameObject;
}

namespace nv::testing {

constexpr double kFrameStep = 1.0 / 60;

// What one frame runs.
enum class FrameRuns {
  AdOrEngine,  // as the program: while a full-screen ad shows, only the ad counts time
  Engine,      // the engine's frame always, for tests that time the game's services under an ad
};

template <FrameRuns Runs = FrameRuns::AdOrEngine>
class GameDriver {
 public:
  static void frame(double step = kFrameStep);
  static void frames(int n, double step = kFrameStep);
  // The whole frames that cover `s` seconds.
  static void seconds(double s);

  // Pointer down at `down` on one frame, up at `up` on the next, in window pixels.
  static void tap(Vec2 down, Vec2 up);
  static void tap(Vec2 at) { tap(at, at); }
  // A tap where the main camera shows the world point `world`.
  static void tapWorld(Vec3 world);
  static void tapWorld(const GameObject* object);
  // A tap on the centre of the interface object named `name`; a missing one fails the test.
  static void press(const std::string& name);
  // Down at `from`, `moves` moves along the line, up at `to`: one frame each, window pixels.
  static void drag(Vec2 from, Vec2 to, int moves = 8);

  // The recorded platform events of `type` (whose `key` is `value`), not yet taken.
  static int countEvents(const std::string& type);
  static int countEvents(const std::string& type, const std::string& key, const std::string& value);
  static std::vector<nlohmann::json> eventsOf(const std::string& type);

  // Leaves no scene, ad, input, store or quiet log behind for the next test.
  static void teardown();
};

extern template class GameDriver<FrameRuns::AdOrEngine>;
extern template class GameDriver<FrameRuns::Engine>;

}  // namespace nv::testing
