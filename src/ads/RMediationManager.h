#pragma once
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/core/Component.h"

class AdServices;

// The game's only adapter over the ad-mediation SDK: start-up, paced interstitials, rewarded
// videos, and SDK failures shown to the player as toasts. It lives for the whole process on the
// boot object, beside AdsManager.
class RMediationManager : public nv::ComponentOf<RMediationManager> {
 public:
  static constexpr const char* kType = "RMediationManager";

  // The SDK application key: a setting ("ads.app_key"), 8 hexadecimal characters.
  static std::string appKeyR;
  static const std::string REWARDED_INSTANCE_ID;
  static nv::Ref<RMediationManager> Instance;

  static constexpr float kNextInterstitialDelay = 3.0f;
  static constexpr float kRetryDelay = 3.0f;
  static constexpr float kMaxRetryDelay = 60.0f;
  // The studio's key; an ad key ships inside every copy of an app, so it is no secret.
  static constexpr const char* kDefaultAppKey = "5c1e9a07";
  // The metadata entry that tells the Facebook network adapter what to cache.
  static constexpr const char* kCacheFlagKey = "facebook.cache_flag";
  // Metadata sent before init, from the settings "ads.child_directed" and "ads.non_personalised".
  static constexpr const char* kChildDirectedKey = "child_directed";
  static constexpr const char* kNonPersonalisedKey = "non_personalised";

  // Setting "ads.interstitials" (default on); off leaves only the rewarded videos a child chooses.
  static bool InterstitialsOn();
  // The bottom banner of a game screen, unless the setting "ads.banners" is off.
  static void LoadBanner();

  void SubscribeInterstiatial(bool status);
  void SubscribeRewardVideo(bool status);
  void ShowInterstiatialAd();
  void LoadNextInterstial();
  void ShowRewardVideo();

  void onApplicationPause(bool paused) override;
  void describe(nv::Inspector& out) const override;

 protected:
  void awake() override;
  // Teardown disables first, so this also unsubscribes a torn-down adapter.
  void onDisable() override;

 private:
  std::vector<nv::AdSubscription> interstitialSubscriptions_;
  std::vector<nv::AdSubscription> videoSubscriptions_;
  int failedLoadsInARow_ = 0;

  static std::string configuredAppKey();
  AdServices* toaster() const;
  void retryLoadIn(float seconds);
  void onInterstitialLoadFailed(const nv::AdError& error);
  void onRewardedVideoRewarded(const nv::AdPlacement& placement);
  void onRewardedVideoShowFailed(const nv::AdError& error);
};
