/*
 * Plays random input one act() at a time: a roll out of 100 picks the kind of input, further rolls
 * pick points and lengths, and a random wait follows. Tap points and both ends of a drag must pass
 * allowed() before they are sent. All of it draws from the same dice, so adding, dropping or
 * reordering a roll changes what a given seed does from there on.
 */
#include "platform/automation/MonkeyBot.h"

#include "platform/components/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"

namespace nv {

namespace {
// Out of 100: what a child does next.
constexpr int kTapAnywhere = 35;
// act() adds the shares up: below 35 taps anywhere, 35 to 64 a button, 65 to 81 drags, 82 to 91
// goes back, 92 to 95 pauses, and 96 to 99 only waits.
constexpr int kTapButton = 30;
constexpr int kDrag = 17;
constexpr int kBack = 10;
constexpr int kPause = 4;  // the rest: a pause and then nothing
constexpr int kMaxIdleFrames = 20;
constexpr int kMaxDragMoves = 20;
constexpr int kMaxPauseFrames = 90;
// Kept clear around a forbidden object, so a finger sliding off its edge does not press it.
constexpr float kForbiddenMargin = 4;
}  // namespace

MonkeyBot::MonkeyBot(long long events, std::uint32_t seed, std::vector<std::string> forbidden)
    : events_(events), dice_(seed), forbidden_(std::move(forbidden)) {}

// Rolls quarter pixels: on a screen 400 wide, a roll of 1599 gives x = 399.75.
Vec2 MonkeyBot::anywhere() {
  return {static_cast<float>(dice_.roll(Screen::width() * 4)) / 4.0f,
          static_cast<float>(dice_.roll(Screen::height() * 4)) / 4.0f};
}

bool MonkeyBot::allowed(Vec2 point) const {
  bool ok = true;
  Engine::get().forEachObject([&](GameObject* o) {
    if (!ok || o->isDestroyed() || !o->activeInHierarchy()) return;
    for (auto& name : forbidden_) {
      if (o->name() != name) continue;
      Rect r = interfaceRectOnScreen(o);
      Rect wide{r.x - kForbiddenMargin, r.y - kForbiddenMargin, r.w + 2 * kForbiddenMargin,
                r.h + 2 * kForbiddenMargin};
      if (wide.contains(point)) ok = false;
    }
  });
  return ok;
}

bool MonkeyBot::buttonPoint(Vec2& out) {
  std::vector<Vec2> centres;
  for (Button* b : Engine::get().findAll<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable || !botview::visible(b->gameObject())) continue;
    if (auto at = botview::screen(b->gameObject()); at && allowed(*at)) centres.push_back(*at);
  }
  // `out` stays as it was, so a drag in act() keeps its random start when there is no button to
  // use.
  if (centres.empty()) return false;
  out = centres[static_cast<size_t>(dice_.roll(static_cast<int>(centres.size())))];
  return true;
}

void MonkeyBot::act(BotHands& hands, BotStats&) {
  if (done()) return;
  scenes_.insert(Engine::get().activeScene());
  // Counted before the choice, so a turn whose point is refused still brings done() nearer.
  ++sent_;
  int what = dice_.roll(100);
  if (what < kTapAnywhere) {
    Vec2 at = anywhere();
    if (allowed(at)) hands.tap(at);
  } else if (what < kTapAnywhere + kTapButton) {
    Vec2 at;
    if (buttonPoint(at)) hands.tap(at);
  } else if (what < kTapAnywhere + kTapButton + kDrag) {
    Vec2 from = anywhere(), to = anywhere();
    if (dice_.roll(2) == 0) buttonPoint(from);
    if (allowed(from) && allowed(to)) hands.drag(from, to, 1 + dice_.roll(kMaxDragMoves));
  } else if (what < kTapAnywhere + kTapButton + kDrag + kBack) {
    hands.back();
  } else if (what < kTapAnywhere + kTapButton + kDrag + kBack + kPause) {
    hands.pauseFor(1 + dice_.roll(kMaxPauseFrames));
  }
  hands.wait(dice_.roll(kMaxIdleFrames));
}

}  // namespace nv
