#pragma once

// The first scene: the object with the two services that live for the whole process.
void buildBootScene();
// The menu scene: title menu, mini-game list and exit popup.
void buildMenuScene();
// A stand-in for a game that is not built yet: a friendly note and the way back.
void buildComingSoonScene(const char* title, const char* picture);
