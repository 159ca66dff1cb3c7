#include "shell/ParentalGate.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/components/Button.h"
#include "platform/components/Image.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "shell/GameSwitches.h"
#include "shell/SceneKit.h"

using nv::Color;
using nv::GameObject;

nv::Ref<ParentalGate> ParentalGate::Instance;
long long ParentalGate::backKeyFrame = -1;

namespace {
// Over every canvas of a game scene, under the toasts and ad cards.
constexpr int kSortOrder = 100;
constexpr float kChoiceSize = 220;
constexpr float kChoiceGap = 280;
}  // namespace

void ParentalGate::resetForTests() {
  Instance = nullptr;
  backKeyFrame = -1;
}

void ParentalGate::Ask(std::function<void()> leave) {
  if (!GameSwitches::On(GameSwitches::kParentalGate)) {
    if (leave) leave();
    return;
  }
  if (ParentalGate* open = Instance.get()) open->Close();

  GameObject* canvas = kit::canvas("ParentalGate", kSortOrder);
  kit::backdrop(canvas, "dim", "", Color(0, 0, 0, 0.7f), true);
  kit::image(canvas, "panel", "panel", {0, 60}, {900, 860})->raycastTarget = true;
  auto* gate = canvas->addComponent<ParentalGate>();
  gate->onPassed = std::move(leave);
  kit::icon(canvas, "icon", "lock", {0, 330}, {150, 150});
  kit::text(canvas, "title", "For grown-ups", {0, 190}, {820, 110}, 72, kit::kTitle);
  gate->question = kit::text(canvas, "question", "", {0, 50}, {820, 130}, 96, kit::kInk);
  gate->newQuestion();
  for (int i = 0; i < kChoices; ++i) {
    int n = gate->choices[i];
    auto* b = kit::button(canvas, "ParentalGateAnswer(" + std::to_string(n) + ")",
                          [gate, n] { gate->ParentalGateAnswer(n); }, "round_blue",
                          {kChoiceGap * (i - 1), -170}, {kChoiceSize, kChoiceSize});
    kit::text(b->gameObject(), "label", std::to_string(n), {0, 0}, {180, 150}, 100, Color::white());
  }
  auto* close =
      kit::button(canvas, "Close", [gate] { gate->Close(); }, "round_orange", {330, 390}, {130, 130});
  kit::icon(close->gameObject(), "icon", "cross", {0, 0}, {80, 80});
  Instance = gate;
}

bool ParentalGate::OwnsBackKey() { return Instance || backKeyFrame == nv::Time::frameCount(); }

void ParentalGate::newQuestion() {
  first = nv::Random::range(kMinTerm, kMaxTerm + 1);
  second = nv::Random::range(kMinTerm, kMaxTerm + 1);
  answer = first + second;
  // Two near misses beside the answer, so a guess is no better than one in three.
  int low = answer - nv::Random::range(1, 3);
  int high = answer + nv::Random::range(1, 3);
  choices = {low, answer, high};
  for (int i = kChoices - 1; i > 0; --i) std::swap(choices[i], choices[nv::Random::range(0, i + 1)]);
  if (question) question->text = "What is " + std::to_string(first) + " + " + std::to_string(second) + "?";
}

void ParentalGate::update() {
  if (nv::Input::backKeyDown()) {
    backKeyFrame = nv::Time::frameCount();
    Close();
  }
}

void ParentalGate::ParentalGateAnswer(int n) {
  // Taken before closing: the call may load a scene or open another gate.
  std::function<void()> leave = n == answer ? std::move(onPassed) : nullptr;
  Close();
  if (leave) leave();
}

void ParentalGate::Close() {
  onPassed = nullptr;
  if (Instance == this) Instance = nullptr;
  GameObject::destroy(gameObject());
}

void ParentalGate::describe(nv::Inspector& out) const {
  out.field("first", first);
  out.field("second", second);
  out.field("answer", answer);
  out.field("choices", std::vector<int>(choices.begin(), choices.end()));
}
