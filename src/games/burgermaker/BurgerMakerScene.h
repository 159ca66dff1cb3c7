#pragma once

// Builds the scene of Burger Maker: the order card, the tray, the ingredient buttons, the clock
// and the two end panels.
void buildBurgerMakerScene();
