#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace nv {

// One setting of the ad network's behaviour, checked. The script's `ads` command and the config
// file's `ads.*` keys are both read by parseAdSetting, so a value one accepts the other does too.
struct AdSetting {
  enum class Kind {
    InterstitialReady,
    VideoAvailable,
    InterstitialLoadFails,
    VideoShowFails,
    VideoOutcome,
    VideoSeconds,
    LoadSeconds,
    FillRate,
    ShowFailureRate
  };
  Kind kind = Kind::InterstitialReady;
  bool on = false;    // ready / available; video-outcome: rewarded
  double number = 0;  // seconds, chance
  AdError error;      // a forced failure
};

constexpr double kMaxAdSeconds = 3600;

// `words` is the setting's name and its value, as the script writes them: interstitial-ready 0|1,
// video-available 0|1, interstitial-load-fails CODE DESC..., video-show-fails CODE DESC...,
// video-outcome rewarded|closed, video-seconds S, load-seconds S, fill-rate P, show-failure-rate P.
// False with `error` saying what the setting takes.
bool parseAdSetting(const std::vector<std::string>& words, AdSetting& out, std::string& error);

// The config file's keys for the settings that can live there, and their script names.
struct AdConfigKey {
  const char* key;
  const char* setting;
  const char* fallback;  // the network's default, for the log line when the value is bad
};
const std::vector<AdConfigKey>& adConfigKeys();  // ads.load_seconds, ads.fill_rate, ads.show_failure_rate

// An ad application key: 8 hexadecimal characters. The game's adapter and the network both ask.
bool isAdApplicationKey(const std::string& key);

}  // namespace nv
