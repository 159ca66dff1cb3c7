#pragma once

// Registers the boot scene, the menu and the five game scenes.
void registerGameScenes();
