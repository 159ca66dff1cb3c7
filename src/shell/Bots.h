#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nv {
class AutoRunner;
}

// The bots that play the games for hours without a person, one row per playable game.
namespace Bots {

struct Request {
  std::string game;  // a scene name, or "all"
  double minutes = 5;
  double skill = 0.8;
  std::uint32_t seed = 0;
};

// The scenes that have a bot, in the list's order.
std::vector<std::string> Games();
bool Has(const std::string& game);  // a scene with a bot, or "all"

// A run that enters each game from the menu through the list's buttons and plays it for the
// minutes asked (frame time), checking the stored progress as it goes. Null for an unknown game.
std::unique_ptr<nv::AutoRunner> MakeAutoPlay(const Request& request);
// `events` random inputs in every scene it reaches; never the exit popup's yes button.
std::unique_ptr<nv::AutoRunner> MakeMonkey(long long events, std::uint32_t seed);

}  // namespace Bots
