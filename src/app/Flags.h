#pragma once
#include <string>
#include <vector>

#include "app/Program.h"

namespace nv {

// How the parser reads a flag's value.
enum class FlagValue {
  None,      // a switch: --headless
  Text,      // any word that is not empty
  Whole,     // a whole number from min to max
  Decimal,   // a number from min to max (above min with `aboveMin`)
  Size,      // WIDTHxHEIGHT, each side from min to max
  Edges,     // TOP,RIGHT,BOTTOM,LEFT, each from min to max
  BotGame,   // a scene that has a bot, or "all"
  Language,  // a language code or locale name: de, pt-BR, de_AT.UTF-8
};

// Where a flag stands towards the bots, which play the game by themselves.
enum class FlagBot {
  Any,
  Starts,    // starts a bot: one at a time, headless outside the browser
  Excludes,  // chooses what runs, as a bot does: not with one
};

// A flag's value as read, in the form its kind gives.
struct FlagInput {
  std::string text;
  long long whole = 0;
  double decimal = 0;
  int width = 0, height = 0;
  int edges[4] = {0, 0, 0, 0};
};

// One flag: what --help and the man page say of it, and what the parser needs to take it.
struct Flag {
  const char* name;              // "--fps"
  const char* placeholder = "";  // "N"; empty for a switch
  const char* help = "";         // its --help lines, '\n' between them
  FlagValue value = FlagValue::None;
  long long min = 0, max = 0;
  bool aboveMin = false;
  const char* unit = "";   // FlagValue::Whole: "of events" in "a whole number of events from 1 to 9"
  const char* needs = "";  // a flag without which this one means nothing
  FlagBot bot = FlagBot::Any;
  void (*store)(ProgramOptions&, const FlagInput&) = nullptr;
};

// Every flag of the program, in the order --help lists them.
const std::vector<Flag>& programFlags();
const Flag* findFlag(const std::string& name);

// "--fps N", and its description as --help gives it, lines apart by '\n'.
std::string flagTerm(const Flag& flag);
std::string flagHelpText(const Flag& flag);

// How any flag takes its value.
inline constexpr const char* kFlagSpelling =
    "Flags take their value as the next word or after '=' (--fps=30).";

// The flags' part of --help: "  --fps N    frames per second..." with the descriptions in one column,
// then kFlagSpelling.
std::string flagsHelp();

// Checks `value` by the flag's kind and range and stores it in `out`.
bool takeFlagValue(const Flag& flag, const std::string& value, ProgramOptions& out, std::string& error);

// Flags that only make sense together, or not at all together; `given` in the order they came.
bool checkFlagCombination(const std::vector<const Flag*>& given, std::string& error);

}  // namespace nv
