#pragma once

// The scene "MatchingCards": eight levels of cards, the moves and coins display, the
// level-complete and out-of-moves panels, music and effects.
void buildMatchingCardsScene();
