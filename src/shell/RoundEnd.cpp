#include "shell/RoundEnd.h"

#include "ads/RMediationManager.h"
#include "platform/core/GameObject.h"
#include "shell/AdsManager.h"

namespace RoundEnd {

void ShowInterstitial() {
  if (RMediationManager* ads = RMediationManager::Instance.get()) ads->ShowInterstiatialAd();
}

void ShowRewardVideo(std::uint8_t rewardCode) {
  AdsManager::rewardtype = rewardCode;
  if (RMediationManager* ads = RMediationManager::Instance.get()) ads->ShowRewardVideo();
}

float popIn(nv::GameObject* panel, const PopIn& look) {
  if (!panel) return 0;
  int turn = 0;
  for (int i = 1; i < panel->childCount(); ++i) {
    nv::GameObject* piece = panel->child(i);
    if (look.skipHidden && !piece->activeSelf()) continue;
    // Multiplied, not summed: the same delays whatever the number of pieces.
    nv::tween::scaleFrom(
        piece, nv::tween::Axes{.x = 0, .y = 0},
        {.time = look.time, .delay = look.stagger * static_cast<float>(turn), .ease = look.ease});
    ++turn;
  }
  return look.stagger * static_cast<float>(turn);
}

}  // namespace RoundEnd
