#include "games/feedthefood/FeedTheFoodScene.h"

#include "shell/ComingSoonScene.h"

void buildFeedTheFoodScene() { buildComingSoonScene("Feed the Food", "yum"); }
