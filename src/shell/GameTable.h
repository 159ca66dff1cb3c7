#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/StoredKeyRules.h"
#include "shell/GameRow.h"

namespace GameTable {
// Every game, in the list's order.
const std::vector<GameRow>& Games();
const GameRow* Find(const std::string& scene);
// The row whose reward code is `code`; null for 0 and for a code no game uses.
const GameRow* ForReward(std::uint8_t code);
// Every stored progress key's rule: progress's own, then each game's.
const std::vector<StoredKeyRules::Rule>& KeyRules();
// StoredKeyRules::CheckWrite over every key's rule: what a bot run asks of each write.
std::string CheckWrite(const std::string& key, const std::optional<nv::SettingValue>& before,
                       const std::optional<nv::SettingValue>& after);
// Adds the pictures and sounds of the menu and of every game (the first call does it).
void RegisterContent();
// Adds one game's prompt, pictures and sounds (RegisterContent does it for every listed game).
void RegisterContentOf(const GameRow& row);
}  // namespace GameTable
