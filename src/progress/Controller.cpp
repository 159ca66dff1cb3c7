#include "progress/Controller.h"

#include <algorithm>

#include "platform/core/TestReset.h"
#include "platform/storage/Prefs.h"

using nv::Prefs;

int Controller::staritemcount = 0;
const nv::TestReset resetStarItems([] { Controller::staritemcount = 0; });
const int Controller::starcount[Controller::kMaxStars] = {15, 25, 30, 50, 80};

// A total edited below nothing is played as nothing, so the next gain stores just that gain.
int Controller::Coins() { return std::max(0, Prefs::getInt(kCoins, 0)); }
void Controller::Coins(int v) { Prefs::setInt(kCoins, v); }
int Controller::HighScore() { return Prefs::getInt(kHighScore, 0); }
void Controller::HighScore(int v) { Prefs::setInt(kHighScore, v); }
int Controller::G2HighScore() { return Prefs::getInt(kG2HighScore, 0); }
void Controller::G2HighScore(int v) { Prefs::setInt(kG2HighScore, v); }
int Controller::G3HighScore() { return Prefs::getInt(kG3HighScore, 0); }
void Controller::G3HighScore(int v) { Prefs::setInt(kG3HighScore, v); }
int Controller::G4HighScore() { return Prefs::getInt(kG4HighScore, 0); }
void Controller::G4HighScore(int v) { Prefs::setInt(kG4HighScore, v); }
int Controller::G1Stars() { return Prefs::getInt(kG1Stars, 0); }
void Controller::G1Stars(int v) { Prefs::setInt(kG1Stars, v); }
int Controller::G2Stars() { return Prefs::getInt(kG2Stars, 0); }
void Controller::G2Stars(int v) { Prefs::setInt(kG2Stars, v); }
int Controller::ItemHelpCount() { return Prefs::getInt(kItemHelpCount, kDefaultItemHelpCount); }
void Controller::ItemHelpCount(int v) { Prefs::setInt(kItemHelpCount, v); }

int Controller::StarThreshold(int storedStars) {
  // The table has thresholds for 0..4 stored stars. With five stored (or a store edited to hold
  // more, or less than none) we never read past either end: five or more needs the last threshold,
  // 80 items. That only matters to a round that has not yet gained five stars itself: the star bar
  // of a round holding five shows full and awards no more, whatever the progress says.
  int index = std::clamp(storedStars, 0, kMaxStars - 1);
  return starcount[index];
}

float Controller::GetG1StarProgress() {
  return static_cast<float>(staritemcount) / static_cast<float>(StarThreshold(G1Stars()));
}

float Controller::GetG2StarProgress() {
  return static_cast<float>(staritemcount) / static_cast<float>(StarThreshold(G2Stars()));
}
