#pragma once
#include <string>
#include <vector>

// The game's on/off settings from the config file, each with its default.
namespace GameSwitches {

struct Switch {
  const char* key;
  bool fallback;
};

constexpr const char* kParentalGate = "parental_gate";
constexpr const char* kChildDirected = "ads.child_directed";
constexpr const char* kNonPersonalised = "ads.non_personalised";
constexpr const char* kAdsDebug = "ads.debug";
constexpr const char* kInterstitials = "ads.interstitials";
constexpr const char* kBanners = "ads.banners";
constexpr const char* kVoice = "voice";
constexpr const char* kSound = "sound";                     // the game starts with its sound on
constexpr const char* kKiosk = "kiosk";  // a classroom's or library's game: no quitting, nothing leaves it
constexpr const char* kGentlePlay = "gentle_play";          // no round is lost
constexpr const char* kSwitchScanning = "switch_scanning";  // the highlight steps by itself
constexpr const char* kReducedMotion = "reduced_motion";    // default: the system's wish

const std::vector<Switch>& All();
// The setting's value, or its default when it is missing or bad.
bool On(const char* key);
// One log line for each bad value, naming the setting and the default used instead.
void Validate();

}  // namespace GameSwitches
