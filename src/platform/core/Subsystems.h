#pragma once

namespace nv {

// Wires the per-frame steps of input, ads, physics, tweens, audio and storage into the engine's frame
// (see Engine.h for the order). Called once at start-up; calling it again does nothing.
void installSubsystems();

// One frame of the running game: the one step the window, headless runs, scripts, bots and the
// browser all take. A full-screen ad stands in front of a paused game, so while one shows only the
// ad counts time and no engine frame runs.
void stepFrame(double step);

namespace detail {
void inputFrameStep();    // Input.cpp: applies queued pointer/key events, routes pointer-down
void adsFrameStep();      // AdSdk.cpp: advances the ad network and toasts, delivers ad events
void physicsFrameStep();  // Physics2D.cpp: steps the 2D world, reports collision-begin
void tweenFrameStep();    // Tween.cpp: advances every running tween
void audioFrameStep();    // Audio.cpp: keeps sources and the device in step
void storageFrameStep();  // Prefs.cpp: writes again the settings a locked file held back

// AdSdk.cpp: advances a full-screen ad; false when none shows.
bool fullScreenAdStep(float seconds);
}  // namespace detail

}  // namespace nv
