#pragma once

// Burger Maker's own pictures and music:
//   bun_bottom bun_top patty cheese_slice lettuce tomato_slice onion_slice bacon pickles
//                        flat burger layers, 256 pixels wide each (heights differ: see the painters)
//   music_burgermaker    its tune
void registerBurgerMakerContent();
