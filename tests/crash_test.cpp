// Stored progress survives the game being killed at any moment: a bot plays, the process is
// SIGKILLed at a random time, and the file must stay a sound database whose progress never goes back.
// NOMVIA_CRASH_KILLS=N sets the number of kills (the long form runs 200 or more). Two games playing
// on one data directory at once never send a stored value back either (NOMVIA_TWO_GAMES_ROUNDS=N).
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "binary_runner.h"

namespace nv::testing {
namespace {

// Keys whose stored value only ever rises in play.
const char* const kRisingKeys[] = {"NomviaCoins",    "NomviaHScore",  "NomviaG2HScore", "NomviaG3HScore",
                                   "NomviaG4HScore", "NomviaG1stars", "NomviaG2stars",  "MatchingCardLevel"};

int countFromEnv(const char* name, int fallback) {
  const char* env = std::getenv(name);
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : fallback;
}

int killCount() { return countFromEnv("NOMVIA_CRASH_KILLS", 6); }

pid_t startGame(const TempDir& dir, std::uint32_t seed, const char* minutes = "600") {
  std::vector<std::string> args = {
      NOMVIA_BINARY, "--headless", "--autoplay",         "all",        "--minutes",
      minutes,       "--seed",     std::to_string(seed), "--data-dir", (dir / "data").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, NOMVIA_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

struct Snapshot {
  std::string integrity;
  std::map<std::string, long long> values;
};

Snapshot readStore(const std::filesystem::path& file, bool checkIntegrity = true) {
  Snapshot snap;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    snap.integrity = "cannot open";
    sqlite3_close(db);
    return snap;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_busy_timeout(db, 1000);
  if (checkIntegrity) sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  if (st && sqlite3_step(st) == SQLITE_ROW)
    snap.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT key, value FROM settings WHERE type = 'int'", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    snap.values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return snap;
}

TEST(CrashTest, KilledAtRandomMomentsTheStoreStaysSoundAndProgressNeverGoesBack) {
  TempDir dir;
  std::mt19937 random(20261223);
  // How long a whole short tour takes on this build (a sanitizer build is many times slower): the
  // kills fall anywhere from its start-up to well past its first stored results.
  auto started = std::chrono::steady_clock::now();
  {
    TempDir probe;
    pid_t pid = startGame(probe, 0, "1");
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  int tourMs = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count());
  std::uniform_int_distribution<int> lifeMs(std::max(10, tourMs / 20), std::max(100, tourMs));
  const auto file = dir / "data" / "settings.sqlite";
  std::map<std::string, long long> best;
  int kills = killCount();
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    pid_t pid = startGame(dir, static_cast<std::uint32_t>(round));
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!std::filesystem::exists(file)) continue;  // killed before the store was created

    Snapshot snap = readStore(file);
    ASSERT_EQ(snap.integrity, "ok");
    for (const char* key : kRisingKeys) {
      auto it = snap.values.find(key);
      long long now = it == snap.values.end() ? 0 : it->second;
      EXPECT_GE(now, best[key]) << key << " went back";
      best[key] = std::max(best[key], now);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
      EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos)
          << "the store was set aside as damaged";
  }
  // The bots made progress: the test killed games that were really playing.
  long long progress = 0;
  for (const auto& [key, value] : best) progress += value;
  EXPECT_GT(progress, 0);
}

TEST(CrashTest, TwoGamesOnOneDataDirectoryNeverSendAStoredValueBack) {
  const int rounds = countFromEnv("NOMVIA_TWO_GAMES_ROUNDS", 2);
  int wentBack = 0, samples = 0;
  long long progress = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    TempDir dir;
    const auto file = dir / "data" / "settings.sqlite";
    pid_t games[2];
    for (int i = 0; i < 2; ++i) {
      games[i] = startGame(dir, static_cast<std::uint32_t>(2 * round + i), "1");
      ASSERT_GT(games[i], 0);
    }
    std::map<std::string, long long> last;
    int running = 2;
    int statuses[2] = {0, 0};
    bool done[2] = {false, false};
    while (running > 0) {
      for (int i = 0; i < 2; ++i)
        if (!done[i] && waitpid(games[i], &statuses[i], WNOHANG) == games[i]) done[i] = true, --running;
      if (!std::filesystem::exists(file)) continue;
      Snapshot snap = readStore(file, false);
      ++samples;
      for (const char* key : kRisingKeys) {
        auto it = snap.values.find(key);
        if (it == snap.values.end()) continue;
        if (last.count(key) && it->second < last[key]) {
          ++wentBack;
          ADD_FAILURE() << key << " went back from " << last[key] << " to " << it->second;
        }
        last[key] = it->second;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readStore(file).integrity, "ok");
    for (const auto& [key, value] : last) progress += value;
  }
  EXPECT_EQ(wentBack, 0) << "in " << samples << " looks at the file";
  EXPECT_GT(progress, 0) << "the games were really playing";
}

TEST(CrashTest, TwoGamesOnACoinTotalEditedBelowNothingStoreOnlyWhatTheyGained) {
  TempDir dir;
  const auto file = dir / "data" / "settings.sqlite";
  auto edit = runBinary(dir, {"--headless", "--data-dir", (dir / "data").string(), "--script", "-"},
                        "set-pref NomviaCoins int -2147483648\n");
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  pid_t games[2];
  for (int i = 0; i < 2; ++i) {
    games[i] = startGame(dir, static_cast<std::uint32_t>(7 + i), "1");
    ASSERT_GT(games[i], 0);
  }
  for (pid_t game : games) {
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Each one's gain joins the other's from nothing; counted from the edited value, the second
  // write came to the largest int.
  long long coins = readStore(file).values["NomviaCoins"];
  EXPECT_GT(coins, 0);
  EXPECT_LT(coins, 10000) << "a minute of play each";
}

}  // namespace
}  // namespace nv::testing
