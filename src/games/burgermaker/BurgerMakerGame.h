#pragma once
#include "shell/GameRow.h"

// Burger Maker as the shell sees it: its scene, its tile on the list, its stored key, its bot (no reward).
namespace BurgerMakerGame {
constexpr const char* kScene = "BurgerMake";
// What it says aloud when it opens.
constexpr voice::Line kPrompt = {"say_make_the_burger", "Make the burger!"};
GameRow Row();
}  // namespace BurgerMakerGame
