#pragma once

// The scenes of the game, loaded by name.
namespace SceneNames {
constexpr const char* Boot = "Boot";
constexpr const char* Menu = "Menu";
constexpr const char* FeedTheFood = "FeedTheFood";
constexpr const char* FoodPacker = "FoodPacker";
constexpr const char* SandwitchTower = "SandwitchTower";
constexpr const char* MatchingCards = "MatchingCards";
constexpr const char* BurgerMake = "BurgerMake";
constexpr const char* ParentsCorner = "ParentsCorner";
constexpr const char* TimeToRest = "TimeToRest";
}  // namespace SceneNames
