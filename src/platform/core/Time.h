#pragma once

namespace nv {

// Frame time: the real (clamped) frame time in a window, a fixed step in headless mode.
class Time {
 public:
  static float deltaTime();
  static float time();            // seconds of frame time since start
  static double timeExact();      // the same, unrounded
  static long long frameCount();  // frames run so far
};

}  // namespace nv
