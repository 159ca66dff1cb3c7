/*
 * Holds the list of games and answers the shell's questions from it: lookup by scene or reward
 * code, the stored-key rules, and content registration. The rows and the merged rules are built on
 * first use and then kept for the process, so pointers and references to them stay valid.
 */
#include "shell/GameTable.h"

#include "content/SharedPictures.h"
#include "games/burgermaker/BurgerMakerGame.h"
#include "games/feedthefood/FeedTheFoodGame.h"
#include "games/foodpacker/FoodPackerGame.h"
#include "games/matchingcards/MatchingCardsGame.h"
#include "games/sandwichtower/SandwichTowerGame.h"
#include "shell/MenuMusic.h"
#include "shell/VoiceLines.h"

namespace GameTable {

const std::vector<GameRow>& Games() {
  // A new game is one more line here, where the list should show it.
  static const std::vector<GameRow> rows = {
      FeedTheFoodGame::Row(),   FoodPackerGame::Row(),  SandwichTowerGame::Row(),
      MatchingCardsGame::Row(), BurgerMakerGame::Row(),
  };
  return rows;
}

const GameRow* Find(const std::string& scene) {
  for (const GameRow& row : Games())
    if (scene == row.scene) return &row;
  return nullptr;
}

const GameRow* ForReward(std::uint8_t code) {
  // Rows without a video reward also carry code 0, so without this test the first of them would be
  // returned.
  if (code == 0) return nullptr;
  for (const GameRow& row : Games())
    if (row.rewardCode == code) return &row;
  return nullptr;
}

const std::vector<StoredKeyRules::Rule>& KeyRules() {
  // Built once by a lambda called on the spot: progress's own rules come first, then each game's
  // in list order.
  static const std::vector<StoredKeyRules::Rule> rules = [] {
    std::vector<StoredKeyRules::Rule> all = StoredKeyRules::ProgressRules();
    for (const GameRow& row : Games()) all.insert(all.end(), row.keys.begin(), row.keys.end());
    return all;
  }();
  return rules;
}

std::string CheckWrite(const std::string& key, const std::optional<nv::SettingValue>& before,
                       const std::optional<nv::SettingValue>& after) {
  return StoredKeyRules::CheckWrite(KeyRules(), key, before, after);
}

void RegisterContent() {
  // Painters and recipes never change while the game runs; a second call would only make every
  // picture be painted again.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so the content is registered at most once.
  done = true;
  registerMenuMusic();
  voice::registerLines();
  registerSharedPictures();
  for (const GameRow& row : Games()) RegisterContentOf(row);
}

void RegisterContentOf(const GameRow& row) {
  // Both parts are optional: a row without a prompt has a null clip, and one without its own
  // content has a null function.
  if (row.prompt.clip) voice::registerLine(row.prompt);
  if (row.registerContent) row.registerContent();
}

}  // namespace GameTable
