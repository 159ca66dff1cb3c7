#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace nv {
class Bot;
}

// What the mini-game list shows for a game: a big coloured button with a picture and a name.
struct GameTile {
  const char* handler;  // the button's name, after the handler it calls (OnMatchingCardsClick)
  const char* label;
  const char* sprite;  // button_<colour>
  const char* picture;
  nv::Vec2 pos;  // canvas pixels on the list panel
};

// One row per mini-game. Adding a game is one folder under src/games/ and one row here; the scene
// registry, the mini-game list, the reward dispatch and the tests' fresh process all read it.
struct GameRow {
  const char* scene;  // the name it is loaded by (SceneNames)
  void (*build)();    // builds its scene
  GameTile tile;
  std::uint8_t rewardCode = 0;  // what it leaves in AdsManager::rewardtype; 0 when it has no video reward
  bool (*deliverReward)() = nullptr;    // hands the reward to the live game; false when none is loaded
  void (*resetForTests)() = nullptr;    // puts its process-wide fields back to launch values
  void (*registerContent)() = nullptr;  // adds its pictures and sounds
  // Its bot for --autoplay (skill 0..1, seed); null while the game has none.
  std::unique_ptr<nv::Bot> (*makeBot)(double skill, std::uint32_t seed) = nullptr;
};

namespace GameTable {
// Every game, in the list's order.
const std::vector<GameRow>& Games();
const GameRow* Find(const std::string& scene);
// The row whose reward code is `code`; null for 0 and for a code no game uses.
const GameRow* ForReward(std::uint8_t code);
// Adds the pictures and sounds of the menu and of every game (the first call does it).
void RegisterContent();
// Calls every game's statics reset (tests only).
void ResetForTests();
}  // namespace GameTable
