#pragma once
#include <array>
#include <functional>

#include "platform/core/Component.h"

namespace nv {
class Text;
}

// A grown-up's question before anything leaves the game (a store page, a share): a sum a reading
// adult answers at once, with three number buttons. A wrong answer, the close button or the back
// key closes it and nothing leaves. Setting "parental_gate" (default on) turns it off.
class ParentalGate : public nv::ComponentOf<ParentalGate> {
 public:
  static constexpr const char* kType = "ParentalGate";

  static constexpr int kMinTerm = 2;
  static constexpr int kMaxTerm = 9;
  static constexpr int kChoices = 3;

  int first = 0, second = 0;
  int answer = 0;
  std::array<int, kChoices> choices{};
  nv::Text* question = nullptr;
  std::function<void()> onPassed;

  // Runs `leave` at once when the gate is off, else once the question is answered right.
  static void Ask(std::function<void()> leave);
  // True while a gate is open, and in the frame its back key closed it, so nobody else takes that key.
  static bool OwnsBackKey();

  void ParentalGateAnswer(int n);
  void Close();

  void describe(nv::Inspector& out) const override;

  static void resetForTests();

 protected:
  void update() override;

 private:
  static nv::Ref<ParentalGate> Instance;
  static long long backKeyFrame;
  void newQuestion();
};
