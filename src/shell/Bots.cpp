#include "shell/Bots.h"

#include <functional>

#include "platform/automation/AutoRunner.h"
#include "platform/automation/MonkeyBot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/Controller.h"
#include "shell/GameTable.h"
#include "shell/SceneNames.h"

namespace Bots {

namespace {

// The games that have a bot, in the list's order.
std::vector<const GameRow*> playable() {
  std::vector<const GameRow*> rows;
  for (const GameRow& row : GameTable::Games())
    if (row.makeBot) rows.push_back(&row);
  return rows;
}

constexpr const char* kAll = "all";
constexpr double kLookSeconds = 0.1;

// Takes the run through its games in turn: from the title menu to the list, the game's button,
// the game's bot for its minutes, then the back key to the menu for the next one.
class TourBot final : public nv::Bot {
 public:
  struct Stop {
    const GameRow* row;
    std::unique_ptr<nv::Bot> bot;
  };
  TourBot(std::vector<Stop> stops, double seconds) : stops_(std::move(stops)), seconds_(seconds) {}

  bool done() const override { return next_ >= stops_.size(); }

  std::string invariantBroken() const override {
    for (const Stop& stop : stops_)
      if (std::string why = stop.bot->invariantBroken(); !why.empty()) return why;
    return "";
  }

  void act(nv::BotHands& hands, nv::BotStats& stats) override {
    if (done()) return;
    Stop& stop = stops_[next_];
    const std::string& scene = nv::Engine::get().activeScene();
    double now = nv::Engine::get().time();
    if (scene == stop.row->scene) {
      if (enteredAt_ < 0) enteredAt_ = now;
      if (played_ + (now - enteredAt_) >= seconds_) {
        ++next_;
        played_ = 0;
        enteredAt_ = -1;
        if (!done()) hands.back();
        return;
      }
      stop.bot->act(hands, stats);
      return;
    }
    if (enteredAt_ >= 0) played_ += now - enteredAt_;
    enteredAt_ = -1;
    if (scene == SceneNames::Menu) {
      if (nv::botview::find("ExitPopup/popup")) hands.tap(nv::botview::find("ExitClick(false)"));
      else if (nv::botview::find("minilist")) hands.tap(nv::botview::find(stop.row->tile.handler));
      else if (nv::botview::find("menu")) hands.tap(nv::botview::find("OnPlayClick"));
      hands.wait(nv::wholeFramesIn(kLookSeconds));
    } else if (scene == SceneNames::Boot) {
      hands.wait(nv::wholeFramesIn(kLookSeconds));
    } else {
      // A screen this run does not play: back to the menu.
      hands.back();
      hands.wait(nv::wholeFramesIn(kLookSeconds));
    }
  }

 private:
  std::vector<Stop> stops_;
  double seconds_;
  size_t next_ = 0;
  double played_ = 0;
  double enteredAt_ = -1;
};

// The progress figures of the summary, from the store at the first frame and at the end.
struct Progress {
  long long coins = 0, stars = 0;
  // Edited stored values may be anything up to the largest int: summed wide.
  static long long Stars() { return static_cast<long long>(Controller::G1Stars()) + Controller::G2Stars(); }
};

nv::AutoRunner::Setup baseSetup(const std::string& game) {
  auto start = std::make_shared<Progress>();
  nv::AutoRunner::Setup setup;
  setup.game = game;
  setup.checkWrite = GameTable::CheckWrite;
  for (const GameRow& row : GameTable::Games())
    setup.expectedLog.insert(setup.expectedLog.end(), row.expectedLog.begin(), row.expectedLog.end());
  setup.begin = [start] {
    start->coins = Controller::Coins();
    start->stars = Progress::Stars();
  };
  setup.summary = [start](nlohmann::ordered_json& line) {
    line["coins_gained"] = Controller::Coins() - start->coins;
    line["stars_gained"] = Progress::Stars() - start->stars;
  };
  return setup;
}

}  // namespace

std::vector<std::string> Games() {
  std::vector<std::string> out;
  for (const GameRow* row : playable()) out.push_back(row->scene);
  return out;
}

bool Has(const std::string& game) {
  if (game == kAll) return true;
  for (const GameRow* row : playable())
    if (game == row->scene) return true;
  return false;
}

std::unique_ptr<nv::AutoRunner> MakeAutoPlay(const Request& request) {
  if (!Has(request.game)) return nullptr;
  std::vector<TourBot::Stop> stops;
  std::uint32_t seed = request.seed;
  for (const GameRow* row : playable())
    if (request.game == kAll || request.game == row->scene)
      stops.push_back({row, row->makeBot(request.skill, seed++)});
  auto setup = baseSetup(request.game);
  setup.bot = std::make_unique<TourBot>(std::move(stops), request.minutes * 60);
  return std::make_unique<nv::AutoRunner>(std::move(setup));
}

std::unique_ptr<nv::AutoRunner> MakeMonkey(long long events, std::uint32_t seed) {
  // Quitting ends the run, so the one button that quits is left alone.
  auto monkey = std::make_unique<nv::MonkeyBot>(events, seed, std::vector<std::string>{"ExitClick(true)"});
  nv::MonkeyBot* seen = monkey.get();
  auto setup = baseSetup("monkey");
  setup.bot = std::move(monkey);
  // A child may well sit still on a screen; only quitting or an invariant ends the run early.
  setup.stuckSeconds = 1e9;
  auto summary = setup.summary;
  setup.summary = [summary, seen](nlohmann::ordered_json& line) {
    summary(line);
    line["events"] = seen->sent();
    line["scenes"] = seen->scenesSeen();
  };
  return std::make_unique<nv::AutoRunner>(std::move(setup));
}

}  // namespace Bots
