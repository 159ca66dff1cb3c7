#include "games/foodpacker/FoodPackerScene.h"

#include "shell/ComingSoonScene.h"

void buildFoodPackerScene() { buildComingSoonScene("Food Packer", "package"); }
