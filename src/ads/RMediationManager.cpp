#include "ads/RMediationManager.h"

#include <algorithm>

#include "ads/AdServices.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/storage/Config.h"
#include "progress/GameSwitches.h"

using nv::AdSdk;

std::string RMediationManager::appKeyR;
const std::string RMediationManager::REWARDED_INSTANCE_ID = "0";
nv::Ref<RMediationManager> RMediationManager::Instance;

std::string RMediationManager::configuredAppKey() {
  std::string key = nv::Config::getString("ads.app_key", kDefaultAppKey);
  if (!nv::isAdApplicationKey(key)) {
    nv::Log::write("ads.app_key must be 8 hexadecimal characters; using the default key");
    return kDefaultAppKey;
  }
  return key;
}

void RMediationManager::awake() {
  Instance = this;
  appKeyR = configuredAppKey();
  AdSdk::setClientSideCallbacks(true);
  AdSdk::validateIntegration();
  AdSdk::setMetaData(kCacheFlagKey, "IMAGE");
  // The players are small children: the network must know before it serves anything.
  AdSdk::setMetaData(kChildDirectedKey, GameSwitches::On(GameSwitches::kChildDirected) ? "true" : "false");
  AdSdk::setMetaData(kNonPersonalisedKey,
                     GameSwitches::On(GameSwitches::kNonPersonalised) ? "true" : "false");
  AdSdk::init(appKeyR);
  SubscribeInterstiatial(true);
  SubscribeRewardVideo(true);
  if (InterstitialsOn()) AdSdk::loadInterstitial();
  AdSdk::loadDemandOnlyRewardedVideo(REWARDED_INSTANCE_ID);
  AdSdk::setAdaptersDebug(GameSwitches::On(GameSwitches::kAdsDebug));
}

bool RMediationManager::InterstitialsOn() { return GameSwitches::On(GameSwitches::kInterstitials); }

void RMediationManager::LoadBanner() {
  if (GameSwitches::On(GameSwitches::kBanners))
    AdSdk::loadBanner(AdSdk::BannerSize::Standard, AdSdk::BannerPosition::Bottom);
}

void RMediationManager::onDisable() {
  SubscribeInterstiatial(false);
  SubscribeRewardVideo(false);
}

void RMediationManager::SubscribeInterstiatial(bool status) {
  auto& events = AdSdk::interstitialEvents();
  if (!status) {
    for (auto id : interstitialSubscriptions_) {
      events.ready.remove(id);
      events.loadFailed.remove(id);
      events.closed.remove(id);
      events.shown.remove(id);
    }
    interstitialSubscriptions_.clear();
    return;
  }
  if (!interstitialSubscriptions_.empty()) return;
  interstitialSubscriptions_ = {
      events.ready.add([this] { failedLoadsInARow_ = 0; }, this),
      events.loadFailed.add([this](const nv::AdError& e) { onInterstitialLoadFailed(e); }, this),
      events.closed.add([] {}, this),
      events.shown.add([] {}, this),
  };
}

void RMediationManager::SubscribeRewardVideo(bool status) {
  auto& events = AdSdk::rewardedVideoEvents();
  if (!status) {
    for (auto id : videoSubscriptions_) {
      events.opened.remove(id);
      events.closed.remove(id);
      events.availabilityChanged.remove(id);
      events.started.remove(id);
      events.ended.remove(id);
      events.rewarded.remove(id);
      events.showFailed.remove(id);
      events.clicked.remove(id);
    }
    videoSubscriptions_.clear();
    return;
  }
  if (!videoSubscriptions_.empty()) return;
  videoSubscriptions_ = {
      events.opened.add([] {}, this),
      events.closed.add([] {}, this),
      events.availabilityChanged.add([](bool) {}, this),
      events.started.add([] {}, this),
      events.ended.add([] {}, this),
      events.rewarded.add([this](const nv::AdPlacement& p) { onRewardedVideoRewarded(p); }, this),
      events.showFailed.add([this](const nv::AdError& e) { onRewardedVideoShowFailed(e); }, this),
      events.clicked.add([](const nv::AdPlacement&) {}, this),
  };
}

AdServices* RMediationManager::toaster() const {
  // The services object beside the adapter is AdsManager's slot once it has started, and already
  // there when an SDK failure arrives in the very first frame, before the slot is filled.
  return gameObject() ? gameObject()->getComponent<AdServices>() : nullptr;
}

void RMediationManager::ShowInterstiatialAd() {
  if (!InterstitialsOn()) return;
  if (AdServices::isreadytoshow && AdSdk::isInterstitialReady()) {
    AdSdk::showInterstitial();
    AdServices::isreadytoshow = false;
    retryLoadIn(kNextInterstitialDelay);
  }
}

void RMediationManager::retryLoadIn(float seconds) {
  // One pending load at most: a later request replaces the earlier one.
  cancelInvoke("LoadNextInterstial");
  invoke("LoadNextInterstial", seconds, [this] { LoadNextInterstial(); });
}

void RMediationManager::LoadNextInterstial() { AdSdk::loadInterstitial(); }

void RMediationManager::ShowRewardVideo() {
  if (AdSdk::isRewardedVideoAvailable()) {
    AdSdk::showRewardedVideo();
  } else if (AdServices* ads = toaster()) {
    ads->ToastMessage("Video not Ready!");
  }
}

void RMediationManager::onInterstitialLoadFailed(const nv::AdError& error) {
  // The first failure reloads at once and tells the player. A network that keeps failing would
  // otherwise mean a load and a toast every frame, so further failures in a row wait, doubling the
  // pause up to a minute, and stay quiet until an ad has loaded again.
  if (failedLoadsInARow_ == 0) {
    AdSdk::loadInterstitial();
    if (AdServices* ads = toaster()) ads->ToastMessage("Faild errcode:" + error.text());
  } else {
    float wait = kRetryDelay;
    for (int i = 1; i < failedLoadsInARow_ && wait < kMaxRetryDelay; ++i) wait *= 2;
    retryLoadIn(std::min(wait, kMaxRetryDelay));
  }
  ++failedLoadsInARow_;
}

void RMediationManager::onRewardedVideoRewarded(const nv::AdPlacement&) {
  // The sibling on our own object, not the slot: the reward waits for its next frame there.
  if (auto* ads = gameObject()->getComponent<AdServices>()) ads->isrewarded = true;
}

void RMediationManager::onRewardedVideoShowFailed(const nv::AdError& error) {
  if (AdServices* ads = toaster()) ads->ToastMessage("RV:" + error.text());
}

void RMediationManager::onApplicationPause(bool paused) { AdSdk::onApplicationPause(paused); }

void RMediationManager::describe(nv::Inspector& out) const {
  out.field("REWARDED_INSTANCE_ID", REWARDED_INSTANCE_ID);
  // The quiet status: asking the SDK itself would record calls on every dump.
  AdSdk::State sdk = AdSdk::state();
  out.field("interstitialReady", sdk.interstitialReady);
  out.field("videoAvailable", sdk.videoAvailable);
  out.field("failedLoadsInARow", failedLoadsInARow_);
}
