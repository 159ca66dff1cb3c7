#pragma once
#include <string>
#include <vector>

// What the games say aloud for children who cannot read yet: each line is a sound clip, spoken by
// the speech program the first time it is played (see platform/audio/Speech.h).
namespace voice {

constexpr const char* kFindThePairs = "say_find_the_pairs";
constexpr const char* kFeedYourFriend = "say_feed_your_friend";
constexpr const char* kPackTheFood = "say_pack_the_food";
constexpr const char* kStackTheSandwiches = "say_stack_the_sandwiches";
constexpr const char* kMakeTheBurger = "say_make_the_burger";
constexpr const char* kWellDone = "say_well_done";
constexpr const char* kTimesUp = "say_times_up";
constexpr const char* kGoodTry = "say_good_try";
constexpr const char* kNiceTry = "say_nice_try";  // a round that gained nothing
constexpr const char* kTimeToRest = "say_time_to_rest";

// The English words of every line, as the language catalogues know them.
std::vector<std::string> Words();
// Adds every line to the sound catalogue.
void registerLines();
// A line is spoken when the `voice` setting is on (the default) and the sound switch is on.
bool allowed();

}  // namespace voice
