#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "progress/StoredKeyRules.h"
#include "shell/VoiceLines.h"

namespace nv {
class Bot;
}

// What the mini-game list shows for a game: a big coloured button with a picture and a name. The
// list places it (TileGrid): its place in the table of games is its place on the list.
struct GameTile {
  const char* handler;  // the button's name, after the handler it calls (OnMatchingCardsClick)
  const char* label;
  const char* sprite;  // button_<colour>
  const char* picture;
};

// Everything the shell needs of one mini-game. Each game folder makes its own (`<Game>Game.h`);
// the table of games lists them, and the scene registry, the mini-game list, the play clock, the
// reward dispatch, the stored-key rules, the content registration, the bot and monkey runs read it.
struct GameRow {
  const char* scene;  // the name it is loaded by
  void (*build)();    // builds its scene
  GameTile tile;
  std::uint8_t rewardCode = 0;  // what it leaves in AdsManager::rewardtype; 0 when it has no video reward
  bool (*deliverReward)() = nullptr;  // hands the reward to the live game; false when none is loaded
  // The rules of the game's own stored keys (its level, its tutorial flag), with its limits.
  std::vector<StoredKeyRules::Rule> keys = {};
  void (*registerContent)() = nullptr;  // adds its pictures and sounds
  voice::Line prompt = {};              // what it says aloud when it opens
  // Its bot for --autoplay (skill 0..1, seed); null while the game has none.
  std::unique_ptr<nv::Bot> (*makeBot)(double skill, std::uint32_t seed) = nullptr;
  // Log lines its play writes by design, on a player's action; a bot run takes any other for a fault.
  std::vector<const char*> expectedLog = {};
};

// The reward handler of a row: calls `give`, a member function, on the live game that `live` (its
// controller's static Ref) points at; false when no game is loaded.
template <auto& live, auto give>
bool deliverRewardTo() {
  auto* game = live.get();
  if (!game) return false;
  (game->*give)();
  return true;
}

// The bot factory of a row: `.makeBot = makeBotOf<FeedTheFoodBot>`.
template <class OwnBot>
std::unique_ptr<nv::Bot> makeBotOf(double skill, std::uint32_t seed) {
  return std::make_unique<OwnBot>(skill, seed);
}
