#pragma once
#include "shell/GameRow.h"

// Matching Cards as the shell sees it: its scene, its tile on the list, its reward, its stored keys, its bot.
namespace MatchingCardsGame {
constexpr const char* kScene = "MatchingCards";
// What it says aloud when it opens.
constexpr voice::Line kPrompt = {"say_find_the_pairs", "Find the pairs!"};
GameRow Row();
}  // namespace MatchingCardsGame
