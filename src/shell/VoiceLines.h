#pragma once
#include <string>
#include <vector>

// What the games say aloud for children who cannot read yet: each line is a sound clip, spoken by
// the speech program the first time it is played (see platform/audio/Speech.h). The lines here are
// the shell's own; each game's prompt, what it says when it opens, is in its row (GameRow::prompt).
namespace voice {

// A spoken line: its clip's name and its English words, which the language catalogues translate.
struct Line {
  const char* clip = nullptr;
  const char* words = nullptr;
};

constexpr const char* kWellDone = "say_well_done";
constexpr const char* kTimesUp = "say_times_up";
constexpr const char* kGoodTry = "say_good_try";
constexpr const char* kNiceTry = "say_nice_try";  // a round that gained nothing
constexpr const char* kTimeToRest = "say_time_to_rest";

// The English words of every line, the games' prompts included, as the language catalogues know them.
std::vector<std::string> Words();
// Adds the shell's lines to the sound catalogue.
void registerLines();
// Adds one line to the sound catalogue (a game's prompt).
void registerLine(const Line& line);
// A line is spoken when the `voice` setting is on (the default) and the sound switch is on.
bool allowed();

}  // namespace voice
