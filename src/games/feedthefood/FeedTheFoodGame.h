#pragma once
#include "shell/GameRow.h"

// Feed the Food as the shell sees it: its scene, its tile on the list, its reward, its stored keys, its bot.
namespace FeedTheFoodGame {
constexpr const char* kScene = "FeedTheFood";
// What it says aloud when it opens.
constexpr voice::Line kPrompt = {"say_feed_your_friend", "Feed your hungry friend!"};
GameRow Row();
}  // namespace FeedTheFoodGame
