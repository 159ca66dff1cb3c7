#pragma once

// Builds the scene of Food Packer.
void buildFoodPackerScene();
