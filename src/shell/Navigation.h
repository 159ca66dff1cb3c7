#pragma once

// The ways out of a game: the two of its result and failure panels, and the back key's.
namespace Navigation {
// What the back key does in a game scene, and the in-game home button too: loads the menu.
void LeaveGame();
// Loads the active scene again, which starts the game afresh.
void Replay();
// Sets the list flag and loads the menu, which then opens on the mini-game list.
void BackToList();
}  // namespace Navigation
