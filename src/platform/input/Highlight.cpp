#include "platform/input/Highlight.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/input/KeyTarget.h"
#include "platform/physics/Collider.h"
#include "platform/render/DrawList.h"

namespace nv {

namespace {

// In canvas pixels, so the outline looks the same on every screen.
constexpr float kGap = 4;
constexpr float kRing = 12;
constexpr float kEdge = 4;
constexpr Color kRingColor = Color::rgb(0xffd60a);
constexpr Color kEdgeColor = Color::rgb(0x1d2b53);
// Targets whose centres lie closer than this share a row of the reading order.
constexpr float kRowShare = 0.35f;

struct HighlightState {
  bool used = false;  // a highlight key came, or scanning is on
  Ref<GameObject> at;
  Ref<GameObject> held;       // picked up with a press: the pointer is down on it
  Vec2 heldFrom{};            // where that press went down
  Ref<GameObject> leadLayer;  // what holds the screen's first target: a new panel takes the highlight
  Ref<GameObject> lead;       // the screen's first target: a new marked one (the next food) takes it
  bool scanOn = false;
  float scanSeconds = Highlight::kDefaultScanSeconds;
  float scanClock = 0;
  int overlay = -1;
};

HighlightState& state() {
  static HighlightState s;
  return s;
}

Vec2 centreOf(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

bool onScreen(const Rect& r) {
  Vec2 c = centreOf(r);
  return r.w > 1 && r.h > 1 && c.x >= 0 && c.y >= 0 && c.x < Screen::width() && c.y < Screen::height();
}

// A button whose own rectangle is empty is the size of what it holds (its picture, its label).
Rect interfaceRect(const GameObject* object) {
  Rect r = interfaceRectOnScreen(object);
  if (r.w > 0 && r.h > 0) return r;
  bool any = false;
  for (int i = 0; i < object->childCount(); ++i) {
    const GameObject* child = object->child(i);
    if (!child->activeSelf()) continue;
    const Rect c = interfaceRectOnScreen(child);
    if (c.w <= 0 || c.h <= 0) continue;
    if (!any) r = c;
    const float right = std::max(r.x + r.w, c.x + c.w), bottom = std::max(r.y + r.h, c.y + c.h);
    r.x = std::min(r.x, c.x);
    r.y = std::min(r.y, c.y);
    r.w = right - r.x;
    r.h = bottom - r.y;
    any = true;
  }
  return r;
}

Button* buttonOf(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent())
    if (auto* button = o->getComponent<Button>(); button && button->isActiveAndEnabled()) return button;
  return nullptr;
}

KeyTarget* markOf(const GameObject* target) {
  auto* mark = target ? const_cast<GameObject*>(target)->getComponent<KeyTarget>() : nullptr;
  return mark && mark->isActiveAndEnabled() ? mark : nullptr;
}

// Rows top to bottom, each left to right; a row holds the targets whose centres sit within a
// share of the smaller one's height.
void readingOrder(std::vector<GameObject*>& targets) {
  struct Placed {
    GameObject* object;
    Rect rect;
  };
  std::vector<Placed> placed;
  for (GameObject* t : targets) placed.push_back({t, Highlight::rectOf(t)});
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return centreOf(a.rect).y < centreOf(b.rect).y; });
  for (size_t start = 0; start < placed.size();) {
    size_t end = start + 1;
    const Rect& head = placed[start].rect;
    while (end < placed.size() &&
           centreOf(placed[end].rect).y - centreOf(head).y < kRowShare * std::min(head.h, placed[end].rect.h))
      ++end;
    std::stable_sort(
        placed.begin() + static_cast<long>(start), placed.begin() + static_cast<long>(end),
        [](const Placed& a, const Placed& b) { return centreOf(a.rect).x < centreOf(b.rect).x; });
    start = end;
  }
  targets.clear();
  for (const Placed& p : placed) targets.push_back(p.object);
}

GameObject* firstOf(const std::vector<GameObject*>& targets) {
  for (GameObject* t : targets)
    if (KeyTarget* mark = markOf(t); mark && mark->first) return t;
  // A game's own targets before its home button: Enter on a new screen plays, never leaves.
  for (GameObject* t : targets)
    if (!t->isUi()) return t;
  // Else the panel with the most buttons (a result panel, not the home button beside it), the
  // first in reading order of equals, from its first button.
  const GameObject* layer = nullptr;
  size_t most = 0;
  for (GameObject* o : targets) {
    const size_t count = static_cast<size_t>(std::count_if(
        targets.begin(), targets.end(), [o](const GameObject* t) { return t->parent() == o->parent(); }));
    if (count > most) {
      most = count;
      layer = o->parent();
    }
  }
  for (GameObject* t : targets)
    if (layer && t->parent() == layer) return t;
  return targets.empty() ? nullptr : targets.front();
}

int indexOf(const std::vector<GameObject*>& targets, const GameObject* t) {
  auto it = std::find(targets.begin(), targets.end(), t);
  return it == targets.end() ? -1 : static_cast<int>(it - targets.begin());
}

GameObject* stepped(const std::vector<GameObject*>& targets, const GameObject* from, int step) {
  if (targets.empty()) return nullptr;
  const int n = static_cast<int>(targets.size());
  const int at = indexOf(targets, from);
  if (at < 0) return firstOf(targets);
  return targets[static_cast<size_t>(((at + step) % n + n) % n)];
}

// The nearest target that way, favouring the straight line; none there: on in reading order.
GameObject* towards(const std::vector<GameObject*>& targets, const GameObject* from, Vec2 way) {
  if (!from || indexOf(targets, from) < 0) return firstOf(targets);
  const Vec2 c = centreOf(Highlight::rectOf(from));
  GameObject* best = nullptr;
  float bestCost = 0;
  for (GameObject* t : targets) {
    if (t == from) continue;
    const Vec2 d = centreOf(Highlight::rectOf(t)) - c;
    const float along = d.x * way.x + d.y * way.y;
    const float across = std::fabs(d.x * way.y - d.y * way.x);
    if (along < 1) continue;
    const float cost = along + 2 * across;
    if (!best || cost < bestCost) {
      best = t;
      bestCost = cost;
    }
  }
  if (best) return best;
  return stepped(targets, from, way.x + way.y > 0 ? 1 : -1);
}

void addRect(DrawList& list, Rect r, Color color) {
  DrawItem item;
  item.kind = DrawItem::Kind::Rect;
  item.rect = r;
  item.color = color;
  list.items.push_back(item);
}

// A frame of four bars around `r`, `width` thick, its inside edge `gap` away.
void addFrame(DrawList& list, Rect r, float gap, float width, Color color) {
  const Rect o{r.x - gap - width, r.y - gap - width, r.w + 2 * (gap + width), r.h + 2 * (gap + width)};
  addRect(list, {o.x, o.y, o.w, width}, color);
  addRect(list, {o.x, o.y + o.h - width, o.w, width}, color);
  // The sides run the whole height: drawn to whole pixels, the corners still meet.
  addRect(list, {o.x, o.y, width, o.h}, color);
  addRect(list, {o.x + o.w - width, o.y, width, o.h}, color);
}

void drawOutline(DrawList& list) {
  GameObject* target = Highlight::current();
  if (!target) return;
  const float scale = Screen::canvasScale();
  Rect r = Highlight::rectOf(target);
  // Kept inside the window, so a full-screen target still shows its whole frame.
  const float inset = (kGap + kRing + kEdge) * scale;
  const float left = std::max(r.x, inset), top = std::max(r.y, inset);
  const float right = std::min(r.x + r.w, Screen::width() - inset);
  const float bottom = std::min(r.y + r.h, Screen::height() - inset);
  r = {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
  addFrame(list, r, kGap * scale, (kRing + 2 * kEdge) * scale, kEdgeColor);
  addFrame(list, r, (kGap + kEdge) * scale, kRing * scale, kRingColor);
}

void startUsing(HighlightState& s) {
  s.used = true;
  if (s.overlay < 0) s.overlay = DrawList::addOverlaySource(drawOutline);
}

// Moves the highlight; a target held by a press goes along under the pointer.
void moveTo(HighlightState& s, GameObject* target, std::vector<detail::PointerStep>& steps) {
  s.at = target;
  s.scanClock = 0;
  if (target && s.held) steps.push_back({Input::EventKind::PointerMove, centreOf(Highlight::rectOf(target))});
}

}  // namespace

GameObject* Highlight::current() {
  HighlightState& s = state();
  return s.used ? s.at.get() : nullptr;
}

Rect Highlight::rectOf(const GameObject* target) {
  if (!target) return {};
  if (target->isUi()) return interfaceRect(target);
  std::vector<Vec3> corners;
  KeyTarget* mark = markOf(target);
  if (mark && mark->size.x > 0 && mark->size.y > 0) {
    const Vec3 p = target->position();
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f})
        corners.push_back({p.x + sx * mark->size.x, p.y + sy * mark->size.y, p.z});
  } else if (auto* box = const_cast<GameObject*>(target)->getComponent<BoxCollider>()) {
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f})
        corners.push_back(target->transformPoint(box->center + Vec3{sx * box->size.x, sy * box->size.y, 0}));
  } else {
    return {};
  }
  Vec2 lo = worldToWindow(corners[0]), hi = lo;
  for (const Vec3& c : corners) {
    const Vec2 w = worldToWindow(c);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::vector<GameObject*> Highlight::targets() {
  std::vector<GameObject*> out;
  auto add = [&out](GameObject* o) {
    if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  };
  for (GameObject* o : interfaceObjectsTopmostFirst()) {
    auto* button = o->getComponent<Button>();
    if (!button) {
      if (markOf(o)) add(o);  // a page that any press turns, over the whole screen
      continue;
    }
    if (!button->isActiveAndEnabled() || !button->interactable) continue;
    const Rect r = interfaceRect(o);
    // Only what a tap at its centre would press: a popup over a screen hides the screen's buttons.
    if (onScreen(r) && buttonOf(Input::pointerTargetAt(centreOf(r))) == button) add(o);
  }
  for (KeyTarget* mark : Engine::get().findAll<KeyTarget>()) {
    GameObject* o = mark->gameObject();
    if (!mark->isActiveAndEnabled() || o->isUi()) continue;
    // A panel over it (a result) covers it as it covers the world's colliders.
    const Rect r = rectOf(o);
    if (onScreen(r) && !Input::pointerTargetAt(centreOf(r))) add(o);
  }
  for (BoxCollider* box : Engine::get().findAll<BoxCollider>()) {
    GameObject* o = box->gameObject();
    if (!box->isActiveAndEnabled() || o->isUi()) continue;
    const Rect r = rectOf(o);
    if (onScreen(r) && !Input::pointerTargetAt(centreOf(r))) add(o);
  }
  // Carrying something, the places to let it go are all there is: no button, nothing else to pick.
  if (state().held)
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](GameObject* o) {
                               KeyTarget* mark = markOf(o);
                               return o->isUi() || (mark && mark->holds);
                             }),
              out.end());
  readingOrder(out);
  return out;
}

void Highlight::setScanning(bool on, float seconds) {
  HighlightState& s = state();
  s.scanOn = on;
  s.scanSeconds =
      std::isfinite(seconds) ? std::clamp(seconds, kMinScanSeconds, kMaxScanSeconds) : kDefaultScanSeconds;
  s.scanClock = 0;
  if (on) startUsing(s);
}

bool Highlight::scanning() { return state().scanOn; }
float Highlight::scanSeconds() { return state().scanSeconds; }

void Highlight::clear() {
  HighlightState& s = state();
  const int overlay = s.overlay;
  s = HighlightState{};
  s.overlay = overlay;
}

const TestReset resetHighlight(Highlight::clear);

namespace {

// Nowhere left to let a carried object go (a panel came over the places) or it went from view:
// the pointer lets go as a finger would, so the keys reach the panel.
void letGoWhereNothingIsLeft(HighlightState& s, std::vector<GameObject*>& all,
                             std::vector<detail::PointerStep>& steps) {
  if (!s.held || (!all.empty() && onScreen(Highlight::rectOf(s.held.get())))) return;
  s.held.reset();
  steps.push_back({Input::EventKind::PointerUp, Input::pointerPosition()});
  all = Highlight::targets();
}

}  // namespace

namespace detail {

std::vector<PointerStep> highlightKey(Input::Key key) {
  HighlightState& s = state();
  std::vector<PointerStep> steps;
  const bool wasShown = s.used && s.at;
  startUsing(s);
  std::vector<GameObject*> all = Highlight::targets();
  letGoWhereNothingIsLeft(s, all, steps);
  GameObject* at = s.at.get();
  if (!wasShown || indexOf(all, at) < 0) {
    // The first key shows where the highlight is; it presses nothing yet.
    moveTo(s, firstOf(all), steps);
    return steps;
  }
  switch (key) {
    case Input::Key::Tab:
      moveTo(s, stepped(all, at, 1), steps);
      break;
    case Input::Key::BackTab:
      moveTo(s, stepped(all, at, -1), steps);
      break;
    case Input::Key::Left:
      moveTo(s, towards(all, at, {-1, 0}), steps);
      break;
    case Input::Key::Right:
      moveTo(s, towards(all, at, {1, 0}), steps);
      break;
    case Input::Key::Up:
      moveTo(s, towards(all, at, {0, -1}), steps);
      break;
    case Input::Key::Down:
      moveTo(s, towards(all, at, {0, 1}), steps);
      break;
    case Input::Key::Space:
    case Input::Key::Enter: {
      const Vec2 centre = centreOf(Highlight::rectOf(at));
      s.scanClock = 0;
      if (s.held) {
        steps.push_back({Input::EventKind::PointerMove, centre});
        steps.push_back({Input::EventKind::PointerUp, centre});
        s.held.reset();
        break;
      }
      steps.push_back({Input::EventKind::PointerMove, centre});
      steps.push_back({Input::EventKind::PointerDown, centre});
      if (KeyTarget* mark = markOf(at); mark && mark->holds) {
        s.held = at;
        s.heldFrom = centre;
      } else Input::queue(Input::EventKind::PointerUp, centre);  // a tap: released on the next frame
      break;
    }
  }
  return steps;
}

void highlightPointerPressed() {
  HighlightState& s = state();
  if (s.scanOn || s.held) return;
  s.used = false;
}

bool highlightBackKey(std::vector<PointerStep>& steps) {
  HighlightState& s = state();
  if (!s.held) return false;
  // Let go back where it was picked up, so nothing is dropped on whatever the highlight is over.
  steps.push_back({Input::EventKind::PointerMove, s.heldFrom});
  steps.push_back({Input::EventKind::PointerUp, s.heldFrom});
  s.at = s.held;
  s.held.reset();
  return true;
}

void highlightFrameStep() {
  HighlightState& s = state();
  if (!s.used) return;
  std::vector<PointerStep> steps;
  if (s.held && !Input::pointerHeld()) {
    s.held.reset();  // a pause let go of it
  } else if (s.held && !s.held.get()->activeInHierarchy()) {
    // What was picked up went away (packed, a round's end): the pointer lets go too.
    s.held.reset();
    steps.push_back({Input::EventKind::PointerUp, Input::pointerPosition()});
  }
  std::vector<GameObject*> all = Highlight::targets();
  letGoWhereNothingIsLeft(s, all, steps);
  GameObject* at = s.at.get();
  GameObject* lead = firstOf(all);
  // The game's own targets are one layer, whichever of them leads.
  GameObject* layer = lead && lead->isUi() ? lead->parent() : nullptr;
  KeyTarget* leadMark = markOf(lead);
  const bool newFirst = lead != s.lead.get() && leadMark && leadMark->first;
  if ((indexOf(all, at) < 0 || layer != s.leadLayer.get() || newFirst) && !s.held) {
    moveTo(s, lead, steps);
    at = s.at.get();
  }
  s.leadLayer = layer;
  s.lead = lead;
  KeyTarget* mark = markOf(at);
  if (s.scanOn && !(mark && mark->keepsScan && !s.held)) {
    s.scanClock += Time::deltaTime();
    if (s.scanClock + 1e-4f >= s.scanSeconds) moveTo(s, stepped(all, at, 1), steps);
  }
  for (const PointerStep& step : steps) Input::queue(step.kind, step.at);
}

}  // namespace detail

}  // namespace nv
