#include "shell/PlayClock.h"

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

std::string today() { return nv::Time::dayName(nv::Time::calendarDay()); }

int storedToday() {
  if (nv::Prefs::getString(PlayClock::kPlayDay, "") != today()) return 0;
  int s = nv::Prefs::getInt(PlayClock::kPlaySeconds, 0);
  return s > 0 ? s : 0;
}

bool inGame() { return GameTable::Find(nv::Scenes::activeName()) != nullptr; }

// TimeIsUp() for a limit already read.
bool usedUp(int minutes) {
  if (minutes <= 0 || nv::Prefs::getString(PlayClock::kLiftedDay, "") == today()) return false;
  return PlayClock::PlayedToday() >= minutes * 60;
}

}  // namespace

int PlayClock::PlayedToday() {
  PlayClock* clock = Instance.get();
  return storedToday() + (clock ? static_cast<int>(clock->unsaved_) : 0);
}

bool PlayClock::TimeIsUp() { return usedUp(ParentSettings::DailyMinutes()); }

void PlayClock::Lift() {
  nv::Prefs::setString(kLiftedDay, today());
  if (PlayClock* clock = Instance.get()) clock->resting_ = false;
}

void PlayClock::RoundEnded() {
  if (PlayClock* clock = Instance.get()) clock->roundEnded_ = true;
}

void PlayClock::save() {
  const int whole = static_cast<int>(unsaved_);
  if (whole <= 0) return;
  const int played = storedToday() + whole;
  if (nv::Prefs::getString(kPlayDay, "") != today()) nv::Prefs::setString(kPlayDay, today());
  nv::Prefs::setInt(kPlaySeconds, played);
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
