/*
 * Drives a bot through the live engine and boils the run down to one JSON line on standard output
 * and an exit code. Before a frame, nextFrame() lets the bot queue input in hands_ and feeds one
 * step of it; after the frame, frameDone() runs the checks. The store made by watch() reports bad
 * writes into a list it shares with the runner, and frameDone() reads that list. A broken check
 * goes through fail() and a bot that is done goes straight to finish(), after which finished_
 * turns further calls away.
 */
#include "platform/automation/AutoRunner.h"

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/ads/AdSdk.h"
#include "platform/automation/Dump.h"
#include "platform/automation/WatchedStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/GameObject.h"

namespace nv {

namespace {

void printLine(const nlohmann::ordered_json& value) {
  // The replace handler swaps invalid UTF-8 for the replacement character, where the default one
  // would throw and lose the line.
  std::string line = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

long long liveObjects() {
  // Counted again only when the hierarchy changed: most frames create and destroy nothing.
  static long long countedAt = -1;
  static long long n = 0;
  Engine& engine = Engine::get();
  if (countedAt == engine.structureVersion()) return n;
  n = 0;
  engine.forEachObject([&](GameObject* o) {
    // An object marked destroyed can still turn up in the walk, so it is left out of the count.
    if (!o->isDestroyed()) ++n;
  });
  countedAt = engine.structureVersion();
  return n;
}

// Text is dumped as JSON to keep the types apart in a message: the number 5 reads as 5, the text 5
// as "5" in quotes.
std::string describe(const std::optional<SettingValue>& v) {
  if (!v) return "absent";
  if (auto* i = std::get_if<int>(&*v)) return std::to_string(*i);
  return nlohmann::json(std::get<std::string>(*v)).dump();
}

// The process's peak resident memory so far, in MB.
double peakMemoryMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double rounded3(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

AutoRunner::AutoRunner(Setup setup) : setup_(std::move(setup)) {}

std::unique_ptr<SettingsStore> AutoRunner::watch(std::unique_ptr<SettingsStore> store) {
  // The callback holds its own share of the list and a copy of the check instead of `this`, so it
  // stays valid even if the store outlives the runner.
  auto failures = writeFailures_;
  WriteCheck check = setup_.checkWrite;
  return std::make_unique<WatchedStore>(
      std::move(store), [failures, check](const std::string& key, const std::optional<SettingValue>& before,
                                          const std::optional<SettingValue>& after) {
        if (!check) return;
        // An empty answer accepts the write. A complaint only waits in the list here; the run ends
        // at the next frameDone(), which reports the oldest one.
        std::string why = check(key, before, after);
        if (!why.empty())
          failures->push_back("stored \"" + key + "\" went from " + describe(before) + " to " +
                              describe(after) + ": " + why);
      });
}

bool AutoRunner::nextFrame() {
  if (finished_) return false;
  if (!started_) {
    started_ = true;
    wallStart_ = std::chrono::steady_clock::now();
    // The stuck clock starts with the first frame, so engine time spent before the run does not
    // count as idling.
    lastMoveTime_ = Engine::get().time();
    // What start-up logged (a damaged settings file moved aside) is not the run's doing.
    PlatformEvents::clear();
    if (setup_.begin) setup_.begin();
  }
  // A bot can be done while steps are still queued, such as the release of its last tap, so the
  // run goes on until they are fed.
  if (setup_.bot && setup_.bot->done() && !hands_.busy()) {
    finish();
    return false;
  }
  // A full-screen ad stands in front of the game: the bot waits until it closes. A scene loaded
  // at the end of the last frame has not started, nor been drawn: nothing to look at yet.
  if (!AdSdk::fullScreenShowing()) {
    // The bot is asked only with empty hands, so everything one act() queued plays out before it
    // decides again. On a freshly loaded scene it is not asked, but steps already queued still go
    // on.
    if (!hands_.busy() && setup_.bot && !Engine::get().loadedThisFrame()) setup_.bot->act(hands_, stats_);
    hands_.beforeFrame();
  }
  return true;
}

void AutoRunner::frameDone() {
  if (finished_) return;
  Engine& engine = Engine::get();
  // The first broken invariant ends the run; the later checks are not made.
  std::string why = !writeFailures_->empty() ? writeFailures_->front() : checkObjects();
  if (why.empty() && setup_.bot) why = setup_.bot->invariantBroken();
  if (why.empty()) why = checkLog();
  if (!why.empty()) {
    fail({"invariant", why, engine.activeScene(), engine.frameCount(), ""});
    return;
  }
  // This can end the run through fail(), hence the second look at finished_ before a progress line
  // is printed.
  checkStuck();
  if (!finished_ && engine.time() >= nextReport_) reportProgress();
}

// The next report time moves on in whole intervals until it lies ahead, so a jump in time gives
// one line and not a burst: at 7300 s, with 3600 due, it passes 7200 and settles on 10800.
void AutoRunner::reportProgress() {
  Engine& engine = Engine::get();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  std::fprintf(stderr,
               "nomvia: %s after %.0f simulated minutes: frame %lld, %.0f frames/s, peak memory %.1f MB\n",
               setup_.game.c_str(), engine.time() / 60, engine.frameCount(),
               wall > 0 ? static_cast<double>(engine.frameCount()) / wall : 0.0, peakMemoryMb());
  std::fflush(stderr);
  while (nextReport_ <= engine.time()) nextReport_ += kReportEverySeconds;
}

std::string AutoRunner::checkObjects() {
  const std::string& scene = Engine::get().activeScene();
  long long count = liveObjects();
  // emplace leaves an existing entry alone, so later visits to a scene are measured against its
  // first count. A scene that opened with 300 objects may hold 2 × 300 + 100 = 700; 701 breaks the
  // rule.
  auto [it, first] = firstCount_.emplace(scene, count);
  long long bound = it->second * kObjectGrowth + kObjectSlack;
  if (!first && count > bound)
    return std::to_string(count) + " live objects in scene " + scene + ", more than " +
           std::to_string(bound) + " (it opened with " + std::to_string(it->second) + ")";
  return "";
}

std::string AutoRunner::checkLog() {
  // Taken every frame, so a run of hours keeps no history.
  for (auto& event : PlatformEvents::take())
    if (event.value("type", "") == "log") {
      // The whole text must equal an expected entry; a line that merely contains one still fails
      // the run. Events of other types are dropped.
      std::string text = event.value("text", "");
      const auto& expected = setup_.expectedLog;
      if (std::find(expected.begin(), expected.end(), text) == expected.end()) return "the log says: " + text;
    }
  return "";
}

void AutoRunner::checkStuck() {
  Engine& engine = Engine::get();
  // A change of scene counts as progress just as a move does. With stuckSeconds at 10 and the last
  // move seen at 42 s, the run fails on the first frame at 52 s or later.
  if (engine.activeScene() != lastScene_ || hands_.moves() != lastMoves_) {
    lastScene_ = engine.activeScene();
    lastMoves_ = hands_.moves();
    lastMoveTime_ = engine.time();
    return;
  }
  if (engine.time() - lastMoveTime_ < setup_.stuckSeconds) return;

  // Process id and frame number in the name keep runs side by side from overwriting each other's
  // dumps.
  std::string file =
      (std::filesystem::temp_directory_path() /
       ("nomvia-stuck-" + std::to_string(getpid()) + "-" + std::to_string(engine.frameCount()) + ".json"))
          .string();
  std::ofstream out(file, std::ios::binary);
  out << dumpWorld().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  if (!out) file = "(cannot write " + file + ")";
  char seconds[32];
  // %g writes 10 as "10", where std::to_string would give "10.000000".
  std::snprintf(seconds, sizeof seconds, "%g", setup_.stuckSeconds);
  fail({"stuck", std::string("no move for ") + seconds + " s", engine.activeScene(), engine.frameCount(),
        file});
}

void AutoRunner::programEnded() {
  if (finished_) return;
  // No further frame will come to feed queued steps, so unlike nextFrame() this does not wait for
  // the hands to be free.
  if (setup_.bot && setup_.bot->done()) {
    finish();
    return;
  }
  Engine& engine = Engine::get();
  fail({"invariant", "the game quit during the run", engine.activeScene(), engine.frameCount(), ""});
}

void AutoRunner::fail(Failure failure) {
  std::string where = "at frame " + std::to_string(failure.frame) + " in scene " + failure.scene;
  std::string message = failure.kind == "stuck"
                            ? "stuck " + where + ": " + failure.message + "; the screen is in " + failure.dump
                            : "invariant failed " + where + ": " + failure.message;
  std::fprintf(stderr, "nomvia: %s\n", message.c_str());
  std::fflush(stderr);
  // The message above is built before this move empties `failure`, and finish() reads failure_ to
  // fill in "ok" and "failure", so it must be set first.
  failure_ = std::move(failure);
  exitCode_ = 1;
  finish();
}

void AutoRunner::finish() {
  if (finished_) return;
  finished_ = true;
  Engine& engine = Engine::get();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  nlohmann::ordered_json line;
  line["game"] = setup_.game;
  line["ok"] = !failure_;
  line["rounds"] = stats_.rounds;
  line["results"] = nlohmann::ordered_json(stats_.results);
  // Keys keep the order they are inserted in, so the game's own figures land between "results" and
  // "levels". A key set here that is assigned again below is overwritten.
  if (setup_.summary) setup_.summary(line);
  line["levels"] = nlohmann::ordered_json(stats_.levels);
  line["videos"] = stats_.videos;
  line["moves"] = hands_.moves();
  line["frames"] = engine.frameCount();
  line["seconds"] = rounded3(engine.time());
  line["wall_seconds"] = rounded3(wall);
  line["peak_memory_mb"] = rounded3(peakMemoryMb());
  if (failure_) {
    nlohmann::ordered_json f;
    f["kind"] = failure_->kind;
    f["message"] = failure_->message;
    f["scene"] = failure_->scene;
    f["frame"] = failure_->frame;
    if (!failure_->dump.empty()) f["dump"] = failure_->dump;
    line["failure"] = std::move(f);
  }
  printLine(line);
}

}  // namespace nv
