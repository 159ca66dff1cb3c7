// Arbitrary bytes as a --config file, then every setting the game reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nv::Log::setQuiet(true);
  std::string error;
  if (nv::Config::loadText(std::string(reinterpret_cast<const char*>(data), size), error)) {
    for (const char* key :
         {"ads.app_key", "ads.load_seconds", "ads.fill_rate", "ads.show_failure_rate", "store.tinfall_url",
          "store.pulpreign_url", "store.roadlark_url", "store.developer_url"}) {
      // Each key is read both as text and as a number, so either reader meets values of the wrong
      // kind.
      nv::Config::getString(key, "fallback");
      nv::Config::getNumber(key, 1);
    }
  }
  // The configuration is static and outlives this call; clearing it, even after a failed load,
  // keeps one input's settings out of the next.
  nv::Config::clear();
  return 0;
}
