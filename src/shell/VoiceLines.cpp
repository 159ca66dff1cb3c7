#include "shell/VoiceLines.h"

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/text/Translation.h"
#include "shell/ParentSettings.h"

namespace voice {

namespace {
const struct {
  const char* clip;
  const char* words;
} kLines[] = {
    {kFindThePairs, "Find the pairs!"},
    {kFeedYourFriend, "Feed your hungry friend!"},
    {kPackTheFood, "Pack the food!"},
    {kStackTheSandwiches, "Stack the sandwiches!"},
    {kMakeTheBurger, "Make the burger!"},
    {kWellDone, "Well done!"},
    {kTimesUp, "Time's up! Good try!"},
    {kGoodTry, "Oops! Good try!"},
    {kNiceTry, "Good try! Play again!"},
    {kTimeToRest, "Time to rest! Let's play again tomorrow!"},
};
}  // namespace

std::vector<std::string> Words() {
  std::vector<std::string> out;
  for (const auto& line : kLines) out.push_back(line.words);
  return out;
}

void registerLines() {
  for (const auto& line : kLines) {
    std::string words = line.words;
    // Looked up when the line is made, so it is spoken in the language shown at that moment.
    nv::AudioClips::add(line.clip, [words] {
      return nv::AudioClips::spoken(nv::Translation::shown(words), nv::Translation::currentLanguage().voice);
    });
  }
}

bool allowed() { return ParentSettings::Voice() && nv::AudioListener::volume() > 0; }

}  // namespace voice
