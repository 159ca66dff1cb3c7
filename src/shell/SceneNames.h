#pragma once

// The shell's own scenes, loaded by name; each game names its own in its folder (`<Game>Game.h`).
namespace SceneNames {
constexpr const char* Boot = "Boot";
constexpr const char* Menu = "Menu";
constexpr const char* ParentsCorner = "ParentsCorner";
constexpr const char* TimeToRest = "TimeToRest";
}  // namespace SceneNames
