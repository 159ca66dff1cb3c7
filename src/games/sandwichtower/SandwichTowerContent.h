#pragma once

// Sandwich Tower's own pictures and music:
//   sandwich_piece       a stacked sandwich (side view)
//   bread_slice          a toast slice
//   ground               grass strip
//   music_sandwichtower  its tune
void registerSandwichTowerContent();
