/*
 * Keeps the on/off settings in one table and reads them through nv::Config. On() and Validate()
 * walk the same rows, so a switch gets its default and its check from a single entry in All().
 */
#include "progress/GameSwitches.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/storage/Config.h"

namespace GameSwitches {

const std::vector<Switch>& All() {
  static const std::vector<Switch> all = {
      {kParentalGate, true},    {kChildDirected, true},  {kNonPersonalised, true}, {kAdsDebug, false},
      {kInterstitials, true},   {kBanners, true},        {kVoice, true},           {kSound, true},
      {kKiosk, false},  // a classroom's or library's game: no quitting, nothing leaves it
      {kGentlePlay, false},     {kSwitchScanning, false}, {kReducedMotion, false},
  };
  return all;
}

bool On(const char* key) {
  for (const Switch& s : All())
    if (std::strcmp(s.key, key) == 0) return nv::Config::getSwitch(key, s.fallback);
  // A key with no row is off, and the config is not asked about it.
  return false;
}

void Validate() {
  for (const Switch& s : All()) {
    std::string error;
    // Called for its error text alone; the value is dropped.
    nv::Config::getSwitch(s.key, s.fallback, &error);
    if (!error.empty())
      nv::Log::write("setting \"" + std::string(s.key) + "\": " + error + "; using the default, " +
                     (s.fallback ? "true" : "false"));
  }
}

}  // namespace GameSwitches
