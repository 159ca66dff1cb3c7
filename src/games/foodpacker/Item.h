#pragma once

// The food kinds of Food Packer, stored as int: a pack takes one kind, an item is one kind, and
// the plate display has one child per kind in this order.
enum class item {
  burger = 0,
  sandwitch = 1,
  donut = 2,
  puff = 3,
  Corn = 4,
  chicken = 5,
};

constexpr int kItemKinds = 6;

// The kind's name as the game spells it, for the dump; "" for a value outside the kinds.
const char* itemName(item kind);
