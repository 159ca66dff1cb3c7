#pragma once

// The first scene: the object with the two services that live for the whole process.
void buildBootScene();
// The menu scene: title menu, mini-game list and exit popup.
void buildMenuScene();
