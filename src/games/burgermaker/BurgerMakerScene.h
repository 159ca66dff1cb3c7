#pragma once

// The scene of Burger Maker, a "coming soon" screen until the game is built.
void buildBurgerMakerScene();
