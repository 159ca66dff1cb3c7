#pragma once

// The two ways every game's result and failure panels leave a finished game.
namespace Navigation {
// Loads the active scene again, which starts the game afresh.
void Replay();
// Sets the list flag and loads the menu, which then opens on the mini-game list.
void BackToList();
}  // namespace Navigation
