#pragma once
#include <functional>
#include <string>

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

  // Local wall-clock seconds since 1970-01-01 00:00 (the time zone's offset added), for what
  // follows the calendar (a day's play time). Automation sets its own, so a script's day repeats.
  static double calendarTime();
  // Days since 1970-01-01 of calendarTime(), and that day as "YYYY-MM-DD".
  static long long calendarDay();
  static std::string dayName(long long day);
  // nullptr is the system clock in the local time zone.
  static void setCalendarClock(std::function<double()> clock);
};

}  // namespace nv
