#pragma once

// The scene "Example": one picture to tap and the home button.
void buildExampleScene();
