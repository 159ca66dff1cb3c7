#pragma once

// The scene of Feed the Food, a "coming soon" screen until the game is built.
void buildFeedTheFoodScene();
