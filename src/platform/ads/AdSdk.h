#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace nv {

struct AdSetting;

// A failure handed to the ad event handlers.
struct AdError {
  int code = 0;
  std::string description;
  std::string text() const;  // "CODE : DESCRIPTION"
};

// Where a rewarded video was shown and what it grants.
struct AdPlacement {
  std::string name = "DefaultRewardedVideo";
  std::string rewardName = "Reward";
  int rewardAmount = 1;
};

using AdSubscription = unsigned long long;  // 0 is never a subscription

namespace detail {
AdSubscription nextAdSubscription();
void queueAdDelivery(std::function<void()> deliver);
void adsFrameStep();  // advances the ad network and toasts, delivers ad events
// Advances a full-screen ad; false when none shows.
bool fullScreenAdStep(float seconds);
}  // namespace detail

// One SDK event and the handlers subscribed to it. Handlers run on the main loop, in the ad step
// of a later frame, never inside the SDK call that caused the event.
template <class... Args>
class AdEventList {
 public:
  using Handler = std::function<void(Args...)>;

  // With an owner, the handler is dropped once that component is torn down, so a scene that forgot
  // to unsubscribe is never called after it is gone.
  AdSubscription add(Handler handler, const Component* owner = nullptr) {
    Entry entry{detail::nextAdSubscription(), std::move(handler), {}, owner != nullptr};
    if (owner) entry.owner = owner->weak_from_this();
    entries_.push_back(std::move(entry));
    return entries_.back().id;
  }
  void remove(AdSubscription id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == id) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

  // For SDK backends: the event happened now; its handlers hear of it on the main loop.
  void queue(Args... args) {
    detail::queueAdDelivery([this, values = std::make_tuple(std::decay_t<Args>(args)...)]() {
      std::apply([&](const auto&... a) { this->deliver(a...); }, values);
    });
  }

 private:
  struct Entry {
    AdSubscription id;
    Handler handler;
    std::weak_ptr<const Component> owner;
    bool owned;
  };
  std::vector<Entry> entries_;

  template <class... Values>
  void deliver(const Values&... values) {
    // Handlers may subscribe or unsubscribe while we deliver: walk a snapshot of ids.
    std::vector<AdSubscription> ids;
    for (auto& e : entries_) ids.push_back(e.id);
    for (AdSubscription id : ids) {
      Handler handler;
      for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id != id) continue;
        if (entries_[i].owned) {
          auto owner = entries_[i].owner.lock();
          if (!owner || owner->isDestroyed()) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        }
        handler = entries_[i].handler;
        break;
      }
      if (handler) handler(values...);
    }
  }
};

struct InterstitialEvents {
  AdEventList<> ready;
  AdEventList<const AdError&> loadFailed;
  AdEventList<> opened;
  AdEventList<> shown;  // the ad is on screen
  AdEventList<const AdError&> showFailed;
  AdEventList<> closed;
};

struct RewardedVideoEvents {
  AdEventList<> opened;
  AdEventList<> closed;
  AdEventList<bool> availabilityChanged;
  AdEventList<> started;
  AdEventList<> ended;
  AdEventList<const AdPlacement&> rewarded;  // always before closed
  AdEventList<const AdError&> showFailed;
  AdEventList<const AdPlacement&> clicked;
};

// The ad-mediation SDK. Every call is recorded as an `ad` platform event; every event is queued and
// delivered on the main loop in the order it happened.
//
// The network behind it is an AdNetwork (AdNetwork.h). This build runs a local stand-in
// (simulated/): no traffic, house-ad cards drawn over the game. Headless
// defaults: loads fill at once, a video is available, a shown video plays 1 s and rewards, an
// interstitial closes itself after 1 s. In a window (interactive) an interstitial waits for its
// close button or the back key and a video counts down 5 s.
class AdSdk {
 public:
  // Start-up, in the order the game calls them.
  static void setClientSideCallbacks(bool on);
  static void validateIntegration();
  static void setMetaData(const std::string& key, const std::string& value);
  static void init(const std::string& appKey);  // 8 hexadecimal characters
  static void setAdaptersDebug(bool on);

  static void loadInterstitial();
  static bool isInterstitialReady();
  static void showInterstitial();

  static void loadDemandOnlyRewardedVideo(const std::string& instanceId);
  static bool isRewardedVideoAvailable();
  static void showRewardedVideo();

  static InterstitialEvents& interstitialEvents();
  static RewardedVideoEvents& rewardedVideoEvents();

  enum class BannerSize { Standard };
  enum class BannerPosition { Bottom, Top };
  static void loadBanner(BannerSize size, BannerPosition position);
  static void destroyBanner();

  static void onApplicationPause(bool paused);

  // What the network holds now, for dumps and tests. Unlike the calls above it records nothing.
  struct State {
    bool initialised = false;
    bool interstitialReady = false;
    bool videoAvailable = false;
    bool bannerShowing = false;
  };
  static State state();

  // A full-screen ad pauses the game as on a phone: while this is true stepFrame (platform/app/Subsystems.h)
  // calls stepFullScreen instead of running the scenes.
  static bool fullScreenShowing();
  static void stepFullScreen(float seconds);

  // Stand-in behaviour. `words` is one setting and its value, as the script's `ads` command gives
  // them: interstitial-ready 0|1, video-available 0|1, interstitial-load-fails CODE DESC...,
  // video-show-fails CODE DESC..., video-outcome rewarded|closed, video-seconds S; also
  // load-seconds S, fill-rate P, show-failure-rate P. A 0 for ready or available holds every load
  // until it is set to 1 again. False with `error` set for a bad one.
  static bool applySetting(const std::vector<std::string>& words, std::string& error);
  static void applySetting(const AdSetting& setting);  // one already checked (AdSettings.h)
  static void setInteractive(bool on);  // a person closes the ads; videos count down 5 s, not 1
  static void setLoadSeconds(float seconds);
  static void setFillRate(float chance);         // 0..1: chance a load gets an ad
  static void setShowFailureRate(float chance);  // 0..1: chance a show fails

  // Back to a fresh process with headless defaults (tests only): no subscribers, nothing queued.
  static void reset();
};

}  // namespace nv
