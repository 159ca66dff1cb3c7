#pragma once

// Feed the Food's own pictures and music:
//   table                wooden table top
//   music_feedthefood    its tune
void registerFeedTheFoodContent();
