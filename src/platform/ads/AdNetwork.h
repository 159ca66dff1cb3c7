#pragma once
#include <string>

#include "platform/ads/AdSettings.h"

namespace nv {

// What AdSdk needs of an ad network. A backend lives in its own folder beside this file and raises
// the SDK's events through AdSdk::interstitialEvents() / rewardedVideoEvents(); which one runs is
// chosen in AdNetworkChoice.cpp.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Back to a fresh process with headless defaults (tests only).
  virtual void reset() = 0;
  // Called once, before the first frame step: a backend that draws over the game hooks in here.
  virtual void installOverlay() {}

  virtual void init(const std::string& appKey) = 0;
  virtual bool initialised() const = 0;
  virtual void setDebug(bool on) = 0;

  virtual void loadInterstitial() = 0;
  virtual bool interstitialReady() const = 0;
  virtual void showInterstitial() = 0;

  virtual void loadRewardedVideo() = 0;
  virtual bool videoAvailable() const = 0;
  virtual void showRewardedVideo() = 0;

  virtual void loadBanner(bool atTop) = 0;
  virtual void destroyBanner() = 0;
  virtual bool bannerShowing() const = 0;

  // The ad step of every engine frame.
  virtual void frameStep(float seconds) = 0;
  // While a full-screen ad shows the game stands paused; the program steps only the ad.
  virtual bool fullScreenShowing() const = 0;
  virtual void stepFullScreen(float seconds) = 0;

  // Behaviour a script or the config file sets (a real network takes what it can of it).
  virtual void apply(const AdSetting& setting) = 0;
  virtual void setInteractive(bool on) = 0;  // a person closes the ads
};

// The network this build runs.
AdNetwork& adNetwork();

}  // namespace nv
