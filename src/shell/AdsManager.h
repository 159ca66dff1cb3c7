#pragma once
#include <cstdint>
#include <string>

#include "ads/AdServices.h"
#include "platform/core/Component.h"

// The app-services object: boots the game, answers the back key outside the menu, paces
// interstitials, hands earned rewards to the game that asked, and shows toasts. It lives for the
// whole process on the boot object, beside RMediationManager.
class AdsManager : public nv::ComponentOf<AdsManager, AdServices> {
 public:
  static constexpr const char* kType = "AdsManager";

  static constexpr float kInterstitialWindow = 60.0f;
  static constexpr float kMinRewardAbsence = 0.03f;  // a resume sooner than this grants nothing

  static nv::Ref<AdsManager> Instance;
  static float callbackpausetime;
  static std::uint8_t rewardtype;

  float adtimedelay = kInterstitialWindow;

  void ShowRewardVideo();
  void ToastMessage(const std::string& message) override;
  // Each leaves the game, so each asks a grown-up first (ParentalGate).
  void Share();
  void NativeShare();
  void ShowMoreGames();

  void onApplicationPause(bool paused) override;
  void describe(nv::Inspector& out) const override;

 protected:
  void start() override;
  void update() override;

 private:
  static void SendShare();
  static void SendNativeShare();
};
