#pragma once
#include <string>
#include <vector>

#include "games/burgermaker/Items.h"
#include "platform/math/Math.h"

// The orders of Burger Maker, one per level, top layer first: from a plain bun, patty and bun to
// tall burgers with fries and a drink on top.
const std::vector<std::vector<Items>>& burgerRecipes();

// How an ingredient looks as a layer and on its button: its picture and its world size as a layer.
struct IngredientLook {
  std::string sprite;
  nv::Vec2 size;
};
IngredientLook ingredientLook(Items item);
