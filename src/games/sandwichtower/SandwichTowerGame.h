#pragma once
#include "shell/GameRow.h"

// Sandwich Tower as the shell sees it: its scene, its tile on the list, its bot (no reward, no keys).
namespace SandwichTowerGame {
constexpr const char* kScene = "SandwitchTower";
// What it says aloud when it opens.
constexpr voice::Line kPrompt = {"say_stack_the_sandwiches", "Stack the sandwiches!"};
GameRow Row();
}  // namespace SandwichTowerGame
