#pragma once
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/math/Math.h"

namespace nv {

class GameObject;

// What a bot counted, for the run's summary line.
struct BotStats {
  long long rounds = 0;
  std::map<std::string, long long> results;  // result panels seen, by kind ("complete", "fail")
  std::map<std::string, int> levels;         // the highest level reached, by game
  long long videos = 0;                      // rewarded videos watched to the end

  void reached(const std::string& game, int level);
};

// A bot's fingers: real input through `Input::queue`, one step per frame, exactly as the script's
// `tap`, `drag`, `key back`, `pause` and `resume` feed it. A bot never calls a handler.
class BotHands {
 public:
  // Pointer down on the next frame and up on the one after, in window pixels.
  void tap(Vec2 at);
  // A tap on the object's on-screen centre; false (nothing queued) when it is not on screen.
  bool tap(const GameObject* object);
  // The same, once the object shows at its full size: panels pop their buttons in from nothing,
  // and a tap on a shrunken one would miss. False (nothing queued) before that.
  bool tapWhenSettled(const GameObject* button);
  // Down at `from`, `moves` moves ending on `to`, up at `to`.
  void drag(Vec2 from, Vec2 to, int moves);
  void back();
  // The pause notification now, the resume one `frames` frames later.
  void pauseFor(int frames);
  // Does nothing for `frames` frames (thinking, watching a card turn).
  void wait(int frames);

  bool busy() const { return !steps_.empty(); }
  // Inputs given so far (taps, drags, back keys): what stuck detection counts as a move.
  long long moves() const { return moves_; }
  // Runs ahead of every frame: feeds that frame's step.
  void beforeFrame();

 private:
  std::deque<std::function<void()>> steps_;  // one a frame
  long long moves_ = 0;
};

// A player of one screen. The runner asks it to act before a frame whenever its hands are free.
class Bot {
 public:
  virtual ~Bot() = default;
  virtual void act(BotHands& hands, BotStats& stats) = 0;
  // True once the bot has played its share; the run ends.
  virtual bool done() const { return false; }
  // What the bot found wrong with its game's own rules (pieces from nowhere, ...), asked after
  // every frame; "" while all is well. Anything else ends the run as a broken invariant.
  virtual std::string invariantBroken() const { return ""; }
};

// The frames `seconds` of frame time take at the engine's step (1/60 s before the first frame),
// at least one: to the nearest frame, or for `wholeFramesIn` the whole frames that fit.
int framesFor(double seconds);
int wholeFramesIn(double seconds);

// What a bot may look at, the way `dump` shows it.
namespace botview {
// The first active object of an automation path (`complete`, `mlevel/#0`), or null.
GameObject* find(const std::string& path);
// The inspector fields of the object's first component of `type`, as `dump` prints them; null
// when it has none.
nlohmann::json fields(const GameObject* object, const std::string& type);
// On-screen centre in window pixels; none when inactive or off screen.
std::optional<Vec2> screen(const GameObject* object);
bool visible(const GameObject* object);
}  // namespace botview

}  // namespace nv
