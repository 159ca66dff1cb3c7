#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/Prefs.h"

// The documented range and direction of every stored progress key, for the bot and monkey runs:
// values stay in range, coins, stars and high scores never go down, progress is never deleted.
// A game's own kind of progress (its level, its number of kinds, its tutorial flag) has its rule in
// that game's row, beside the game's limits; coins, high scores and stars, ruled alike for every
// game, are listed here.
namespace StoredKeyRules {

struct Rule {
  const char* key;
  bool isString = false;  // a flag stored as the string "done"
  int min = 0, max = 0;
  int fallback = 0;  // the value an absent key reads as
  bool onlyUp = false;
};

// Coins, high scores and stars.
const std::vector<Rule>& ProgressRules();

// What is wrong with the game writing `after` over `before` (empty: absent) to `key`; empty when
// the write keeps the rules. Keys without a rule (a newer game's) are let through.
std::string CheckWrite(const std::vector<Rule>& rules, const std::string& key,
                       const std::optional<nv::SettingValue>& before,
                       const std::optional<nv::SettingValue>& after);

// How each progress key joins a value another game on the same data stored meanwhile: coins are
// a total that adds, high scores, stars, levels and the help counter keep the higher value.
void InstallMergeRules(const std::vector<Rule>& rules);

// One log line naming every stored progress value outside its range (edited in from outside),
// which the games play within range; empty when there is none.
std::string OutOfRange(const std::vector<Rule>& rules, const nv::SettingEntries& stored);
}  // namespace StoredKeyRules
