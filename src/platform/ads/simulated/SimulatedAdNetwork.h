#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"
#include "platform/math/Math.h"

namespace nv {

// The local stand-in behind AdSdk: no traffic, house-ad cards. Loads take `loadSeconds` and fill
// with `fillRate`; the script's `ads` settings override what happens next.
class SimulatedAdNetwork : public AdNetwork {
 public:
  // Error codes of our own; the game only shows them as text.
  static constexpr int kNoFill = 1;
  static constexpr int kNothingLoaded = 2;
  static constexpr int kAlreadyShowing = 3;
  static constexpr int kShowFailed = 4;

  static constexpr float kHeadlessVideoSeconds = 1;
  static constexpr float kWindowVideoSeconds = 5;
  // Without a person to close it, a headless interstitial closes itself after this long.
  static constexpr float kHeadlessInterstitialSeconds = 1;
  // A rewarded video that did not fill tries again after this long, as the real service does.
  static constexpr float kVideoRetrySeconds = 10;

  static SimulatedAdNetwork& get();
  void reset() override;
  void installOverlay() override;

  void init(const std::string& appKey) override;
  bool initialised() const override { return initialised_; }
  void setDebug(bool on) override { debug_ = on; }

  void loadInterstitial() override;
  bool interstitialReady() const override { return interstitialReady_; }
  void showInterstitial() override;

  void loadRewardedVideo() override;
  bool videoAvailable() const override { return videoAvailable_; }
  void showRewardedVideo() override;

  void loadBanner(bool atTop) override;
  void destroyBanner() override;
  bool bannerShowing() const override { return banner_ == BannerState::Shown; }
  bool bannerAtTop() const { return bannerAtTop_; }

  // The ad step of every engine frame: loads in flight move on.
  void frameStep(float seconds) override;
  bool fullScreenShowing() const override { return card_.kind != Card::None; }
  // One frame of the full-screen ad while the game stands paused behind it.
  void stepFullScreen(float seconds) override;

  void apply(const AdSetting& setting) override;
  void setInteractive(bool on) override;

  // What the overlay draws.
  enum class Card { None, Interstitial, Video };
  Card card() const { return card_.kind; }
  int videoSecondsLeftShown() const;  // the countdown digit: 5, 4, ... 1
  bool closePressed() const { return card_.closePressed; }

  // Card layout, in canvas pixels (origin at the centre, y up); input and drawing share it.
  // Inside the card's top corner, so it never lies over the game's own badges at the screen's top.
  static constexpr Vec2 kCloseCenter{370, 660};
  static constexpr float kCloseSize = 140;
  static constexpr float kCloseTouchSlop = 30;  // small fingers miss small buttons
  static constexpr Vec2 kCardSize{940, 1500};
  static constexpr Vec2 kBannerCenter{0, -885};  // at the bottom; mirrored for the top
  static constexpr Vec2 kBannerSize{960, 150};
  static bool insideCloseButton(Vec2 windowPoint);

 private:
  enum class BannerState { None, Loading, Shown };
  struct Load {
    bool active = false;
    double remaining = 0;
    std::optional<AdError> forcedError;
  };
  struct FullScreen {
    Card kind = Card::None;
    bool opened = false;
    double elapsed = 0;
    double duration = 0;
    bool rewards = true;
    bool closePressed = false;
    bool bodyPressed = false;
  };

  // Settings.
  bool interactive_ = false;
  double loadSeconds_ = 0;
  float fillRate_ = 1;
  float showFailureRate_ = 0;
  bool interstitialFill_ = true;  // `interstitial-ready 0` holds every load until it is 1 again
  bool videoFill_ = true;         // `video-available 0` likewise
  std::optional<AdError> nextInterstitialLoadError_;
  std::optional<AdError> nextVideoShowError_;
  bool videoRewards_ = true;
  double videoSeconds_ = kHeadlessVideoSeconds;

  // State.
  bool initialised_ = false;
  bool debug_ = false;
  bool interstitialWanted_ = false;  // asked for before init
  bool videoWanted_ = false;
  bool bannerWanted_ = false;
  bool interstitialReady_ = false;
  bool videoAvailable_ = false;
  Load interstitialLoad_;
  Load videoLoad_;
  BannerState banner_ = BannerState::None;
  double bannerRemaining_ = 0;
  bool bannerAtTop_ = false;
  FullScreen card_;
  bool inputFresh_ = false;  // Input holds events the card has not read yet
  std::minstd_rand random_{kRandomSeed};

  static constexpr unsigned kRandomSeed = 20240611;

  bool chance(float probability);
  void debugLine(const std::string& line) const;
  void advanceLoads(double seconds);
  void startInterstitialLoad();
  void finishInterstitialLoad();
  void startVideoLoad(double seconds);
  void finishVideoLoad();
  void setVideoAvailable(bool available);
  void finishBannerLoad();
  void stepCard(double seconds);
  void open();
  void handleCardInput();
  void close(bool rewarded);
};

}  // namespace nv
