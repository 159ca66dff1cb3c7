#pragma once

// The ingredients of Burger Maker. A recipe layer is named with the decimal value of its
// ingredient, and every ingredient button carries one.
enum class Items {
  Bun = 0,  // the top bun, with seeds
  onion = 1,
  yellowpr = 2,  // cheese
  brownln = 3,   // the patty
  leaf = 4,      // lettuce
  redcr = 5,     // tomato
  ybun = 6,      // the bottom bun
  fries = 7,
  drink = 8,
};

constexpr int kItemKinds = 9;
