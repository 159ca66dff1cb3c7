#pragma once

// The Example game's own pictures and music:
//   example_plate    a round plate, seen from above
//   music_example    its tune
void registerExampleContent();
