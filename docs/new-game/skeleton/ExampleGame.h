#pragma once
#include "shell/GameRow.h"

// Example as the shell sees it: its scene, its tile on the list, its stored keys, its bot.
namespace ExampleGame {
constexpr const char* kScene = "Example";
// What it says aloud when it opens.
constexpr voice::Line kPrompt = {"say_tap_the_plate", "Tap the plate!"};
GameRow Row();
}  // namespace ExampleGame
