#include "platform/input/Input.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/components/Button.h"
#include "platform/components/Camera.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/TestReset.h"
#include "platform/input/Highlight.h"
#include "platform/physics/Collider.h"
#include "platform/render/DrawList.h"

namespace nv {

namespace {

struct QueuedEvent {
  Input::EventKind kind;
  Vec2 position;
  Input::Key key = Input::Key::Tab;
};

struct InputState {
  std::vector<QueuedEvent> queued;
  bool down = false;
  bool up = false;
  bool held = false;
  bool back = false;
  bool pressKey = false;
  bool key = false;
  bool releasePending = false;  // a hold that a pause ended: the scene sees it let go next frame
  bool downOnButton = false;    // this frame's press went to a button
  Vec2 position{};
  Ref<Button> pressed;  // the button a press started on, until the pointer goes up
};

InputState& state() {
  static InputState s;
  return s;
}

// Buttons and raycast-target images and texts catch the pointer; other interface objects let it
// through.
bool catchesPointer(const GameObject& object) {
  for (auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    const Component* c = component.get();
    if (dynamic_cast<const Button*>(c)) return true;
    if (auto* image = dynamic_cast<const Image*>(c); image && image->raycastTarget) return true;
    if (auto* text = dynamic_cast<const Text*>(c); text && text->raycastTarget) return true;
  }
  return false;
}

// A press on an icon or label inside a button belongs to the button.
Button* buttonFor(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent())
    if (auto* button = o->getComponent<Button>(); button && button->isActiveAndEnabled()) return button;
  return nullptr;
}

void deliverPointerDown(GameObject* object) {
  auto keepObject = object->shared_from_this();
  // A copy: a handler may add or remove components.
  auto components = object->components();
  for (auto& component : components)
    if (!component->isDestroyed()) component->onPointerDown();
}

void pointerWentDown(InputState& s, Vec2 point) {
  if (GameObject* hit = Input::pointerTargetAt(point)) {
    Button* button = buttonFor(hit);
    if (button && button->interactable) {
      button->beginPress();
      s.pressed = button;
      s.downOnButton = true;
    }
    deliverPointerDown(button ? button->gameObject() : hit);
    return;  // the interface covers the world
  }
  Camera* camera = Camera::main();
  if (!camera) return;
  // Beside a wide screen's play area the world is not drawn, so nothing there can be touched.
  Rect play = Screen::canvasRect();
  if (point.x < play.x || point.x > play.x + play.w || point.y < play.y || point.y > play.y + play.h) return;
  RaycastHit hit;
  if (Physics::raycast(camera->screenPointToRay(point), hit)) deliverPointerDown(hit.object);
}

void pointerWentUp(InputState& s, Vec2 point) {
  Button* button = s.pressed.get();
  s.pressed.reset();
  if (!button || !button->pressed()) return;  // hidden or torn down while held
  button->endPress();
  GameObject* hit = Input::pointerTargetAt(point);
  if (hit && buttonFor(hit) == button) button->click();
}

void applyEvent(InputState& s, const QueuedEvent& e, bool route);

// A key's pointer steps (a press of the highlighted target) apply now, like the pointer's own.
void applySteps(InputState& s, const std::vector<detail::PointerStep>& steps, bool route) {
  for (const detail::PointerStep& step : steps) applyEvent(s, {step.kind, step.at}, route);
}

void applyEvent(InputState& s, const QueuedEvent& e, bool route) {
  switch (e.kind) {
    case Input::EventKind::PointerMove:
      s.position = e.position;
      break;
    case Input::EventKind::PointerDown:
      if (s.held) break;  // already down: a second finger or a repeated event moves nothing
      s.position = e.position;
      s.held = true;
      s.down = true;
      if (route) pointerWentDown(s, e.position);
      break;
    case Input::EventKind::PointerUp:
      s.position = e.position;
      if (!s.held) break;  // a release with no press (it started outside the window)
      s.held = false;
      s.up = true;
      if (route) {
        pointerWentUp(s, e.position);
      } else if (Button* button = s.pressed.get()) {
        button->endPress(false);
        s.pressed.reset();
      }
      break;
    case Input::EventKind::BackKey: {
      std::vector<detail::PointerStep> steps;
      if (route && detail::highlightBackKey(steps)) applySteps(s, steps, route);
      else s.back = true;
      break;
    }
    case Input::EventKind::Key:
      s.key = true;
      s.pressKey |= e.key == Input::Key::Space || e.key == Input::Key::Enter;
      // Over a full-screen ad nothing below is pressed.
      if (route) applySteps(s, detail::highlightKey(e.key), route);
      break;
  }
}

// Every queued event applies in order, so a down and an up queued for one frame are both seen
// this frame: the press is routed first, then the release, and a quick click is never lost.
void applyQueued(bool route) {
  InputState& s = state();
  s.down = s.up = s.back = s.pressKey = s.key = s.downOnButton = false;
  if (route && s.releasePending) {
    s.releasePending = false;
    s.up = true;
  }
  std::vector<QueuedEvent> events;
  events.swap(s.queued);  // events queued by handlers below wait for the next frame
  for (const QueuedEvent& e : events) {
    // A finger or the mouse puts the keys' highlight away (a press of the highlight is no such event).
    if (route && e.kind == Input::EventKind::PointerDown && !s.held) detail::highlightPointerPressed();
    applyEvent(s, e, route);
  }
}

}  // namespace

bool Input::pointerDown() { return state().down; }
bool Input::pointerHeld() { return state().held; }
bool Input::pointerDownOnButton() { return state().downOnButton; }
bool Input::pointerUp() { return state().up; }
Vec2 Input::pointerPosition() { return state().position; }
bool Input::backKeyDown() { return state().back; }
bool Input::pressKeyDown() { return state().pressKey; }
bool Input::keyDown() { return state().key; }

// "Topmost" is the draw order: what is drawn last is hit first.
GameObject* Input::pointerTargetAt(Vec2 point) {
  for (GameObject* object : interfaceObjectsTopmostFirst()) {
    if (!catchesPointer(*object)) continue;
    Rect r = interfaceRectOnScreen(object);
    if (r.w > 0 && r.h > 0 && r.contains(point)) return object;
  }
  return nullptr;
}

void Input::queue(EventKind kind, Vec2 windowPosition) {
  if (kind != EventKind::BackKey && !(std::isfinite(windowPosition.x) && std::isfinite(windowPosition.y))) {
    Log::once("input-not-finite", "pointer event at a position that is not a finite number: ignored");
    return;
  }
  state().queued.push_back({kind, windowPosition});
}

void Input::queueKey(Key key) { state().queued.push_back({EventKind::Key, {}, key}); }

void Input::clear() {
  InputState& s = state();
  if (Button* button = s.pressed.get()) button->endPress(false);
  s = InputState{};
}

const TestReset resetInput(Input::clear);

void Input::applyQueuedWithoutRouting() { applyQueued(false); }

void Input::endHold() {
  InputState& s = state();
  if (Button* button = s.pressed.get()) button->endPress(false);
  s.pressed.reset();
  if (!s.held) return;
  s.held = false;
  s.releasePending = true;
}

namespace detail {

void inputFrameStep() {
  applyQueued(true);
  highlightFrameStep();
}

}  // namespace detail

}  // namespace nv
