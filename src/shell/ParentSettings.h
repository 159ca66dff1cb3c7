#pragma once
#include <string>

#include "progress/GameSwitches.h"

// What a grown-up sets in the parents' corner, kept in the settings store. A value in the config
// file (`--config`) wins over the stored one for as long as it is there; the corner then shows it
// and cannot change it.
namespace ParentSettings {

// The config file's switches of the same name, stored here as 1 or 0.
constexpr const char* kSound = GameSwitches::kSound;  // the game starts with sound on (1) or off (0)
constexpr const char* kVoice = GameSwitches::kVoice;  // spoken prompts on (1) or off (0)
constexpr const char* kGentlePlay = GameSwitches::kGentlePlay;  // no round is lost (1) or as usual (0)
constexpr const char* kLanguage = "language";                   // "de", "pt_BR", ...; absent: the system's
constexpr const char* kDailyMinutes = "daily_minutes";          // play a day, 0: no limit
constexpr int kMaxDailyMinutes = 24 * 60;
constexpr const char* kSwitchScanning = GameSwitches::kSwitchScanning;  // 1 or 0
constexpr const char* kSwitchSeconds = "switch_seconds";                // a scan step: stored as text, "1.5"
constexpr const char* kReducedMotion = GameSwitches::kReducedMotion;    // 1 or 0

bool StartSound();
bool Voice();
// Rounds end after a set amount of play, never by a clock or a mistake.
bool GentlePlay();
int DailyMinutes();
bool SwitchScanning();
float SwitchSeconds();
// Chosen in the corner or the config file, else what the system asks for.
bool ReducedMotion();
// The language chosen in the corner or the config file, else the system's.
std::string Language();

// True when the config file fixes the setting.
bool FromConfig(const char* key);

void SetStartSound(bool on);
void SetVoice(bool on);
void SetGentlePlay(bool on);
void SetDailyMinutes(int minutes);
void SetSwitchScanning(bool on, float seconds);
void SetReducedMotion(bool on);
// Hands the switch scanning and reduced motion to the engine.
void ApplyAccess();
// Stores and shows `code`; false when there is no such catalogue. Taken by value: it may be a name
// from Translation::languages(), which installing the catalogues rebuilds.
bool SetLanguage(std::string code);

// At launch, once the store is open: the language, and the sound as the corner set it. Bad
// values are named in one log line each and played as the default; the stored value is kept.
void ApplyAtLaunch();

}  // namespace ParentSettings
