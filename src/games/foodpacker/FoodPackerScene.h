#pragma once

// The scene of Food Packer, a "coming soon" screen until the game is built.
void buildFoodPackerScene();
