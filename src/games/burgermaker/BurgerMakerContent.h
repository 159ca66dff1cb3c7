#pragma once

// Burger Maker's own pictures and music:
//   bun_bottom bun_top patty cheese_slice lettuce tomato_slice onion_slice bacon pickles
//                        flat burger layers, 256 pixels wide each (heights differ: see the painters)
//   fries_box drink_cup  the fries carton (200×160) and the drink (150×220) that top the tall burgers
//   music_burgermaker    its tune
void registerBurgerMakerContent();
