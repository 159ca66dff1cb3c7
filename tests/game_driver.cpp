/*
 * Plays the game from a test by queueing pointer events and running frames, so input takes the
 * same path through the engine as a real touch. Taps, presses and drags all end in frame(), which
 * the template argument sends either through stepFrame or straight to the engine. Events the game
 * reports are read back from the pending list, and teardown() resets the shared state afterwards.
 */
#include "game_driver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ads/AdSdk.h"
#include "platform/app/Subsystems.h"
#include "platform/components/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"

namespace nv::testing {

template <FrameRuns Runs>
void GameDriver<Runs>::frame(double step) {
  if (Runs == FrameRuns::AdOrEngine) stepFrame(step);
  else Engine::get().frame(step);
}

template <FrameRuns Runs>
void GameDriver<Runs>::frames(int n, double step) {
  for (int i = 0; i < n; ++i) frame(step);
}

// Counts 60 frames to the second and rounds up, so 0.51 s gives 30.6 and runs 31 frames.
template <FrameRuns Runs>
void GameDriver<Runs>::seconds(double s) {
  // The small allowance keeps a time that is a whole number of frames from rounding up by one.
  frames(static_cast<int>(std::ceil(s * 60 - 1e-6)));
}

// Press and release go into separate frames, so the game sees the pointer held for one frame.
template <FrameRuns Runs>
void GameDriver<Runs>::tap(Vec2 down, Vec2 up) {
  Input::queue(Input::EventKind::PointerDown, down);
  frame();
  Input::queue(Input::EventKind::PointerUp, up);
  frame();
}

// Needs a main camera in the scene.
template <FrameRuns Runs>
void GameDriver<Runs>::tapWorld(Vec3 world) {
  Vec3 s = Camera::main()->worldToScreen(world);
  tap({s.x, s.y});
}

template <FrameRuns Runs>
void GameDriver<Runs>::tapWorld(const GameObject* object) {
  tapWorld(object->position());
}

// Reads the object's position as a canvas point, unlike tapWorld, which projects through the
// camera. A missing name fails the test without stopping it.
template <FrameRuns Runs>
void GameDriver<Runs>::press(const std::string& name) {
  GameObject* o = GameObject::find(name);
  if (!o) {
    ADD_FAILURE() << "nothing named " << name << " to press";
    return;
  }
  Vec3 c = o->position();
  tap(Screen::canvasToWindow({c.x, c.y}));
}

template <FrameRuns Runs>
void GameDriver<Runs>::drag(Vec2 from, Vec2 to, int moves) {
  Input::queue(Input::EventKind::PointerDown, from);
  frame();
  // With 4 moves the pointer stops at 0.25, 0.5, 0.75 and 1, so it already rests on the target
  // before the release.
  for (int i = 1; i <= moves; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(moves);
    Input::queue(Input::EventKind::PointerMove, from + (to - from) * t);
    frame();
  }
  Input::queue(Input::EventKind::PointerUp, to);
  frame();
}

template <FrameRuns Runs>
std::vector<nlohmann::json> GameDriver<Runs>::eventsOf(const std::string& type) {
  std::vector<nlohmann::json> out;
  for (auto& e : PlatformEvents::pending())
    if (e["type"] == type) out.push_back(e);
  return out;
}

template <FrameRuns Runs>
int GameDriver<Runs>::countEvents(const std::string& type) {
  return static_cast<int>(eventsOf(type).size());
}

// An event without the key reads as an empty string.
template <FrameRuns Runs>
int GameDriver<Runs>::countEvents(const std::string& type, const std::string& key, const std::string& value) {
  int n = 0;
  for (auto& e : eventsOf(type))
    if (e.value(key, "") == value) ++n;
  return n;
}

template <FrameRuns Runs>
void GameDriver<Runs>::teardown() {
  // The world goes first, while the services its objects may still use are in place.
  Engine::get().resetWorld();
  AdSdk::reset();
  Input::clear();
  Prefs::install(nullptr);
  Log::setQuiet(false);
}

// The members are defined in this source file, so other files can link only against these two
// forms.
template class GameDriver<FrameRuns::AdOrEngine>;
template class GameDriver<FrameRuns::Engine>;

}  // namespace nv::testing
