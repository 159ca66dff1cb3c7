#pragma once

// The scene "FeedTheFood": the bear and the basket, the queue on the table, the food buttons, the
// clock, coins, bonus bar and star bar, the tutorial overlay, the time-up and result panels.
void buildFeedTheFoodScene();
