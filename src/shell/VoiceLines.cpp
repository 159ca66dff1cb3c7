/*
 * Keeps the shell's spoken lines in one table and puts them into the sound catalogue as clips made
 * on demand. The same table, joined to the games' prompts, gives the list of English words to
 * translate.
 */
#include "shell/VoiceLines.h"

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/text/Translation.h"
#include "shell/GameTable.h"
#include "shell/ParentSettings.h"

namespace voice {

namespace {
const Line kLines[] = {
    {kWellDone, "Well done!"},
    {kTimesUp, "Time's up! Good try!"},
    {kGoodTry, "Oops! Good try!"},
    {kNiceTry, "Good try! Play again!"},
    {kTimeToRest, "Time to rest! Let's play again tomorrow!"},
};
}  // namespace

// The games' prompts come first, in table order, then the shell's lines; a game without prompt
// words is skipped.
std::vector<std::string> Words() {
  std::vector<std::string> out;
  for (const GameRow& row : GameTable::Games())
    if (row.prompt.words) out.push_back(row.prompt.words);
  for (const Line& line : kLines) out.push_back(line.words);
  return out;
}

void registerLine(const Line& line) {
  // Copied into a string that the maker below owns, so it does not depend on the caller's pointer
  // staying valid.
  std::string words = line.words;
  // Looked up when the line is made, so it is spoken in the language shown at that moment.
  nv::AudioClips::add(line.clip, [words] {
    return nv::AudioClips::spoken(nv::Translation::shown(words), nv::Translation::currentLanguage().voice);
  });
}

void registerLines() {
  for (const Line& line : kLines) registerLine(line);
}

bool allowed() { return ParentSettings::Voice() && nv::AudioListener::volume() > 0; }

}  // namespace voice
