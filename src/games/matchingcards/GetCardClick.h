#pragma once
#include "platform/core/Component.h"

namespace nv {
class GameObject;
}

// One card of a Matching Cards level: turns on a tap, closes itself after a while, and marks
// itself and its partner as matched. The controller attaches it to every card when it deals.
// The card shows its back at 0° about y and its face at 180°; child 0 is the face picture,
// child 1 the tick shown once matched. The object's name is its pair id, "x" once matched.
class GetCardClick : public nv::ComponentOf<GetCardClick> {
 public:
  static constexpr const char* kType = "GetCardClick";

  static constexpr const char* kMatched = "x";
  static constexpr float kOpenAngle = 180;
  static constexpr float kClosedAngle = 0;
  static constexpr float kTurnTime = 1.0f;
  static constexpr float kTickDelay = 0.35f;  // the pair stays visible a moment before it is marked
  static constexpr float kCloseAfter = 2.0f;  // an unmatched card turns back down after this
  static constexpr int kTickChild = 1;

  bool isopen = false;
  float timer = 0;
  int opencount = 0;
  // The card this one matched when it opened, until SetTick has marked the two of them. Set on
  // both cards of the pair, so neither is closed by later openings while the match is pending.
  nv::Ref<nv::GameObject> partner;

  // Openings so far in the process; only differences to `opencount` matter.
  static int opencardcount;
  // The open card waiting for a partner; a card torn down with an earlier scene counts as none.
  static nv::Ref<nv::GameObject> lastopened;

  void RotateCard(bool open);
  void SetTick();

  void onPointerDown() override;
  void describe(nv::Inspector& out) const override;

  // Puts the process-wide card state back to its launch values (tests only).
  static void resetForTests();

 protected:
  void update() override;

 private:
  bool firstOfPair_ = false;  // opened with no other unmatched card open
};
