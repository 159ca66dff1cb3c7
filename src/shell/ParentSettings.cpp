/*
 * Answers what the parents have set: a value in the config comes first, then the stored one, then
 * a default. The setters write only to the stored preferences, so a config value keeps winning
 * over them. ApplyAtLaunch logs values it cannot use and hands language, access and sound to the
 * platform; after that the access and language setters pass their changes on themselves, while the
 * rest are looked up when asked for.
 */
#include "shell/ParentSettings.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"
#include "platform/input/Highlight.h"
#include "platform/math/Parse.h"
#include "platform/render/Motion.h"
#include "platform/storage/Config.h"
#include "platform/storage/Prefs.h"
#include "platform/text/Translation.h"
#include "shell/Languages.h"

namespace ParentSettings {

namespace {

bool storedSwitch(const char* key, bool fallback) {
  if (nv::Config::has(key)) return nv::Config::getSwitch(key, fallback);
  int v = nv::Prefs::getInt(key, fallback ? 1 : 0);
  // A stored 2 counts as the fallback, not as on.
  return v == 0 || v == 1 ? v == 1 : fallback;
}

// "Deutsch (de)", for a message a parent or developer reads.
std::string nameOf(const std::string& code) {
  for (const nv::Translation::Language& l : nv::Translation::languages())
    if (l.code == code) return l.name + " (" + code + ")";
  return code;
}

// A scan step in range, else 0.
double scanStep(double v) {
  // 0 can stand for "no usable step" because the range starts above it. NaN fails both comparisons
  // and gives 0 too.
  return v >= nv::Highlight::kMinScanSeconds && v <= nv::Highlight::kMaxScanSeconds ? v : 0;
}

// 1.5 -> "1.5", 2 -> "2": how the corner's steps are stored.
std::string tenths(float seconds) {
  // Rounded, since a plain cast would turn a product just under 7 into 6.
  const int t = static_cast<int>(std::lround(seconds * 10));
  return std::to_string(t / 10) + (t % 10 ? "." + std::to_string(t % 10) : "");
}

double storedSeconds() {
  double v = 0;
  return nv::parseDecimal(nv::Prefs::getString(kSwitchSeconds, ""), v) ? scanStep(v) : 0;
}

}  // namespace

bool FromConfig(const char* key) { return nv::Config::has(key); }

bool StartSound() { return storedSwitch(kSound, true); }
bool Voice() { return storedSwitch(kVoice, true); }
bool GentlePlay() { return storedSwitch(kGentlePlay, false); }

int DailyMinutes() {
  if (nv::Config::has(kDailyMinutes)) {
    double v = nv::Config::getNumber(kDailyMinutes, 0);
    // The range is checked before the cast, which is undefined for a double that does not fit an
    // int. A bad config value, such as 20.5, means no limit; the stored one is not tried.
    return v >= 0 && v <= kMaxDailyMinutes && v == std::floor(v) ? static_cast<int>(v) : 0;
  }
  int v = nv::Prefs::getInt(kDailyMinutes, 0);
  return v >= 0 && v <= kMaxDailyMinutes ? v : 0;
}

bool SwitchScanning() { return storedSwitch(kSwitchScanning, false); }

float SwitchSeconds() {
  double v =
      nv::Config::has(kSwitchSeconds) ? scanStep(nv::Config::getNumber(kSwitchSeconds, 0)) : storedSeconds();
  return v > 0 ? static_cast<float>(v) : nv::Highlight::kDefaultScanSeconds;
}

bool ReducedMotion() { return storedSwitch(kReducedMotion, nv::Motion::systemPrefersReduced()); }

std::string Language() {
  languages::Install();
  // Unlike the other settings, a config language without texts falls through to the stored one,
  // and then to the system's choice.
  for (const std::string& wanted : {nv::Config::getString(kLanguage), nv::Prefs::getString(kLanguage, "")})
    if (std::string code = nv::Translation::match(wanted); !code.empty()) return code;
  return nv::Translation::systemChoice();
}

void SetStartSound(bool on) { nv::Prefs::setInt(kSound, on ? 1 : 0); }
void SetVoice(bool on) { nv::Prefs::setInt(kVoice, on ? 1 : 0); }
void SetGentlePlay(bool on) { nv::Prefs::setInt(kGentlePlay, on ? 1 : 0); }
void SetDailyMinutes(int minutes) {
  nv::Prefs::setInt(kDailyMinutes, minutes < 0 ? 0 : minutes > kMaxDailyMinutes ? kMaxDailyMinutes : minutes);
}

void SetSwitchScanning(bool on, float seconds) {
  nv::Prefs::setInt(kSwitchScanning, on ? 1 : 0);
  // A step out of range is dropped and the stored one stays, though the switch itself is still
  // saved.
  if (scanStep(seconds) > 0) nv::Prefs::setString(kSwitchSeconds, tenths(seconds));
  ApplyAccess();
}

void SetReducedMotion(bool on) {
  nv::Prefs::setInt(kReducedMotion, on ? 1 : 0);
  ApplyAccess();
}

void ApplyAccess() {
  // Reads back through the getters, so a config value still beats what a setter has just stored.
  nv::Highlight::setScanning(SwitchScanning(), SwitchSeconds());
  nv::Motion::setReduced(ReducedMotion());
}

bool SetLanguage(std::string code) {
  languages::Install();
  std::string found = nv::Translation::match(code);
  if (found.empty()) return false;
  // Stored even when the config fixes the language; then the choice succeeds but the shown
  // language does not change.
  nv::Prefs::setString(kLanguage, found);
  if (!FromConfig(kLanguage) && found != nv::Translation::current()) {
    nv::Translation::choose(found);
    nv::AudioClips::forgetSpoken();  // the prompts are spoken again in the new language
  }
  return true;
}

void ApplyAtLaunch() {
  const std::string shown = Language();  // installs the catalogues
  for (const std::string& wanted : {nv::Config::getString(kLanguage), nv::Prefs::getString(kLanguage, "")})
    if (!wanted.empty() && nv::Translation::match(wanted).empty())
      nv::Log::write("language \"" + wanted + "\" has no texts here; showing " + nameOf(shown));
  for (const char* key : {kSound, kVoice, kGentlePlay}) {
    if (nv::Config::has(key)) continue;  // the config's own check names a bad one
    // Repeats the fallbacks of StartSound, Voice and GentlePlay, so the message names what is
    // really played; change them together.
    const bool on = key != kGentlePlay;
    int v = nv::Prefs::getInt(key, on ? 1 : 0);
    if (v != 0 && v != 1)
      nv::Log::write("stored setting \"" + std::string(key) + "\" is not 0 or 1; it is played as " +
                     (on ? "on" : "off"));
  }
  if (nv::Config::has(kDailyMinutes)) {
    // Falls back to -1 here, not to 0 as DailyMinutes does, so an unreadable value is out of range
    // and gets reported.
    double v = nv::Config::getNumber(kDailyMinutes, -1);
    if (!(v >= 0 && v <= kMaxDailyMinutes) || v != std::floor(v))
      nv::Log::write("setting \"daily_minutes\" must be whole minutes from 0 to " +
                     std::to_string(kMaxDailyMinutes) + "; using no limit");
  } else if (nv::Prefs::hasKey(kDailyMinutes)) {
    // Text reads as the fallback, which is out of range too.
    int v = nv::Prefs::getInt(kDailyMinutes, -1);
    if (v < 0 || v > kMaxDailyMinutes)
      nv::Log::write("stored setting \"daily_minutes\" is not whole minutes from 0 to " +
                     std::to_string(kMaxDailyMinutes) + "; using no limit");
  }
  const double seconds =
      nv::Config::has(kSwitchSeconds) ? nv::Config::getNumber(kSwitchSeconds, -1) : storedSeconds();
  // With nothing set, storedSeconds gives 0 as well, so the first half keeps the log quiet for a
  // plain default.
  if ((nv::Config::has(kSwitchSeconds) || !nv::Prefs::getString(kSwitchSeconds, "").empty()) &&
      !scanStep(seconds))
    nv::Log::write("setting \"switch_seconds\" must be from 0.5 to 5 seconds; using 1.5");
  ApplyAccess();
  nv::Translation::choose(shown);
  // Only ever mutes. Menu::start later reads this volume to choose its sound icon.
  if (!StartSound()) nv::AudioListener::setVolume(0);
}

}  // namespace ParentSettings
