/*
 * Turns what a bot wants to do into timed input, and lets it look at the scene. The BotHands
 * actions only append steps to one queue, and beforeFrame() runs a single step per call, so they
 * play in the order they were asked for. The botview functions go through the same helpers as the
 * dump, so a bot sees what a script would.
 */
#include "platform/automation/Bot.h"

#include <algorithm>
#include <cmath>

#include "platform/automation/Dump.h"
#include "platform/automation/ObjectPath.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/input/Input.h"

namespace nv {

void BotStats::reached(const std::string& game, int level) {
  // A game not seen before starts at 0, and a lower level played later leaves the highest as it
  // is.
  int& highest = levels[game];
  highest = std::max(highest, level);
}

void BotHands::tap(Vec2 at) {
  // Counted when queued, not when fed, and once for the whole tap.
  ++moves_;
  steps_.push_back([at] { Input::queue(Input::EventKind::PointerDown, at); });
  steps_.push_back([at] { Input::queue(Input::EventKind::PointerUp, at); });
}

bool BotHands::tap(const GameObject* object) {
  auto at = onScreenCenter(object);
  if (!at) return false;
  tap(*at);
  return true;
}

bool BotHands::tapWhenSettled(const GameObject* button) {
  constexpr float kSettledScale = 0.999f;
  // lossyScale takes in the parents' scale, so a panel still growing holds back its buttons too.
  if (!button || !botview::visible(button) || button->lossyScale().x < kSettledScale ||
      button->lossyScale().y < kSettledScale)
    return false;
  return tap(button);
}

void BotHands::drag(Vec2 from, Vec2 to, int moves) {
  ++moves_;
  if (moves < 1) moves = 1;
  steps_.push_back([from] { Input::queue(Input::EventKind::PointerDown, from); });
  for (int i = 1; i <= moves; ++i) {
    // Four moves from x = 0 to 100 pass 25, 50, 75 and 100. At least one move is forced above,
    // which avoids a division by zero and makes the pointer reach `to` before the release.
    Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
    steps_.push_back([at] { Input::queue(Input::EventKind::PointerMove, at); });
  }
  steps_.push_back([to] { Input::queue(Input::EventKind::PointerUp, to); });
}

void BotHands::back() {
  ++moves_;
  steps_.push_back([] { Input::queue(Input::EventKind::BackKey, {}); });
}

void BotHands::pauseFor(int frames) {
  steps_.push_back([] { Engine::get().notifyPause(true); });
  // Starting at 1 makes the pause step itself the first frame: pauseFor(3) queues pause, two empty
  // steps, then resume.
  for (int i = 1; i < frames; ++i) steps_.push_back([] {});
  steps_.push_back([] { Engine::get().notifyPause(false); });
}

void BotHands::wait(int frames) {
  for (int i = 0; i < frames; ++i) steps_.push_back([] {});
}

void BotHands::beforeFrame() {
  if (steps_.empty()) return;
  // Taken off the queue before it runs, so a step may queue others.
  auto step = std::move(steps_.front());
  steps_.pop_front();
  step();
}

namespace {
double stepsIn(double seconds) {
  float step = Engine::get().deltaTime();
  return seconds / (step > 0 ? step : 1.0 / 60);
}
}  // namespace

// At 1/60 s a frame, 0.045 s is 2.7 frames: this gives 3, wholeFramesIn() gives 2.
int framesFor(double seconds) { return std::max(1, static_cast<int>(std::lround(stepsIn(seconds)))); }

int wholeFramesIn(double seconds) { return std::max(1, static_cast<int>(stepsIn(seconds))); }

namespace botview {

GameObject* find(const std::string& path) {
  // A bare name needs no path walk and no error message.
  if (path.find('/') == std::string::npos) return path.empty() ? nullptr : Engine::get().findActive(path);
  std::string error;
  return resolveObjectPath(path, error);
}

nlohmann::json fields(const GameObject* object, const std::string& type) {
  if (!object) return nullptr;
  for (auto& c : object->components()) {
    if (c->isDestroyed() || type != c->typeName()) continue;
    nlohmann::json out = nlohmann::json::object();
    Inspector inspector(out);
    c->describe(inspector);
    roundNumbers(out);
    return out;
  }
  return nullptr;
}

std::optional<Vec2> screen(const GameObject* object) { return onScreenCenter(object); }

bool visible(const GameObject* object) { return object && isVisible(*object); }

}  // namespace botview

}  // namespace nv
