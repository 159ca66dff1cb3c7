#include "platform/ads/simulated/SimulatedAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/ads/simulated/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace nv {

namespace {

constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of float steps

}  // namespace

SimulatedAdNetwork& SimulatedAdNetwork::get() {
  static SimulatedAdNetwork network;
  return network;
}

void SimulatedAdNetwork::reset() { *this = SimulatedAdNetwork(); }

void SimulatedAdNetwork::installOverlay() { detail::installAdOverlay(); }

bool SimulatedAdNetwork::chance(float probability) {
  if (probability >= 1) return true;
  if (probability <= 0) return false;
  // By hand rather than a std distribution, so both standard libraries draw the same numbers.
  double unit = static_cast<double>(random_() - std::minstd_rand::min()) /
                (static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1);
  return unit < probability;
}

void SimulatedAdNetwork::debugLine(const std::string& line) const {
  // The network's own log, not the game's: stderr only, no `log` event.
  if (debug_) std::fprintf(stderr, "nomvia: ads: %s\n", line.c_str());
}

// Start-up ---------------------------------------------------------------------

void SimulatedAdNetwork::init(const std::string& appKey) {
  if (initialised_) {
    debugLine("already initialised; init ignored");
    return;
  }
  if (!isAdApplicationKey(appKey)) {
    // A bad key is not echoed: the log names the setting, not its value.
    Log::write("ads: the application key is not 8 hexadecimal characters; ads stay off");
    return;
  }
  initialised_ = true;
  // The service fetches a rewarded video by itself once it is up.
  startVideoLoad(loadSeconds_);
  if (std::exchange(interstitialWanted_, false)) startInterstitialLoad();
  if (std::exchange(videoWanted_, false)) loadRewardedVideo();
  if (std::exchange(bannerWanted_, false)) loadBanner(bannerAtTop_);
}

// Loads ------------------------------------------------------------------------

void SimulatedAdNetwork::advanceLoads(double seconds) {
  // A load whose time is up but has no fill yet is held (remaining 0) until a setting frees it.
  if (interstitialLoad_.active && interstitialLoad_.remaining > 0) {
    interstitialLoad_.remaining -= seconds;
    if (interstitialLoad_.remaining <= kTimeEpsilon) finishInterstitialLoad();
  }
  if (videoLoad_.active && videoLoad_.remaining > 0) {
    videoLoad_.remaining -= seconds;
    if (videoLoad_.remaining <= kTimeEpsilon) finishVideoLoad();
  }
  if (banner_ == BannerState::Loading) {
    bannerRemaining_ -= seconds;
    if (bannerRemaining_ <= kTimeEpsilon) finishBannerLoad();
  }
}

void SimulatedAdNetwork::loadInterstitial() {
  if (!initialised_) {
    interstitialWanted_ = true;
    return;
  }
  if (interstitialLoad_.active) return;  // one is under way already
  startInterstitialLoad();
}

void SimulatedAdNetwork::startInterstitialLoad() {
  interstitialLoad_.active = true;
  interstitialLoad_.remaining = loadSeconds_;
  interstitialLoad_.forcedError = std::exchange(nextInterstitialLoadError_, std::nullopt);
  if (interstitialLoad_.remaining <= kTimeEpsilon) finishInterstitialLoad();
}

void SimulatedAdNetwork::finishInterstitialLoad() {
  auto& events = AdSdk::interstitialEvents();
  interstitialLoad_.remaining = 0;
  if (interstitialLoad_.forcedError) {
    AdError error = *interstitialLoad_.forcedError;
    interstitialLoad_ = {};
    interstitialReady_ = false;
    debugLine("interstitial load failed: " + error.text());
    events.loadFailed.queue(error);
    return;
  }
  if (!interstitialFill_) return;  // held
  interstitialLoad_ = {};
  if (!chance(fillRate_)) {
    interstitialReady_ = false;
    AdError error{kNoFill, "No fill"};
    debugLine("interstitial load failed: " + error.text());
    events.loadFailed.queue(error);
    return;
  }
  interstitialReady_ = true;
  events.ready.queue();
}

void SimulatedAdNetwork::loadRewardedVideo() {
  if (!initialised_) {
    videoWanted_ = true;
    return;
  }
  if (videoAvailable_ || videoLoad_.active) return;
  startVideoLoad(loadSeconds_);
}

void SimulatedAdNetwork::startVideoLoad(double seconds) {
  videoLoad_.active = true;
  videoLoad_.remaining = seconds;
  if (seconds <= kTimeEpsilon) finishVideoLoad();
}

void SimulatedAdNetwork::finishVideoLoad() {
  videoLoad_.remaining = 0;
  if (!videoFill_) return;  // held
  if (!chance(fillRate_)) {
    debugLine("rewarded video did not fill; trying again later");
    startVideoLoad(std::max(loadSeconds_, static_cast<double>(kVideoRetrySeconds)));
    return;
  }
  videoLoad_ = {};
  setVideoAvailable(true);
}

void SimulatedAdNetwork::setVideoAvailable(bool available) {
  if (videoAvailable_ == available) return;
  videoAvailable_ = available;
  AdSdk::rewardedVideoEvents().availabilityChanged.queue(available);
}

void SimulatedAdNetwork::loadBanner(bool atTop) {
  if (banner_ != BannerState::None) return;  // one banner at a time
  bannerAtTop_ = atTop;
  if (!initialised_) {
    bannerWanted_ = true;
    return;
  }
  banner_ = BannerState::Loading;
  bannerRemaining_ = loadSeconds_;
  if (bannerRemaining_ <= kTimeEpsilon) finishBannerLoad();
}

void SimulatedAdNetwork::finishBannerLoad() {
  if (!chance(fillRate_)) {
    banner_ = BannerState::None;
    debugLine("banner did not fill");
    return;
  }
  banner_ = BannerState::Shown;
  PlatformEvents::record({{"type", "banner"}, {"state", "shown"}});
}

void SimulatedAdNetwork::destroyBanner() {
  bannerWanted_ = false;
  if (banner_ == BannerState::Shown) PlatformEvents::record({{"type", "banner"}, {"state", "destroyed"}});
  banner_ = BannerState::None;
}

// Shows ------------------------------------------------------------------------

void SimulatedAdNetwork::showInterstitial() {
  auto& events = AdSdk::interstitialEvents();
  if (fullScreenShowing()) {
    events.showFailed.queue(AdError{kAlreadyShowing, "An ad is already showing"});
    return;
  }
  if (!interstitialReady_) {
    events.showFailed.queue(AdError{kNothingLoaded, "No interstitial loaded"});
    return;
  }
  interstitialReady_ = false;  // an interstitial is shown once
  if (chance(showFailureRate_)) {
    AdError error{kShowFailed, "The ad could not be shown"};
    debugLine("interstitial show failed: " + error.text());
    events.showFailed.queue(error);
    return;
  }
  card_ = {};
  card_.kind = Card::Interstitial;
}

void SimulatedAdNetwork::showRewardedVideo() {
  auto& events = AdSdk::rewardedVideoEvents();
  std::optional<AdError> error;
  if (fullScreenShowing()) error = AdError{kAlreadyShowing, "An ad is already showing"};
  else if (nextVideoShowError_) error = std::exchange(nextVideoShowError_, std::nullopt);
  else if (!videoAvailable_) error = AdError{kNothingLoaded, "No video available"};
  else if (chance(showFailureRate_)) error = AdError{kShowFailed, "The video could not be shown"};
  if (error) {
    debugLine("rewarded video show failed: " + error->text());
    events.showFailed.queue(*error);
    return;
  }
  card_ = {};
  card_.kind = Card::Video;
  card_.duration = videoSeconds_;
  card_.rewards = videoRewards_;
}

void SimulatedAdNetwork::frameStep(float seconds) {
  inputFresh_ = true;  // the engine's input step has just run
  advanceLoads(seconds);
  // Only when the program ran the scenes anyway; it should call stepFullScreen instead.
  if (fullScreenShowing()) stepCard(seconds);
}

void SimulatedAdNetwork::stepFullScreen(float seconds) {
  if (!fullScreenShowing()) return;
  // No engine frame runs behind the ad, so the card takes the pointer and the back key itself.
  Input::applyQueuedWithoutRouting();
  inputFresh_ = true;
  advanceLoads(seconds);
  stepCard(seconds);
}

void SimulatedAdNetwork::stepCard(double seconds) {
  if (!card_.opened) open();
  handleCardInput();
  if (!fullScreenShowing()) return;
  card_.elapsed += seconds;
  if (card_.kind == Card::Video && card_.elapsed >= card_.duration - kTimeEpsilon) {
    close(card_.rewards);
  } else if (card_.kind == Card::Interstitial && !interactive_ &&
             card_.elapsed >= kHeadlessInterstitialSeconds - kTimeEpsilon) {
    close(false);
  }
}

void SimulatedAdNetwork::open() {
  card_.opened = true;
  // The input of the frame that asked for the ad belonged to the game.
  inputFresh_ = false;
  if (card_.kind == Card::Interstitial) {
    AdSdk::interstitialEvents().opened.queue();
    AdSdk::interstitialEvents().shown.queue();
  } else {
    AdSdk::rewardedVideoEvents().opened.queue();
    setVideoAvailable(false);
    AdSdk::rewardedVideoEvents().started.queue();
  }
  // The ad's activity covers the game: the game hears it is paused, as on a phone.
  Engine::get().notifyPause(true);
}

bool SimulatedAdNetwork::insideCloseButton(Vec2 windowPoint) {
  Vec2 canvas = Screen::windowToCanvas(windowPoint);
  float half = kCloseSize / 2 + kCloseTouchSlop;
  return std::fabs(canvas.x - kCloseCenter.x) <= half && std::fabs(canvas.y - kCloseCenter.y) <= half;
}

void SimulatedAdNetwork::handleCardInput() {
  // Input's state changes only when its queued events are applied; read each change once.
  if (!std::exchange(inputFresh_, false)) return;

  // One switch closes a house ad too: its press is the only key the child has.
  if (Input::backKeyDown() || (card_.kind == Card::Interstitial && Input::pressKeyDown())) {
    close(false);
    return;
  }
  Vec2 at = Input::pointerPosition();
  bool onClose = insideCloseButton(at);
  if (Input::pointerDown()) {
    card_.closePressed = onClose;
    card_.bodyPressed = !onClose;
  }
  if (!Input::pointerUp()) return;
  // Like a button: a press counts where it started and ended; one begun before the ad counts nowhere.
  bool closeTapped = std::exchange(card_.closePressed, false) && onClose;
  bool bodyTapped = std::exchange(card_.bodyPressed, false) && !onClose;
  if (closeTapped) close(false);
  else if (bodyTapped && card_.kind == Card::Video) AdSdk::rewardedVideoEvents().clicked.queue(AdPlacement{});
}

void SimulatedAdNetwork::close(bool rewarded) {
  Card kind = card_.kind;
  card_ = {};
  if (kind == Card::Video) {
    auto& events = AdSdk::rewardedVideoEvents();
    if (rewarded) {
      events.ended.queue();
      events.rewarded.queue(AdPlacement{});
    }
    events.closed.queue();
    startVideoLoad(loadSeconds_);  // the service fetches the next video by itself
  } else {
    AdSdk::interstitialEvents().closed.queue();
  }
  Engine::get().notifyPause(false);
}

int SimulatedAdNetwork::videoSecondsLeftShown() const {
  double left = card_.duration - card_.elapsed;
  return std::max(1, static_cast<int>(std::ceil(left - kTimeEpsilon)));
}

// Settings ---------------------------------------------------------------------

void SimulatedAdNetwork::setInteractive(bool on) {
  interactive_ = on;
  videoSeconds_ = on ? kWindowVideoSeconds : kHeadlessVideoSeconds;
}

void SimulatedAdNetwork::apply(const AdSetting& setting) {
  using Kind = AdSetting::Kind;
  switch (setting.kind) {
    case Kind::InterstitialReady:
      interstitialFill_ = setting.on;
      if (!setting.on) {
        interstitialReady_ = false;
      } else if (initialised_ && !interstitialReady_) {
        // Ready now, as if the load under way had just filled; its forced failure waits for the next.
        if (interstitialLoad_.forcedError && !nextInterstitialLoadError_)
          nextInterstitialLoadError_ = interstitialLoad_.forcedError;
        interstitialLoad_ = {};
        interstitialReady_ = true;
        AdSdk::interstitialEvents().ready.queue();
      }
      break;
    case Kind::VideoAvailable:
      videoFill_ = setting.on;
      if (initialised_) {
        if (setting.on) videoLoad_ = {};
        setVideoAvailable(setting.on);
      }
      break;
    case Kind::InterstitialLoadFails:
      nextInterstitialLoadError_ = setting.error;
      break;
    case Kind::VideoShowFails:
      nextVideoShowError_ = setting.error;
      break;
    case Kind::VideoOutcome:
      videoRewards_ = setting.on;
      break;
    case Kind::VideoSeconds:
      videoSeconds_ = std::clamp(setting.number, 0.0, kMaxAdSeconds);
      break;
    case Kind::LoadSeconds:
      loadSeconds_ = std::clamp(setting.number, 0.0, kMaxAdSeconds);
      break;
    case Kind::FillRate:
      fillRate_ = static_cast<float>(std::clamp(setting.number, 0.0, 1.0));
      break;
    case Kind::ShowFailureRate:
      showFailureRate_ = static_cast<float>(std::clamp(setting.number, 0.0, 1.0));
      break;
  }
}

}  // namespace nv
