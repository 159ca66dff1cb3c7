#include "shell/VoiceLines.h"

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "shell/GameSwitches.h"

namespace voice {

void registerLines() {
  const struct {
    const char* clip;
    const char* words;
  } lines[] = {
      {kFindThePairs, "Find the pairs!"},   {kFeedYourFriend, "Feed your hungry friend!"},
      {kPackTheFood, "Pack the food!"},     {kStackTheSandwiches, "Stack the sandwiches!"},
      {kMakeTheBurger, "Make the burger!"}, {kWellDone, "Well done!"},
      {kTimesUp, "Time's up! Good try!"},   {kGoodTry, "Oops! Good try!"},
      {kNiceTry, "Good try! Play again!"},
  };
  for (const auto& line : lines) {
    std::string words = line.words;
    nv::AudioClips::add(line.clip, [words] { return nv::AudioClips::spoken(words); });
  }
}

bool allowed() { return GameSwitches::On(GameSwitches::kVoice) && nv::AudioListener::volume() > 0; }

}  // namespace voice
