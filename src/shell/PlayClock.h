#pragma once
#include <string>

#include "platform/core/Component.h"

// The daily play-time limit a grown-up sets in the parents' corner. Time in a game counts; once
// the day's minutes are used up the round in play is finished (its result panel shows) and then
// the calm rest screen takes over, until the next day or until a grown-up lifts the limit. Lives
// on the boot services, so it counts across scenes.
class PlayClock : public nv::ComponentOf<PlayClock> {
 public:
  static constexpr const char* kType = "PlayClock";

  static constexpr const char* kPlayDay = "play_day";           // "YYYY-MM-DD" the seconds are of
  static constexpr const char* kPlaySeconds = "play_seconds";   // played on that day
  static constexpr const char* kLiftedDay = "rest_lifted_day";  // a grown-up let play go on that day
  // Seconds of play between two writes to the store.
  static constexpr float kSaveEvery = 5;
  // A result panel's fanfare and spoken line are heard before the rest screen comes.
  static constexpr float kRestDelay = 3;
  // Past the limit the round in play gets this long: some never end while the child waits (gentle
  // play's still clocks, a beginner's tower piece turning back, cards never turned).
  static constexpr float kOvertime = 60;

  // Seconds played today, the part not yet stored included.
  static int PlayedToday();
  // The limit is set, used up today and not lifted.
  static bool TimeIsUp();
  // A grown-up: no limit for the rest of today.
  static void Lift();
  // A round ended (a result panel showed): the rest screen may come now.
  static void RoundEnded();

  void describe(nv::Inspector& out) const override;

 protected:
  void update() override;

 private:
  static nv::Ref<PlayClock> Instance;
  float unsaved_ = 0;
  bool roundEnded_ = false;
  float overtime_ = 0;    // in a game past the limit, waiting for its round to end
  bool resting_ = false;  // the rest screen is on its way
  void save();
  static int playedOn(const std::string& day);
  // TimeIsUp() for a limit already read.
  static bool usedUp(int minutes);
};
