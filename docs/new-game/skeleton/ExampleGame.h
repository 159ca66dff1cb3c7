#pragma once
#include "shell/GameRow.h"

// Example as the shell sees it: its scene, its tile on the list, its stored keys, its bot.
namespace ExampleGame {
constexpr const char* kScene = "Example";
GameRow Row();
}  // namespace ExampleGame
