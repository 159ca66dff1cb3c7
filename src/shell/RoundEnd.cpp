/*
 * Carries out the end of a round: ads, music, the ways out and the panel's entrance. The ad
 * manager is looked up at each call, and without one the request is dropped.
 */
#include "shell/RoundEnd.h"

#include "ads/RMediationManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "shell/AdsManager.h"
#include "shell/Navigation.h"

namespace RoundEnd {

void Game::ShowDelayAd() {
  if (RMediationManager* ads = RMediationManager::Instance.get()) ads->ShowInterstiatialAd();
}

void Game::OnPlayAgainClick() { Navigation::Replay(); }
void Game::OnMiniGamesClick() { Navigation::BackToList(); }

void Game::adAfter(float delay) {
  invoke("ShowDelayAd", delay, [this] { ShowDelayAd(); });
}

void Game::playMusic(const std::string& clip) {
  if (!source1) return;
  source1->clip = clip;
  source1->loop = true;
  source1->play();
}

void ShowRewardVideo(std::uint8_t rewardCode) {
  // Stored before the video is asked for, so the code is in place when the reward arrives.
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
    // Counts only animated pieces: four at the default stagger start at 0, 0.15, 0.3 and 0.45, and
    // 0.6 is returned.
    ++turn;
  }
  return look.stagger * static_cast<float>(turn);
}

}  // namespace RoundEnd
