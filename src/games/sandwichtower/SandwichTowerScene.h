#pragma once

// The scene "SandwitchTower": the sky, the tray on the ground, the piece template and the spawn
// anchor, the coins display, the popup, the tutorial arrow, the result panel, music and effects.
void buildSandwichTowerScene();
