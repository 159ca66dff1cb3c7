#pragma once

// Matching Cards' own pictures and music:
//   card_back            patterned card back
//   card_front           plain white card (sliced)
//   music_matchingcards  its tune
void registerMatchingCardsContent();
