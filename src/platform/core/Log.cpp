/*
 * Writes lines to stderr unless quieted, and passes them on as events either way.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <set>

#include "platform/core/Events.h"

namespace nv {

namespace {
bool quiet = false;
}

void Log::write(const std::string& line) {
  if (!quiet) std::fprintf(stderr, "nomvia: %s\n", line.c_str());
  PlatformEvents::record({{"type", "log"}, {"text", line}});
}

void Log::once(const std::string& key, const std::string& line) {
  static std::set<std::string> seen;
  // A later call with a known key is dropped even if its line differs.
  if (seen.insert(key).second) write(line);
}

void Log::setQuiet(bool q) { quiet = q; }

}  // namespace nv
