#include "shell/PlayClock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "shell/GameTable.h"
#include "shell/ParentSettings.h"
#include "shell/SceneNames.h"

nv::Ref<PlayClock> PlayClock::Instance;

namespace {

constexpr long long kSecondsADay = 24 * 60 * 60;

bool isDayName(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The day the play counts towards: today, or the last day played when the clock has been put back
// before it, so turning the clock back starts no fresh day.
std::string playDay() {
  std::string day = nv::Time::dayName(nv::Time::calendarDay());
  std::string last = nv::Prefs::getString(PlayClock::kPlayDay, "");
  return isDayName(last) && last > day ? last : day;
}

// The seconds stored for `day`, held to one day's: an edited store near the largest int neither
// wraps nor lifts the limit.
long long storedOn(const std::string& day) {
  if (nv::Prefs::getString(PlayClock::kPlayDay, "") != day) return 0;
  return std::clamp<long long>(nv::Prefs::getInt(PlayClock::kPlaySeconds, 0), 0, kSecondsADay);
}

bool inGame() { return GameTable::Find(nv::Scenes::activeName()) != nullptr; }

}  // namespace

int PlayClock::PlayedToday() { return playedOn(playDay()); }

int PlayClock::playedOn(const std::string& day) {
  PlayClock* clock = Instance.get();
  long long unsaved = clock ? static_cast<long long>(clock->unsaved_) : 0;
  return static_cast<int>(std::min(kSecondsADay, storedOn(day) + unsaved));
}

bool PlayClock::usedUp(int minutes) {
  if (minutes <= 0) return false;
  // The day is found once: it reads the clock and the store.
  const std::string day = playDay();
  if (nv::Prefs::getString(kLiftedDay, "") == day) return false;
  return playedOn(day) >= minutes * 60;
}

bool PlayClock::TimeIsUp() { return usedUp(ParentSettings::DailyMinutes()); }

void PlayClock::Lift() {
  nv::Prefs::setString(kLiftedDay, playDay());
  if (PlayClock* clock = Instance.get()) clock->resting_ = false;
}

void PlayClock::RoundEnded() {
  if (PlayClock* clock = Instance.get()) clock->roundEnded_ = true;
}

void PlayClock::save() {
  const int whole = static_cast<int>(unsaved_);
  if (whole <= 0) return;
  const std::string day = playDay();
  const long long played = std::min(kSecondsADay, storedOn(day) + whole);
  if (nv::Prefs::getString(kPlayDay, "") != day) nv::Prefs::setString(kPlayDay, day);
  nv::Prefs::setInt(kPlaySeconds, static_cast<int>(played));
  unsaved_ -= static_cast<float>(whole);
}

void PlayClock::update() {
  Instance = this;
  // Without a limit (the usual case) a frame costs one settings read, nothing more.
  const int minutes = ParentSettings::DailyMinutes();
  if (minutes <= 0) {
    unsaved_ = 0;
    return;
  }
  const bool playing = inGame();
  if (playing) {
    unsaved_ += nv::Time::deltaTime();
    if (unsaved_ >= kSaveEvery) save();
  } else {
    save();
    roundEnded_ = false;
    overtime_ = 0;
  }
  if (!usedUp(minutes) || resting_) return;
  const std::string& scene = nv::Scenes::activeName();
  if (scene == SceneNames::TimeToRest || scene == SceneNames::ParentsCorner || scene == SceneNames::Boot)
    return;
  // In a game the round is played to its end; anywhere else the rest screen comes at once.
  if (playing && !roundEnded_) {
    overtime_ += nv::Time::deltaTime();
    if (overtime_ < kOvertime) return;
  }
  overtime_ = 0;
  resting_ = true;
  roundEnded_ = false;
  invoke("Rest", playing ? kRestDelay : 0.0f, [this] {
    save();
    if (TimeIsUp()) nv::Scenes::load(SceneNames::TimeToRest);
    resting_ = false;
  });
}

void PlayClock::describe(nv::Inspector& out) const {
  out.field("playedtoday", PlayedToday());
  out.field("dailyminutes", ParentSettings::DailyMinutes());
  out.field("timeisup", TimeIsUp());
}
