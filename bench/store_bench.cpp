// A frame's settings work while another process holds the settings file's lock and a write of
// this one waits: the frame must not wait for the lock each time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/sqlite/SqliteStore.h"

namespace {

void BM_FrameWhileAnotherProcessHoldsTheStoresLock(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("nomvia-store-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string file = (dir / "settings.sqlite").string();
  nv::Log::setQuiet(true);
  {
    nv::SqliteStore::Opening opening = nv::SqliteStore::open(file);
    if (opening.outcome != nv::SqliteStore::Outcome::Opened) {
      state.SkipWithError(opening.reason.c_str());
      return;
    }
    nv::SqliteStore& store = *opening.store;
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    store.setInt("NomviaCoins", 45);  // held back
    for (auto _ : state) store.flush();
    state.counters["waits"] = static_cast<double>(store.lockWaits());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_FrameWhileAnotherProcessHoldsTheStoresLock)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
