#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Bot.h"
#include "platform/storage/Prefs.h"

namespace nv {

// Runs a bot against the live engine, one frame at a time, as ScriptDriver runs a script: the
// program asks `nextFrame()` before each frame and calls `frameDone()` after it. While a
// full-screen ad shows the bot waits it out (the frames advance only the ad).
//
// Checked during the whole run, a failure ending it with exit code 1:
//   - every stored write, handed to `checkWrite` as it happens (see watch());
//   - live objects per scene: at most kObjectGrowth × the count at the scene's first load, plus
//     kObjectSlack, so nothing piles up across rounds;
//   - the bot's own rules of its game (Bot::invariantBroken);
//   - no line in the log, but for the ones the setup expects;
//   - a move (tap, drag, back key) at least every `stuckSeconds` of frame time, else the screen is
//     dumped to a file and reported as stuck.
// At the end one JSON summary line goes to standard output.
class AutoRunner {
 public:
  using WriteCheck =
      std::function<std::string(const std::string& key, const std::optional<SettingValue>& before,
                                const std::optional<SettingValue>& after)>;
  struct Setup {
    std::string game;  // the summary's "game"
    std::unique_ptr<Bot> bot;
    WriteCheck checkWrite;
    // Runs at the first frame, once the store is open (takes the figures the summary compares).
    std::function<void()> begin;
    // Adds the game's own figures (coins and stars gained, ...) to the summary.
    std::function<void(nlohmann::ordered_json&)> summary;
    double stuckSeconds = 10;
    // Log lines a game writes by design on a player's action; any other line is a fault.
    std::vector<std::string> expectedLog;
  };

  static constexpr long long kObjectGrowth = 2;
  static constexpr long long kObjectSlack = 100;
  // Every this much frame time a progress line goes to stderr: frames, frames/s, peak memory.
  static constexpr double kReportEverySeconds = 3600;

  explicit AutoRunner(Setup setup);

  // Wraps the store the game will use, so every write is checked.
  std::unique_ptr<SettingsStore> watch(std::unique_ptr<SettingsStore> store);

  bool nextFrame();
  void frameDone();
  // The program ended on its own (the game quit): a failure unless the run was over.
  void programEnded();

  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  const BotStats& stats() const { return stats_; }

 private:
  struct Failure {
    std::string kind;  // "invariant", "stuck"
    std::string message;
    std::string scene;
    long long frame = 0;
    std::string dump;  // stuck: the file with the screen's dump
  };

  Setup setup_;
  BotHands hands_;
  BotStats stats_;
  std::shared_ptr<std::vector<std::string>> writeFailures_ = std::make_shared<std::vector<std::string>>();
  std::map<std::string, long long> firstCount_;  // live objects at a scene's first load
  std::string lastScene_;
  long long lastMoves_ = 0;
  double lastMoveTime_ = 0;
  bool started_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
  std::optional<Failure> failure_;
  std::chrono::steady_clock::time_point wallStart_;
  double nextReport_ = kReportEverySeconds;

  void fail(Failure failure);
  std::string checkObjects();
  std::string checkLog();
  void checkStuck();
  void reportProgress();
  void finish();
};

}  // namespace nv
