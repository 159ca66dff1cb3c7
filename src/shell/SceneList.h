#pragma once
#include <string>

// Every scene the game can load, registered by name with the code that builds it, and the
// pictures and sounds they draw on.
void registerScenes();
// The scene the program starts in.
std::string firstScene();
