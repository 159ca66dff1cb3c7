#pragma once
#include "shell/GameRow.h"

// Food Packer as the shell sees it: its scene, its tile on the list, its reward, its stored keys, its bot.
namespace FoodPackerGame {
constexpr const char* kScene = "FoodPacker";
// What it says aloud when it opens.
constexpr voice::Line kPrompt = {"say_pack_the_food", "Pack the food!"};
GameRow Row();
}  // namespace FoodPackerGame
