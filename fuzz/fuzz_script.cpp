// Arbitrary bytes as an automation script: every line is parsed as the program parses a script file,
// and shown as an error message shows it, shortened to a length the input picks.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/ScriptDriver.h"
#include "platform/core/Log.h"
#include "platform/math/Parse.h"

namespace {
// A shortened line keeps every escape whole and stays within its length.
void checkShown(std::string line, std::size_t maxBytes) {
  std::replace(line.begin(), line.end(), '\\', '/');  // so every backslash shown is an escape's
  std::string shown = nv::printableText(line, maxBytes);
  if (maxBytes > 5 && shown.size() > maxBytes) __builtin_trap();
  for (std::size_t at = shown.find('\\'); at != std::string::npos; at = shown.find('\\', at + 1)) {
    char kind = at + 1 < shown.size() ? shown[at + 1] : '\0';
    if (kind == 't' || kind == 'n' || kind == 'r') continue;
    if (kind != 'x' || at + 3 >= shown.size() || !std::isxdigit(static_cast<unsigned char>(shown[at + 2])) ||
        !std::isxdigit(static_cast<unsigned char>(shown[at + 3])))
      __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nv::Log::setQuiet(true);
  std::string text(reinterpret_cast<const char*>(data), size);
  int line = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::optional<nv::ScriptCommand> command;
    std::string error;
    nv::parseScriptLine(text.substr(start, end - start), ++line, command, error);
    checkShown(text.substr(start, end - start), size % 97);
    start = end + 1;
  }
  return 0;
}
