#pragma once
#include "platform/core/Component.h"
#include "widgets/StarProgress.h"

class AnimProp;

// Drives the widgets demo: counts one correct action every few frames into the star bar, as a
// timed game would, and asks for a praise picture now and then. Stored stars stay in memory, so
// the demo never touches the player's progress.
class WidgetsDemoControl : public nv::ComponentOf<WidgetsDemoControl> {
 public:
  static constexpr const char* kType = "WidgetsDemoControl";

  static constexpr int kFramesPerItem = 9;
  static constexpr int kFramesPerPraise = 30;

  static const StarRules Rules;
  static int storedstars;  // this process only

  StarProgress stars{Rules};
  int currentgaindstars = 0;
  AnimProp* apprtexts = nullptr;

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  int frames_ = 0;
};
