#pragma once
#include <string>

namespace nv {

// The game's log: one line to stderr, and a `log` platform event.
class Log {
 public:
  static void write(const std::string& line);
  // Logs `line` only the first time it is given `key` in this process.
  static void once(const std::string& key, const std::string& line);
  static void setQuiet(bool quiet);  // no stderr output (events are still recorded)
};

}  // namespace nv
