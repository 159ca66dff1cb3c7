#pragma once
#include <string>
#include <vector>

namespace nv {

// One entry of a --help list that is not a flag: a setting, a file or an environment variable.
struct HelpEntry {
  std::string term;  // "daily_minutes", "$XDG_CONFIG_HOME/nomvia/config.json", "LANGUAGE"
  std::string help;  // its lines, '\n' between them
};

// Every key the settings files and --config take: those described here, then each on/off setting
// of the game that has no description of its own (true or false, with its default).
std::vector<HelpEntry> settingEntries();
std::vector<HelpEntry> fileEntries();
std::vector<HelpEntry> environmentEntries();

// The parts of --help the manual page gives sections of their own, each an opening line and its
// entries: "  TERM   description", a term too long for the column on a line of its own.
std::string settingsHelp();
std::string filesHelp();
std::string environmentHelp();

}  // namespace nv
