#pragma once

// A stand-in for a game that is not built yet: a friendly note, the way back to the list and the
// home button.
void buildComingSoonScene(const char* title, const char* picture);
