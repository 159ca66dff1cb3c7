#pragma once

// The scene "Example": one picture to tap, the home button and its tune.
void buildExampleScene();
