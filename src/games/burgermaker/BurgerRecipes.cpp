/*
 * Holds the fixed list of orders and gives each ingredient its picture and world size. Every
 * recipe ends with a patty on the bottom bun, and fries or a drink, where present, come before the
 * top bun. The scene stacks layers by these sizes and scales the same pictures down or up for the
 * buttons.
 */
#include "games/burgermaker/BurgerRecipes.h"

namespace {

constexpr Items B = Items::Bun;
constexpr Items O = Items::onion;
constexpr Items C = Items::yellowpr;
constexpr Items P = Items::brownln;
constexpr Items L = Items::leaf;
constexpr Items T = Items::redcr;
constexpr Items Y = Items::ybun;
constexpr Items F = Items::fries;
constexpr Items D = Items::drink;

// Burger layers are drawn 256 pixels wide; this is that width in world units.
constexpr float kLayerWidth = 2.4f;
// Keeps a picture's proportions at the common width: 128 pixels become 1.2 units and 36 become
// 0.3375. The argument has to be the canvas height used by the painter.
constexpr float layerHeight(float pixels) { return kLayerWidth * pixels / 256.0f; }

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. A
// recipe is known by its position, so inserting one shifts all that follow.
const std::vector<std::vector<Items>>& burgerRecipes() {
  static const std::vector<std::vector<Items>> recipes = {
      {B, P, Y},
      {B, C, P, Y},
      {B, L, P, Y},
      {B, T, P, Y},
      {B, O, P, Y},
      {B, C, L, P, Y},
      {B, T, C, P, Y},
      {B, L, T, P, Y},
      {B, O, C, P, Y},
      {B, P, C, P, Y},
      {B, L, C, T, P, Y},
      {B, C, O, L, P, Y},
      {F, B, P, Y},
      {F, B, C, P, Y},
      {B, T, L, C, P, Y},
      {B, O, T, C, P, Y},
      {F, B, L, C, P, Y},
      {B, C, P, C, P, Y},
      {F, B, T, L, P, Y},
      {D, B, C, P, Y},
      {F, B, O, T, C, P, Y},
      {D, B, L, T, C, P, Y},
      {B, L, C, P, T, C, P, Y},
      {D, F, B, C, P, Y},
      {F, B, O, L, T, C, P, Y},
      {D, F, B, L, C, P, Y},
      {D, B, T, O, L, C, P, Y},
      {D, F, B, O, C, L, P, Y},
      {B, L, T, O, C, P, C, P, Y},
      {D, F, B, L, T, C, P, Y},
      {D, F, B, T, O, L, C, P, Y},
      {D, F, B, C, L, T, O, P, Y},
      {D, F, B, L, T, O, C, P, Y},
  };
  return recipes;
}

IngredientLook ingredientLook(Items item) {
  switch (item) {
    case Items::Bun:
      return {"bun_top", {kLayerWidth, layerHeight(128)}};
    case Items::onion:
      return {"onion_slice", {kLayerWidth, layerHeight(36)}};
    case Items::yellowpr:
      return {"cheese_slice", {kLayerWidth, layerHeight(48)}};
    case Items::brownln:
      return {"patty", {kLayerWidth, layerHeight(56)}};
    case Items::leaf:
      return {"lettuce", {kLayerWidth, layerHeight(44)}};
    case Items::redcr:
      return {"tomato_slice", {kLayerWidth, layerHeight(40)}};
    case Items::ybun:
      return {"bun_bottom", {kLayerWidth, layerHeight(72)}};
    case Items::fries:
      // Fries and the drink are narrower than a burger, so they set their own width instead of
      // using kLayerWidth.
      return {"fries_box", {1.5f, 1.2f}};
    case Items::drink:
      return {"drink_cup", {1.0f, 1.0f * 220 / 150}};
  }
  // Reached for a number outside the enum. The size is not zero, so dividing by it to fit a button
  // still works.
  return {"", {1, 1}};
}
