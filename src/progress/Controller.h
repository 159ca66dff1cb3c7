#pragma once
#include <string>

// Typed front of the player's stored progress. Nothing is cached: every read goes to the store and
// every write goes straight to it. Setters store the value unchanged; callers compare first.
class Controller {
 public:
  // Items counted towards the next star of the timed game that is running (shared by both).
  static int staritemcount;

  static int Coins();
  static void Coins(int value);
  static int HighScore();  // Feed the Food
  static void HighScore(int value);
  static int G2HighScore();  // Food Packer
  static void G2HighScore(int value);
  static int G3HighScore();  // Sandwich Tower
  static void G3HighScore(int value);
  static int G4HighScore();  // Burger Maker
  static void G4HighScore(int value);
  static int G1Stars();
  static void G1Stars(int value);
  static int G2Stars();
  static void G2Stars(int value);
  static int ItemHelpCount();
  static void ItemHelpCount(int value);

  static float GetG1StarProgress();
  static float GetG2StarProgress();

  // Items needed for the next star with `storedStars` stars already stored.
  static int StarThreshold(int storedStars);

  static constexpr int kMaxStars = 5;

  // Stored keys.
  static constexpr const char* kCoins = "NomviaCoins";
  static constexpr const char* kHighScore = "NomviaHScore";
  static constexpr const char* kG2HighScore = "NomviaG2HScore";
  static constexpr const char* kG3HighScore = "NomviaG3HScore";
  static constexpr const char* kG4HighScore = "NomviaG4HScore";
  static constexpr const char* kG1Stars = "NomviaG1stars";
  static constexpr const char* kG2Stars = "NomviaG2stars";
  static constexpr const char* kItemHelpCount = "Tapfoodhelp";
  static constexpr const char* kMatchingCardLevel = "MatchingCardLevel";
  static constexpr const char* kBurgerLevel = "BurgerMkLvl";
  static constexpr const char* kFoodPackerHelp = "Nomvia2help";

  static constexpr int kDefaultItemHelpCount = 3;

 private:
  static const int starcount[kMaxStars];
};
