#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace nv {
class AudioSource;
class GameObject;
class Text;
}  // namespace nv

// A grown-up's question before anything leaves the game (a store page, a share): a sum written in
// words ("seventy plus fourteen"), answered on a number pad. The first number is a ten from twenty
// to ninety and the second one from eleven to nineteen: each is a word of its own in every language
// the game speaks, so the catalogues translate it whole. A child who cannot read has
// nothing to go on, and a two-digit answer typed at random passes far less than once in a hundred
// tries. A wrong answer asks a new sum; the third in a row locks the gate for a minute. The close
// button or the back key closes it and nothing leaves. Setting "parental_gate" (default on) turns
// it off.
class ParentalGate : public nv::ComponentOf<ParentalGate> {
 public:
  static constexpr const char* kType = "ParentalGate";

  static constexpr int kMinFirst = 20, kMaxFirst = 90;  // in tens
  static constexpr int kMinSecond = 11, kMaxSecond = 19;
  static constexpr int kMaxDigits = 3;
  static constexpr int kTriesBeforeLock = 3;
  static constexpr float kLockSeconds = 60;

  int first = 0, second = 0;
  int answer = 0;
  std::string typed;  // the digits entered so far
  nv::Text* question = nullptr;
  nv::Text* display = nullptr;
  nv::GameObject* pad = nullptr;   // the keys, hidden while locked
  nv::GameObject* wait = nullptr;  // the hourglass shown instead
  nv::AudioSource* sound = nullptr;
  std::function<void()> onPassed;

  // Process-wide, so closing and opening the gate again does not undo them; kept in the settings
  // store too, so neither does a restart or a page reload.
  static int wronganswers;    // in a row, since the last right answer or lock
  static double lockeduntil;  // seconds of frame time; the gate is locked before it
  // Stored keys: the count, and the lock's end in whole seconds of the wall clock (calendarTime()),
  // written as a decimal string so it outlasts the 32-bit seconds.
  static constexpr const char* kWrongAnswers = "gate_wrong_answers";
  static constexpr const char* kLockedUntil = "gate_locked_until";

  // Runs `leave` at once when the gate is off, else once the question is answered right.
  static void Ask(std::function<void()> leave);
  // True while a gate is open, and in the frame its back key closed it, so nobody else takes that key.
  static bool OwnsBackKey();
  static bool Locked();

  void ParentalGateDigit(int digit);
  void ParentalGateErase();
  void ParentalGateAnswer();  // the typed number is the answer
  void Close();

  void describe(nv::Inspector& out) const override;

  static void resetForTests();

 protected:
  void update() override;

 private:
  static nv::Ref<ParentalGate> Instance;
  static long long backKeyFrame;
  static bool storeRead;  // the stored count and lock were taken in
  bool shownLocked_ = false;
  void newQuestion();
  void showState();
};
