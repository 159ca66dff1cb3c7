#pragma once
#include <functional>

namespace nv {

// Frame time: the real (clamped) frame time in a window, a fixed step in headless mode.
class Time {
 public:
  static float deltaTime();
  static float time();            // seconds of frame time since start
  static double timeExact();      // the same, unrounded
  static long long frameCount();  // frames run so far

  // Seconds on the real clock. Unlike frame time it also runs while no frames run (the window
  // minimised, a full-screen ad in front), so it measures time spent away from the game.
  static double realTime();
  // Where realTime() comes from; nullptr is the steady clock. Fixed-step runs and tests set their own.
  static void setRealClock(std::function<double()> clock);
};

}  // namespace nv
