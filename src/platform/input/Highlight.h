#pragma once
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Math.h"

namespace nv {

class GameObject;

// The keyboard and switch highlight: a thick outline a child can see, moved by Tab and the arrow
// keys over what a pointer could press (the active buttons that are not covered, the world objects
// with a collider, and objects marked with a KeyTarget). Enter or Space presses the highlighted
// target through the pointer's own path: a press and release at its centre. Nothing shows, and
// nothing is computed, until the first such key or while switch scanning is on; from then on each
// new screen starts with the highlight on its first target, until a finger or the mouse is used.
class Highlight {
 public:
  static constexpr float kDefaultScanSeconds = 1.5f;
  static constexpr float kMinScanSeconds = 0.5f;
  static constexpr float kMaxScanSeconds = 5;

  // The object with the highlight, or null while none shows.
  static GameObject* current();
  // What the keys can reach now, in reading order: top to bottom, then left to right. While a
  // press holds a target picked up, only the places to let it go.
  static std::vector<GameObject*> targets();
  // The target's rectangle on screen, in window pixels.
  static Rect rectOf(const GameObject* target);

  // One switch: the highlight steps on by itself every `seconds` (kept within the limits above)
  // and Space or Enter presses.
  static void setScanning(bool on, float seconds = kDefaultScanSeconds);
  static bool scanning();
  static float scanSeconds();

  static void clear();  // forgets the highlight (tests)
};

namespace detail {

struct PointerStep {
  Input::EventKind kind;
  Vec2 at;
};
// Input.cpp hands these keys over as it applies them; the returned pointer events apply at once,
// in this frame, and any release that follows is queued for the next.
std::vector<PointerStep> highlightKey(Input::Key key);
// The back key: true when it only lets go of a target picked up with a press.
bool highlightBackKey(std::vector<PointerStep>& steps);
// A finger or the mouse went down: the highlight hides until the next key (but while scanning).
void highlightPointerPressed();
// After the frame's events: keeps the highlight on something that is there, and steps the scan.
void highlightFrameStep();

}  // namespace detail

}  // namespace nv
