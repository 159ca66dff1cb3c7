#pragma once
#include <string>
#include <utility>

#include "platform/automation/Bot.h"

namespace nv {

// A panel offering a rewarded video for more time or moves (time up, out of moves). The bot taps
// the video button while it has tries left, for a video may not show, and the other button after;
// the video counts once the panel has closed with the game going on.
class VideoOffer {
 public:
  struct Rules {
    std::string kind;            // counted in the results at each showing; empty: not a result
    std::string video, decline;  // the buttons' paths
    int tries = 1;               // taps on the video button a showing gets
    bool oncePerRound = false;   // after a video that paid out, only the other button
  };
  explicit VideoOffer(Rules rules) : rules_(std::move(rules)) {}

  void newRound();
  bool showing() const { return showing_; }
  // The panel shows: taps one of its buttons once it has settled. True when it tapped.
  bool answer(BotHands& hands, BotStats& stats);
  // The panel has gone; `paid` says the game went on, so a video asked for was watched.
  void closed(bool paid, BotStats& stats);

 private:
  Rules rules_;
  bool showing_ = false;
  bool asked_ = false;  // the video button was tapped at this showing
  bool taken_ = false;  // this round has had its video
  int tries_ = 0;
};

}  // namespace nv
