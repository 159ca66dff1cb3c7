#pragma once

namespace nv {

// The platform's top: the one place that knows every module. Wires the per-frame steps of input,
// ads, physics, tweens, audio and storage into the engine's frame (see Engine.h for the order) and
// what the application pause ends. Called once at start-up; calling it again does nothing.
void installSubsystems();

// One frame of the running game: the one step the window, headless runs, scripts, bots and the
// browser all take. A full-screen ad stands in front of a paused game, so while one shows only the
// ad counts time and no engine frame runs.
void stepFrame(double step);

}  // namespace nv
