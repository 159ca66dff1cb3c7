#pragma once

// The scene of Sandwich Tower, a "coming soon" screen until the game is built.
void buildSandwichTowerScene();
