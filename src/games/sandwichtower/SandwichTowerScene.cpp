#include "games/sandwichtower/SandwichTowerScene.h"

#include "shell/ComingSoonScene.h"

void buildSandwichTowerScene() { buildComingSoonScene("Sandwich Tower", "sandwich"); }
