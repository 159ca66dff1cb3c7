#pragma once
#include "shell/GameRow.h"

// Food Packer as the shell sees it: its scene, its tile on the list, its reward, its stored keys, its bot.
namespace FoodPackerGame {
constexpr const char* kScene = "FoodPacker";
GameRow Row();
}  // namespace FoodPackerGame
