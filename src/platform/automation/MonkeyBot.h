#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/Bot.h"
#include "platform/automation/BotDice.h"

namespace nv {

// A child hammering the screen: seeded random taps anywhere and on the visible buttons, drags,
// back keys and pause/resume pairs, in whatever scene is showing. No input ever lands on an
// object named in `forbidden` (the exit popup's yes button), so the game is never quit.
class MonkeyBot final : public Bot {
 public:
  MonkeyBot(long long events, std::uint32_t seed, std::vector<std::string> forbidden);

  void act(BotHands& hands, BotStats& stats) override;
  bool done() const override { return sent_ >= events_; }

  long long sent() const { return sent_; }
  const std::set<std::string>& scenesSeen() const { return scenes_; }

 private:
  long long events_;
  long long sent_ = 0;
  BotDice dice_;
  std::vector<std::string> forbidden_;
  std::set<std::string> scenes_;

  Vec2 anywhere();
  bool allowed(Vec2 point) const;
  // A point inside a visible, interactable button not forbidden; none when there is none.
  bool buttonPoint(Vec2& out);
};

}  // namespace nv
