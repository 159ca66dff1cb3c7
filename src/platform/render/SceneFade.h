#pragma once
#include "platform/math/Math.h"

namespace nv {

// A new scene shows at once and a soft colour over it fades away in a quarter of a second, so one
// screen does not cut hard to the next. Drawing only: the scene starts, runs and takes input as it
// always did. No fade over the first scene a process shows, nor after a scene that lasted a single
// frame (the boot scene handing over to the menu).
namespace SceneFade {

constexpr double kSeconds = 0.25;
constexpr Color kColour = Color(1.0f, 0.97f, 0.91f, 1.0f);

// How much of the colour covers the scene now, 1 at the load and 0 from kSeconds after it on.
float coverNow();
// Registers the overlay; once a process (the program calls it; tests that look at it too).
void install();

}  // namespace SceneFade

}  // namespace nv
