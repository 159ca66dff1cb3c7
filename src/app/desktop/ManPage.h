#pragma once
#include <string>

namespace nv {

struct ManPageInfo {
  std::string version;  // "0.1.0"
  std::string date;     // the release date, YYYY-MM-DD
};

// The manual page (section 6, roff) made from the --help text, so the two never disagree. The
// usage line becomes the synopsis; a list line "  TERM   description" (with its indented
// continuation lines) a tagged paragraph; any other line text. A fixed description and the files
// the game keeps are added around it.
std::string manPageFromHelp(const std::string& help, const ManPageInfo& info);

}  // namespace nv
