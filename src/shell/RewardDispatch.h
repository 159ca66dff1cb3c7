#pragma once
#include <cstdint>
#include <functional>

// Hands an earned reward to the game that asked for it, through that game's slot.
namespace RewardDispatch {
// Calls the handler of the game whose reward code (in the table of games) is `code`, when that
// game is still loaded. False when there is no live game to take it, and for a code no game uses.
bool Deliver(std::uint8_t code);

// Tests only: replaces the handler of a code; an empty function puts the game's own back.
void OverrideForTests(std::uint8_t code, std::function<bool()> handler);
}  // namespace RewardDispatch
