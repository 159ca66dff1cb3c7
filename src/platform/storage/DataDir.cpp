/*
 * Works out the per-user data and cache directories and opens the settings store, falling back to
 * memory when the file cannot be used. openStore() makes one try through tryOpening(), which
 * creates the directory, opens the SQLite file and, if it is damaged, moves it aside and starts a
 * fresh one. When a try yields no store, its problem text becomes a log line and a WaitingStore
 * takes over, holding whatever could be read and a callback that runs the same try again.
 */
#include "platform/storage/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/HomeDir.h"
#include "platform/storage/WaitingStore.h"
#include "platform/storage/sqlite/SqliteStore.h"

namespace nv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "nomvia";
constexpr int kMaxAsideNames = 1000;
constexpr const char* kInMemory = "progress is kept in memory for this session";
constexpr const char* kWaiting =
    "progress is kept in memory and saved as soon as the file can be used (tried again every second)";

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The stamp takes 15 characters for a four-digit year, so it fits with its terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames `from` to `to` only when `to` does not exist yet; false with `error` empty means taken.
bool renameIfFree(const std::string& from, const std::string& to, std::string& error) {
  // A hard link fails on an existing name, so an earlier copy can never be replaced.
  if (::link(from.c_str(), to.c_str()) == 0) {
    // Both names point at the file until this unlink; if it fails, the new name is taken away
    // again so the file keeps only its old one.
    if (::unlink(from.c_str()) == 0) return true;
    // Read before the next unlink, which may change errno.
    error = std::strerror(errno);
    ::unlink(to.c_str());
    return false;
  }
  if (errno == EEXIST) return false;
  // Filesystems without hard links.
  std::error_code ec;
  if (fs::exists(to, ec)) return false;
  fs::rename(from, to, ec);
  if (ec) error = ec.message();
  return !ec;
}

// Moves a damaged file (and any journal of it) to a new name beside it.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
  // The first candidate is the bare stamp; a second damaged file within the same second gets "-2",
  // the next "-3".
  const std::string base = path + ".broken-" + timestamp();
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (!renameIfFree(path, aside, error)) {
      // An empty error means only that the name is taken, so the caller must pass `error` in
      // empty.
      if (!error.empty()) return std::nullopt;
      continue;
    }
    // SQLite finds a journal by its database's name, so one left behind would be paired with the
    // fresh file. A companion that cannot be moved does not undo the move.
    for (const char* suffix : SqliteStore::kCompanionSuffixes) {
      std::string companion = path + suffix;
      std::string ignored;
      std::error_code ec;
      if (fs::exists(companion, ec)) renameIfFree(companion, aside + suffix, ignored);
    }
    return aside;
  }
  error = "no free name beside it";
  return std::nullopt;
}

std::unique_ptr<SettingsStore> inMemory(SettingEntries readable = {}) {
  return std::make_unique<MemoryStore>(std::move(readable));
}

}  // namespace

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // With /d in the variable this gives /d/nomvia; otherwise a home of /h gives
  // /h/.local/share/nomvia. Empty means no directory is known, which openStore() answers with a
  // memory store.
  if (isAbsolutePath(xdg)) return (fs::path(xdg) / kAppFolder).string();
  std::string home = homeDir();
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / kAppFolder).string();
}

std::string defaultCacheDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (isAbsolutePath(xdg)) return (fs::path(xdg) / kAppFolder).string();
  std::string home = homeDir();
  if (home.empty()) return {};
  return (fs::path(home) / ".cache" / kAppFolder).string();
}

namespace {

// One try at the store of `dir`. Without a store, `problem` is its one log line (without what
// happens next) and `readable` what could still be read.
std::unique_ptr<SqliteStore> tryOpening(const std::string& dir, SqliteStore::Timeouts timeouts,
                                        std::string& problem, SettingEntries& readable) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    std::string reason = ec ? ec.message() : "it is not a directory";
    problem = "cannot create the data directory " + dir + " (" + reason + ")";
    return nullptr;
  }

  const std::string path = (fs::path(dir) / kSettingsFileName).string();
  SqliteStore::Opening opening = SqliteStore::open(path, timeouts);
  switch (opening.outcome) {
    case SqliteStore::Outcome::Opened:
      return std::move(opening.store);
    case SqliteStore::Outcome::ReadOnly:
      problem = "cannot write the settings file " + path + " (" + opening.reason + "); its settings are read";
      readable = std::move(opening.readable);
      return nullptr;
    case SqliteStore::Outcome::CannotOpen:
      problem = "cannot open the settings file " + path + " (" + opening.reason + ")";
      return nullptr;
    case SqliteStore::Outcome::Damaged:
      // Only damage goes on past the switch; a file that is merely locked or read-only must not be
      // moved.
      break;
  }

  const std::string damage = opening.reason;
  std::string error;
  std::optional<std::string> aside = moveAside(path, error);
  if (!aside) {
    problem = "the settings file " + path + " is damaged (" + damage + ") and cannot be moved aside (" +
              error + "); it is left as it is";
    return nullptr;
  }
  // Opened once more only: a second failure of any kind ends this try, so a try moves at most one
  // file aside.
  SqliteStore::Opening fresh = SqliteStore::open(path, timeouts);
  if (fresh.outcome != SqliteStore::Outcome::Opened) {
    problem = "the settings file " + path + " was damaged (" + damage + "); it was moved to " + *aside +
              ", but a fresh one cannot be used (" + fresh.reason + ")";
    readable = std::move(fresh.readable);
    return nullptr;
  }
  Log::write("the settings file " + path + " was damaged (" + damage + "); it was moved to " + *aside +
             " and a fresh one was started");
  return std::move(fresh.store);
}

}  // namespace

std::unique_ptr<SettingsStore> openStore(const std::string& dir, int lockWaitMs) {
  if (dir.empty()) {
    // With no directory there is nothing to try again, so this store stays in memory for good.
    Log::write(std::string("no data directory is known (set HOME or XDG_DATA_HOME); ") + kInMemory);
    return inMemory();
  }
  std::string problem;
  SettingEntries readable;
  if (auto store = tryOpening(dir, {.openMs = lockWaitMs}, problem, readable)) return store;
  const std::string path = (fs::path(dir) / kSettingsFileName).string();
  Log::write(problem + "; " + kWaiting);
  // Later tries stay quiet: the one line above stands until the file opens.
  auto attempt = [dir](int waitMs) -> std::unique_ptr<SettingsStore> {
    // `dir` is captured by value because the callback outlives this call. The problem text is
    // dropped, but tryOpening() still logs a damaged file it has replaced.
    std::string ignored;
    SettingEntries unused;
    return tryOpening(dir, {.openMs = waitMs}, ignored, unused);
  };
  return std::make_unique<WaitingStore>(path, std::move(readable), attempt);
}

}  // namespace nv
