#pragma once

// The parents' corner and the rest screen a used-up day of play ends on.
void buildParentsCornerScene();
void buildTimeToRestScene();
