#pragma once
#include <string>

#include "platform/core/Component.h"
#include "shell/RoundEnd.h"

namespace nv {
class Text;
}

// Runs an Example round: taps on the plate count until the clock runs out, then the result panel
// shows the score, the stored best and the coins gained, and the interstitial follows.
class ExampleControl : public nv::ComponentOf<ExampleControl, RoundEnd::Game> {
 public:
  static constexpr const char* kType = "ExampleControl";
  static constexpr const char* kBestKey = "ExampleBestTaps";  // stored; its rule is in the row

  static constexpr float kRoundSeconds = 10;
  static constexpr int kCoinsPerTap = 1;
  static constexpr float kAdDelay = 1.5f;

  static int bestTaps;  // process-wide: the best round since the process started
  int count = 0;        // this round's taps
  float timeLeft = kRoundSeconds;
  bool running = true;
  nv::Text* taps = nullptr;
  nv::Text* clock = nullptr;
  // The result panel's numbers, filled by kit::scoreBoardOf.
  nv::Text* score = nullptr;
  nv::Text* highscore = nullptr;
  nv::Text* coins = nullptr;
  std::string music = "music_example";

  void OnFoodClick();
  void ShowComplete();

  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;
};
