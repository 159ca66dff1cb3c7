/*
 * Puts a sum in front of an action and runs that action once the right number is typed. Ask builds
 * the panel, draws a question and shows it open or locked; the pad's buttons then edit the typed
 * text, and ParentalGateAnswer compares it with the sum. The count of wrong answers and the end of
 * the lock belong to the process, not to the panel, so they outlive it. Both are mirrored in the
 * settings store, which is read back at the first question asked and after that only written.
 */
#include "shell/ParentalGate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Parse.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "progress/GameSwitches.h"
#include "shell/EaseIn.h"
#include "shell/SceneKit.h"
#include "shell/Words.h"

using nv::Color;
using nv::GameObject;

nv::Ref<ParentalGate> ParentalGate::Instance;
long long ParentalGate::backKeyFrame = -1;
int ParentalGate::wronganswers = 0;
double ParentalGate::lockeduntil = -1;
bool ParentalGate::storeRead = false;

namespace {
// Over every canvas of a game scene, under the toasts and ad cards.
constexpr int kSortOrder = 100;
const nv::Vec2 kKey{230, 150};
constexpr float kKeyGapX = 260, kKeyGapY = 170, kPadTop = 40;
}  // namespace

// Clearing storeRead makes the next Ask read the store again. The keys are deleted as well, or
// that read would bring the old count and lock back.
void ParentalGate::resetForTests() {
  Instance = nullptr;
  backKeyFrame = -1;
  wronganswers = 0;
  lockeduntil = -1;
  storeRead = false;
  // A fresh install's gate: what a test stored of it goes too.
  for (const char* key : {kWrongAnswers, kLockedUntil})
    if (nv::Prefs::hasKey(key)) nv::Prefs::deleteKey(key);
}
const nv::TestReset resetParentalGate(ParentalGate::resetForTests);

namespace {
// The seconds left of the lock the store holds. One that ends more than a minute from now (an
// edited store, a clock put back) is void, so nothing keeps a grown-up out for longer.
double storedLockLeft() {
  long long until = 0;
  if (!nv::parseWholeNumber(nv::Prefs::getString(ParentalGate::kLockedUntil, ""), 0, LLONG_MAX, until))
    return 0;
  double left = static_cast<double>(until) - nv::Time::calendarTime();
  // The extra second allows for the stored end being rounded up: a lock set at 1000.3 ends at
  // 1060.3 and is stored as 1061, which leaves 60.7.
  return left > 0 && left <= ParentalGate::kLockSeconds + 1 ? left : 0;
}

void storeWrongAnswers(int count) {
  // Writes only a changed count, so a right answer with no mistakes before it leaves the store
  // alone.
  if (nv::Prefs::getInt(ParentalGate::kWrongAnswers, 0) != count)
    nv::Prefs::setInt(ParentalGate::kWrongAnswers, count);
}
}  // namespace

bool ParentalGate::Locked() { return nv::Time::timeExact() < lockeduntil; }

void ParentalGate::Ask(std::function<void()> leave) {
  if (!GameSwitches::On(GameSwitches::kParentalGate)) {
    if (leave) leave();
    return;
  }
  // One gate at a time: the older one is closed and its action dropped without being run.
  if (ParentalGate* open = Instance.get()) open->Close();
  // What an earlier launch left: from then on this process counts, on its own frame time.
  if (!storeRead) {
    storeRead = true;
    // Held below the limit, so a stored 7 becomes 2 and one more wrong answer locks.
    wronganswers = std::clamp(nv::Prefs::getInt(kWrongAnswers, 0), 0, kTriesBeforeLock - 1);
    // The store counts in wall clock time and Locked() in frame time, so only the seconds left
    // carry over: 25 left at frame time 4 locks until 29.
    if (double left = storedLockLeft(); left > 0)
      lockeduntil = std::max(lockeduntil, nv::Time::timeExact() + left);
  }

  GameObject* canvas = kit::canvas("ParentalGate", kSortOrder);
  kit::backdrop(canvas, "dim", "", Color(0, 0, 0, 0.7f), true);
  kit::image(canvas, "panel", "panel", {0, 20}, {940, 1460})->raycastTarget = true;
  auto* gate = canvas->addComponent<ParentalGate>();
  gate->onPassed = std::move(leave);
  gate->sound = canvas->addComponent<nv::AudioSource>();
  kit::icon(canvas, "icon", "lock", {0, 640}, {130, 130});
  kit::text(canvas, "title", words::text(words::Id::ForGrownUps), {0, 530}, {820, 100}, 68, kit::kTitle);
  gate->question = kit::text(canvas, "question", "", {0, 390}, {860, 170}, 72, kit::kInk);
  auto* box = kit::image(canvas, "entry", "rounded", {0, 230}, {420, 130}, Color::rgb(0xfff1c9));
  gate->display = kit::text(box->gameObject(), "display", "", {0, 0}, {400, 120}, 96, kit::kInk);

  gate->wait = kit::icon(canvas, "wait", "hourglass", {0, -60}, {320, 320})->gameObject();
  // 1 2 3 / 4 5 6 / 7 8 9 / erase 0 enter, as on a phone.
  gate->pad = kit::node(canvas, "pad", {0, 0}, {900, 700});
  // Columns are centred on x = 0 and rows go down from kPadTop: row 3, column 0 (erase) lands at
  // -260, 40 - 510 = -470.
  auto at = [](int row, int col) { return nv::Vec2{kKeyGapX * (col - 1), kPadTop - kKeyGapY * row}; };
  for (int d = 0; d <= 9; ++d) {
    // 7 gives row 6 / 3 = 2 and column 6 % 3 = 0; 0 has its own place in the middle of the last
    // row.
    int row = d == 0 ? 3 : (d - 1) / 3, col = d == 0 ? 1 : (d - 1) % 3;
    auto* key = kit::button(
        gate->pad, "ParentalGateDigit(" + std::to_string(d) + ")", [gate, d] { gate->ParentalGateDigit(d); },
        "button_yellow", at(row, col), kKey);
    kit::text(key->gameObject(), "label", std::to_string(d), {0, 0}, {200, 130}, 96, kit::kInk);
  }
  auto* erase = kit::button(
      gate->pad, "ParentalGateErase", [gate] { gate->ParentalGateErase(); }, "button_orange", at(3, 0), kKey);
  auto* back = kit::icon(erase->gameObject(), "icon", "arrow", {0, 0}, {100, 100});
  back->color = Color::white();
  back->gameObject()->setLocalRotation({0, 0, 90});  // pointing back, to the left
  auto* enter = kit::button(
      gate->pad, "ParentalGateAnswer", [gate] { gate->ParentalGateAnswer(); }, "button_green", at(3, 2),
      kKey);
  kit::icon(enter->gameObject(), "icon", "tick", {0, 0}, {100, 100});

  auto* close =
      kit::button(canvas, "Close", [gate] { gate->Close(); }, "round_orange", {340, 630}, {130, 130});
  kit::icon(close->gameObject(), "icon", "cross", {0, 0}, {80, 80});
  Instance = gate;
  float delay = 0;
  for (int c = 1; c < canvas->childCount(); ++c) {  // all but the dim layer
    EaseIn::now(canvas->child(c), delay);
    delay += 0.02f;
  }
  // In this order, because showState replaces the sum with the locked text when a lock is still
  // running.
  gate->newQuestion();
  gate->showState();
}

// The frame number covers the moment after update() has closed the gate: Instance is already empty
// then, but the same key press can still be seen by others in that frame.
bool ParentalGate::OwnsBackKey() { return Instance || backKeyFrame == nv::Time::frameCount(); }

void ParentalGate::newQuestion() {
  // The upper bounds are exclusive, hence the + 1. Sums run from 20 + 11 = 31 to 90 + 19 = 109,
  // which is why kMaxDigits is 3.
  first = 10 * nv::Random::range(kMinFirst / 10, kMaxFirst / 10 + 1);
  second = nv::Random::range(kMinSecond, kMaxSecond + 1);
  answer = first + second;
  typed.clear();
  if (question) question->text = words::question(first, second);
  if (display) display->text = typed;
}

// Hides or shows the pad, the hourglass and the entry box (the display's parent), and notes which
// state is on screen so update() can tell when the lock runs out. It does not bring a sum back
// after a lock; newQuestion has to do that first.
void ParentalGate::showState() {
  bool locked = Locked();
  shownLocked_ = locked;
  if (pad) pad->setActive(!locked);
  if (wait) wait->setActive(locked);
  if (display) display->gameObject()->parent()->setActive(!locked);
  if (locked && question) question->text = words::text(words::Id::GateLocked);
}

void ParentalGate::update() {
  if (nv::Input::backKeyDown()) {
    backKeyFrame = nv::Time::frameCount();
    Close();
    return;
  }
  // The minute is over while the gate is open: a fresh sum.
  if (shownLocked_ && !Locked()) {
    newQuestion();
    showState();
  }
}

void ParentalGate::ParentalGateDigit(int digit) {
  if (Locked() || digit < 0 || digit > 9 || static_cast<int>(typed.size()) >= kMaxDigits) return;
  typed += static_cast<char>('0' + digit);
  if (display) display->text = typed;
}

void ParentalGate::ParentalGateErase() {
  if (!typed.empty()) typed.pop_back();
  if (display) display->text = typed;
}

void ParentalGate::ParentalGateAnswer() {
  if (Locked() || typed.empty()) return;
  // Compared as text, so for 70 + 14 only "84" passes and "084" counts as a wrong answer.
  if (typed == std::to_string(answer)) {
    wronganswers = 0;
    storeWrongAnswers(0);
    // Taken before closing: the call may load a scene or open another gate.
    std::function<void()> leave = std::move(onPassed);
    // Close() empties onPassed, so the action must have been moved out by now.
    Close();
    if (leave) leave();
    return;
  }
  if (sound) sound->playOneShot("wrong");
  wronganswers += 1;
  if (wronganswers >= kTriesBeforeLock) {
    // Starting again from 0 gives three new tries once the lock is over.
    wronganswers = 0;
    lockeduntil = nv::Time::timeExact() + kLockSeconds;
    // Rounded up to whole seconds, so the stored lock does not end before the one on frame time.
    auto until = static_cast<long long>(std::ceil(nv::Time::calendarTime() + kLockSeconds));
    nv::Prefs::setString(kLockedUntil, std::to_string(until));
    storeWrongAnswers(0);
    showState();
    return;
  }
  // Stored after each mistake, so a restart between two tries does not give them back.
  storeWrongAnswers(wronganswers);
  // Comes before the text below, which puts its words in front of the new sum.
  newQuestion();
  // Looked up whole as "Not quite. Try this one: %s", the new sum translated in its place.
  if (question) question->text = std::string(words::text(words::Id::WrongTryAgain)) + " " + question->text;
}

// Ends the gate without running its action. The count and the lock stay as they are.
void ParentalGate::Close() {
  onPassed = nullptr;
  if (Instance == this) Instance = nullptr;
  GameObject::destroy(gameObject());
}

void ParentalGate::describe(nv::Inspector& out) const {
  out.field("first", first);
  out.field("second", second);
  out.field("answer", answer);
  out.field("typed", typed);
  out.field("wronganswers", wronganswers);
  out.field("locked", Locked());
}
