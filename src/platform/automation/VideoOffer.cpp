/*
 * Answers a panel that offers a video: answer() runs while it shows, closed() once it has gone,
 * and newRound() clears everything.
 */
#include "platform/automation/VideoOffer.h"

namespace nv {

void VideoOffer::newRound() {
  showing_ = asked_ = taken_ = false;
  tries_ = 0;
}

bool VideoOffer::answer(BotHands& hands, BotStats& stats) {
  if (!showing_ && !rules_.kind.empty()) ++stats.results[rules_.kind];
  showing_ = true;
  bool wantVideo = !taken_ && tries_ < rules_.tries;
  bool tapped = hands.tapWhenSettled(botview::find(wantVideo ? rules_.video : rules_.decline));
  if (tapped && wantVideo) {
    ++tries_;
    asked_ = true;
  }
  return tapped;
}

void VideoOffer::closed(bool paid, BotStats& stats) {
  if (asked_ && paid) {
    ++stats.videos;
    taken_ = rules_.oncePerRound;
  }
  showing_ = asked_ = false;
  // The next showing starts with a full count of tries; taken_ alone outlasts the panel.
  tries_ = 0;
}

}  // namespace nv
