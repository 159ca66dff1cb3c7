#pragma once

// Food Packer's own pictures and music:
//   box box_<c>          open cardboard box, and coloured boxes in the button colours (green
//                        orange blue pink purple red yellow)
//   music_foodpacker     its tune
void registerFoodPackerContent();
