#pragma once
#include "platform/math/Math.h"

namespace nv {

class GameObject;

namespace detail {
void inputFrameStep();  // applies queued pointer/key events, routes pointer-down
}

// One primary pointer (mouse or first finger), the back key and the keys that move and press the
// highlight (Highlight.h). Backends and the automation script queue raw events; each queued event
// takes effect at the start of the next frame.
class Input {
 public:
  // What the game asks, about the current frame.
  static bool pointerDown();          // went down in this frame
  static bool pointerDownOnButton();  // went down in this frame on a button, which takes it
  static bool pointerHeld();          // is down
  static bool pointerUp();            // went up in this frame
  static Vec2 pointerPosition();      // window pixels, origin top-left, y down
  static bool backKeyDown();          // went down in this frame
  static bool pressKeyDown();         // Space or Enter went down in this frame
  static bool keyDown();              // a highlight key went down in this frame

  // The interface object a press at this window point would go to: the topmost (drawn last) with
  // a button or a raycast-target image or text, or null when the press falls through to the world.
  static GameObject* pointerTargetAt(Vec2 windowPosition);

  // What backends and the script feed in.
  enum class EventKind { PointerDown, PointerMove, PointerUp, BackKey, Key };
  static void queue(EventKind kind, Vec2 windowPosition = {});
  // BackTab is Shift+Tab. Escape is the back key, not one of these.
  enum class Key { Tab, BackTab, Space, Enter, Left, Right, Up, Down };
  static void queueKey(Key key);
  static void clear();  // drops queued events and state (tests, scene resets)
  // Applies the queued events to the state above without routing them to the scene, for a
  // full-screen overlay (an ad) that owns the pointer while no engine frame runs. A press held on
  // a button lets go of it without a click.
  static void applyQueuedWithoutRouting();
  // The application was paused: whatever finger was down is gone. The hold ends where it was (the
  // next frame sees the pointer go up there) and a button held meanwhile does not click.
  static void endHold();
};

}  // namespace nv
