#pragma once

// Registers the boot scene, the menu and every game of the table of games.
void registerGameScenes();
