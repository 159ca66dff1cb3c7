#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Tween.h"

namespace nv {
class AudioSource;
class GameObject;
}  // namespace nv

// How every game's round ends: the result panel's pieces pop in one after another, the interstitial
// follows a moment later, and a failure panel's video offer asks for its reward. The panels' buttons
// leave through Navigation (play again, back to the list).
namespace RoundEnd {

// What every game's controller is built on (`nv::ComponentOf<Game, RoundEnd::Game>`): its result
// panel, its two sound sources and the round-end handlers its panel and its delayed call reach.
class Game : public nv::Component {
 public:
  nv::GameObject* complete = nullptr;  // the result panel
  nv::AudioSource* source1 = nullptr;  // music
  nv::AudioSource* source2 = nullptr;  // effects

  // The interstitial, once the ad layer is up; called `kAdDelay` after the result panel opens.
  void ShowDelayAd();
  // The result panel's buttons, as most games spell them; a game that spells them otherwise keeps its own.
  void OnPlayAgainClick();
  void OnMiniGamesClick();

 protected:
  // The interstitial `delay` seconds from now, through ShowDelayAd, whose name the pending call
  // carries for scripts and tests.
  void adAfter(float delay);
  // `clip` looped on source1, from its start.
  void playMusic(const std::string& clip);
};

// A rewarded video whose reward AdsManager hands to the game of `rewardCode`.
void ShowRewardVideo(std::uint8_t rewardCode);

struct PopIn {
  float time = 1;
  float stagger = 0.15f;  // between one piece and the next
  nv::Ease ease = nv::Ease::OutBack;
  bool skipHidden = false;  // a hidden piece takes no turn
};
// Grows the panel's pieces after its dim layer (child 0) from nothing, one after another. Returns
// the delay a next piece would get (0 without a panel).
float popIn(nv::GameObject* panel, const PopIn& look);

}  // namespace RoundEnd
