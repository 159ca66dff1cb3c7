#include "games/burgermaker/BurgerMakerScene.h"

#include "shell/ComingSoonScene.h"

void buildBurgerMakerScene() { buildComingSoonScene("Burger Maker", "burger"); }
