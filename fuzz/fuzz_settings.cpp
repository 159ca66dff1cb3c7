// Arbitrary bytes as the stored-settings file: the game opens it as it does at start (a damaged file
// is moved aside), reads every entry and writes one value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"

namespace {
std::filesystem::path scratchDir() {
  static const std::filesystem::path dir = [] {
    // Memory-backed where there is one: every input is a file written and synced.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto d = base / ("nomvia-fuzz-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nv::Log::setQuiet(true);
  const auto dir = scratchDir();
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  {
    std::ofstream out(dir / "settings.sqlite", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = nv::openStore(dir.string());
  if (!store) return 0;
  for (const auto& [key, value] : store->entries()) {
    store->getInt(key, -1);
    store->getString(key, "?");
    store->hasKey(key);
  }
  store->setInt("NomviaCoins", 5);
  if (store->getInt("NomviaCoins", 0) != 5) __builtin_trap();  // a write must read back
  return 0;
}
