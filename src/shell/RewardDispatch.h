#pragma once
#include <cstdint>
#include <functional>

// Hands an earned reward to the game that asked for it, through that game's slot.
namespace RewardDispatch {
// Calls the handler for `code` (1 Feed the Food, 2 Food Packer, 3 Matching Cards) when its game
// is still loaded. False when there is no live game to take it.
bool Deliver(std::uint8_t code);

// Tests only: replaces the handler of a code; an empty function puts the game's own back.
void OverrideForTests(std::uint8_t code, std::function<bool()> handler);
}  // namespace RewardDispatch
