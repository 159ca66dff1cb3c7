#pragma once
#include <cstdint>

#include "platform/core/Tween.h"

namespace nv {
class GameObject;
}

// How every game's round ends: the result panel's pieces pop in one after another, the interstitial
// follows a moment later, and a failure panel's video offer asks for its reward. The panels' buttons
// leave through Navigation (play again, back to the list).
namespace RoundEnd {

// The interstitial `delay` seconds from now. It runs through the game's own ShowDelayAd, so the
// pending call carries that name for scripts and tests.
template <class Game>
void adAfter(Game* game, float delay) {
  game->invoke("ShowDelayAd", delay, [game] { game->ShowDelayAd(); });
}
// What each game's ShowDelayAd does: the interstitial, once the ad layer is up.
void ShowInterstitial();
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
