#pragma once
#include "shell/GameRow.h"

// Feed the Food as the shell sees it: its scene, its tile on the list, its reward, its stored keys, its bot.
namespace FeedTheFoodGame {
constexpr const char* kScene = "FeedTheFood";
GameRow Row();
}  // namespace FeedTheFoodGame
