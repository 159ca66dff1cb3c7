/*
 * Passes the game's ad calls to the network chosen by adNetwork(), leaving a platform event for
 * most of them, and holds the queue through which ad events reach their handlers. A network raises
 * an event on one of the two event sets, AdEventList::queue turns it into a closure in the queue
 * here, and adsFrameStep runs the closures after stepping the network. While a full-screen ad
 * shows, fullScreenAdStep advances only the ad and the toasts, so closures wait for the next
 * adsFrameStep.
 */
#include "platform/ads/AdSdk.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/Events.h"
#include "platform/core/TestReset.h"
#include "platform/core/Time.h"
#include "platform/system/System.h"

namespace nv {

namespace {

std::vector<std::function<void()>>& deliveries() {
  static std::vector<std::function<void()>> queued;
  return queued;
}

AdNetwork& network() { return adNetwork(); }

// The arguments are merged over the two base fields, so one named "type" or "call" would replace
// them; they must form a JSON object or update throws.
void recordCall(const char* call, nlohmann::json arguments = nlohmann::json::object()) {
  nlohmann::json event = {{"type", "ad"}, {"call", call}};
  event.update(arguments);
  PlatformEvents::record(std::move(event));
}

// Events and logs show only the last two characters of the key.
std::string masked(const std::string& key) {
  // Up to four characters are starred whole, since two visible ones would give away at least half.
  // A key of 8 becomes six stars and two characters.
  if (key.size() <= 4) return std::string(key.size(), '*');
  return std::string(key.size() - 2, '*') + key.substr(key.size() - 2);
}

// The stand-ins draw over the game; registered on first use so a build without frames pays nothing.
void installOverlays() {
  static bool installed = false;
  if (installed) return;
  // Set before hooking in, so a nested call cannot register the overlays twice.
  installed = true;
  network().installOverlay();
  detail::installToastOverlay();
}

}  // namespace

std::string AdError::text() const { return std::to_string(code) + " : " + description; }

namespace detail {

// Counts up before returning, so the first id is 1 and 0 stays free. All event lists share the
// counter.
AdSubscription nextAdSubscription() {
  static AdSubscription last = 0;
  return ++last;
}

// A closure from AdEventList::queue holds a plain pointer to its list, so the list must still
// exist when the closure runs.
void queueAdDelivery(std::function<void()> deliver) { deliveries().push_back(std::move(deliver)); }

void adsFrameStep() {
  installOverlays();
  float step = Time::deltaTime();
  // Stepped before the queue is taken, so events raised in this step go out in this same call.
  network().frameStep(step);
  systemFrameStep(step);
  // Events queued while delivering (a handler that loads again) wait for the next frame.
  std::vector<std::function<void()>> now;
  // Swapping also protects the loop: a handler that queues more would otherwise grow the vector
  // being walked.
  now.swap(deliveries());
  for (auto& deliver : now) deliver();
}

bool fullScreenAdStep(float seconds) {
  if (!AdSdk::fullScreenShowing()) return false;
  AdSdk::stepFullScreen(seconds);
  return true;
}

}  // namespace detail

// This call and the next two are only recorded; the network is not told.
void AdSdk::setClientSideCallbacks(bool on) { recordCall("setClientSideCallbacks", {{"enabled", on}}); }

void AdSdk::validateIntegration() { recordCall("validateIntegration"); }

void AdSdk::setMetaData(const std::string& key, const std::string& value) {
  recordCall("setMetaData", {{"key", key}, {"value", value}});
}

void AdSdk::init(const std::string& appKey) {
  // Only the record gets the masked key; the network receives it whole.
  recordCall("init", {{"appKey", masked(appKey)}});
  network().init(appKey);
}

void AdSdk::setAdaptersDebug(bool on) {
  recordCall("setAdaptersDebug", {{"enabled", on}});
  network().setDebug(on);
}

void AdSdk::loadInterstitial() {
  recordCall("loadInterstitial");
  network().loadInterstitial();
}

bool AdSdk::isInterstitialReady() {
  // Asked before recording because the answer is part of the event. Each query adds an event;
  // state() reads the same flag without one.
  bool ready = network().interstitialReady();
  recordCall("isInterstitialReady", {{"result", ready}});
  return ready;
}

void AdSdk::showInterstitial() {
  recordCall("showInterstitial");
  network().showInterstitial();
}

// The instance id goes into the record only; the network's load takes none.
void AdSdk::loadDemandOnlyRewardedVideo(const std::string& instanceId) {
  recordCall("loadDemandOnlyRewardedVideo", {{"instanceId", instanceId}});
  network().loadRewardedVideo();
}

bool AdSdk::isRewardedVideoAvailable() {
  bool available = network().videoAvailable();
  recordCall("isRewardedVideoAvailable", {{"result", available}});
  return available;
}

void AdSdk::showRewardedVideo() {
  recordCall("showRewardedVideo");
  network().showRewardedVideo();
}

InterstitialEvents& AdSdk::interstitialEvents() {
  static InterstitialEvents events;
  return events;
}

RewardedVideoEvents& AdSdk::rewardedVideoEvents() {
  static RewardedVideoEvents events;
  return events;
}

void AdSdk::loadBanner(BannerSize, BannerPosition position) {
  recordCall("loadBanner",
             {{"size", "standard"}, {"position", position == BannerPosition::Bottom ? "bottom" : "top"}});
  network().loadBanner(position == BannerPosition::Top);
}

void AdSdk::destroyBanner() {
  recordCall("destroyBanner");
  network().destroyBanner();
}

void AdSdk::onApplicationPause(bool paused) { recordCall("onApplicationPause", {{"paused", paused}}); }

AdSdk::State AdSdk::state() {
  State s;
  s.initialised = network().initialised();
  s.interstitialReady = network().interstitialReady();
  s.videoAvailable = network().videoAvailable();
  s.bannerShowing = network().bannerShowing();
  return s;
}

bool AdSdk::fullScreenShowing() { return network().fullScreenShowing(); }

void AdSdk::stepFullScreen(float seconds) {
  // An ad can be stepped before adsFrameStep has ever run, so the overlays are hooked in from here
  // too.
  installOverlays();
  network().stepFullScreen(seconds);
  // Toasts belong to the system, not the game: they keep their time over an ad.
  detail::systemFrameStep(seconds);
}

bool AdSdk::applySetting(const std::vector<std::string>& words, std::string& error) {
  AdSetting setting;
  if (!parseAdSetting(words, setting, error)) return false;
  network().apply(setting);
  return true;
}

void AdSdk::applySetting(const AdSetting& setting) { network().apply(setting); }

void AdSdk::setInteractive(bool on) { network().setInteractive(on); }

namespace {
void applyNumber(AdSetting::Kind kind, float value) {
  // NaN or an infinity is dropped without an error, and the network keeps the setting it had.
  if (!std::isfinite(value)) return;
  AdSetting setting;
  setting.kind = kind;
  setting.number = value;
  network().apply(setting);
}
}  // namespace

void AdSdk::setLoadSeconds(float seconds) { applyNumber(AdSetting::Kind::LoadSeconds, seconds); }
void AdSdk::setFillRate(float chance) { applyNumber(AdSetting::Kind::FillRate, chance); }
void AdSdk::setShowFailureRate(float chance) { applyNumber(AdSetting::Kind::ShowFailureRate, chance); }

// The event sets are overwritten in place, so references to them stay valid. The id counter and
// the overlay flag carry on, so old ids are not handed out again and overlays are not hooked in
// twice.
void AdSdk::reset() {
  deliveries().clear();
  interstitialEvents() = InterstitialEvents();
  rewardedVideoEvents() = RewardedVideoEvents();
  network().reset();
}

const TestReset resetAdSdk(AdSdk::reset);

}  // namespace nv
