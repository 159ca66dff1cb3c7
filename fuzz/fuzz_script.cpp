// Arbitrary bytes as an automation script: every line is parsed as the program parses a script file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/ScriptDriver.h"
#include "platform/core/Log.h"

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
    start = end + 1;
  }
  return 0;
}
