#pragma once
#include "shell/GameRow.h"

// Sandwich Tower as the shell sees it: its scene, its tile on the list, its bot (no reward, no keys).
namespace SandwichTowerGame {
constexpr const char* kScene = "SandwitchTower";
GameRow Row();
}  // namespace SandwichTowerGame
