#pragma once
#include "shell/GameRow.h"

// Burger Maker as the shell sees it: its scene, its tile on the list, its stored key, its bot (no reward).
namespace BurgerMakerGame {
constexpr const char* kScene = "BurgerMake";
GameRow Row();
}  // namespace BurgerMakerGame
