#pragma once
#include <string>

namespace nv {

struct ManPageInfo {
  std::string version;  // "0.1.0"
  std::string date;     // the release date, YYYY-MM-DD
};

// The manual page (section 6, roff), from what --help says, so the two never disagree: the usage
// line as the synopsis, every flag of the flag table as an option, the script commands and the exit
// codes in sections of their own, around a fixed description and the files the game keeps.
std::string manPage(const ManPageInfo& info);

// Text laid out as --help lays it out, in roff: a list line "  TERM   description" (with its
// indented continuation lines) becomes a tagged paragraph, any other line text.
std::string roffFromHelp(const std::string& text);

}  // namespace nv
