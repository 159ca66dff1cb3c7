/*
 * Checks the stored progress: what Controller reads from an empty nv::Prefs store, which key each
 * setter writes and how star progress is worked out. The accessors are overload pairs: without an
 * argument they read, with an int they write. The store and Controller::staritemcount outlive a
 * single test, so the fixture resets both before each one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/storage/Prefs.h"
#include "progress/Controller.h"

namespace {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nv::Prefs::install(nullptr);
    Controller::staritemcount = 0;
  }
};

TEST_F(ProgressTest, FreshStoreReadsTheDefaults) {
  EXPECT_EQ(Controller::Coins(), 0);
  EXPECT_EQ(Controller::HighScore(), 0);
  EXPECT_EQ(Controller::G2HighScore(), 0);
  EXPECT_EQ(Controller::G3HighScore(), 0);
  EXPECT_EQ(Controller::G4HighScore(), 0);
  EXPECT_EQ(Controller::G1Stars(), 0);
  EXPECT_EQ(Controller::G2Stars(), 0);
  EXPECT_EQ(Controller::ItemHelpCount(), 3);
  EXPECT_EQ(nv::Prefs::getInt(Controller::kMatchingCardLevel, 1), 1);
  EXPECT_EQ(nv::Prefs::getInt(Controller::kBurgerLevel, 0), 0);
  EXPECT_FALSE(nv::Prefs::hasKey(Controller::kFoodPackerHelp));
  // Stands after the reads above, so a getter that saved its default would show up as an entry.
  EXPECT_TRUE(nv::Prefs::entries().empty()) << "reading writes nothing";
}

TEST_F(ProgressTest, AccessorsWriteTheirOwnKeysUnchanged) {
  struct Case {
    // This pointer type picks the writing overload out of each accessor pair.
    void (*set)(int);
    const char* key;
  } cases[] = {
      {Controller::Coins, "NomviaCoins"},          {Controller::HighScore, "NomviaHScore"},
      {Controller::G2HighScore, "NomviaG2HScore"}, {Controller::G3HighScore, "NomviaG3HScore"},
      {Controller::G4HighScore, "NomviaG4HScore"}, {Controller::G1Stars, "NomviaG1stars"},
      {Controller::G2Stars, "NomviaG2stars"},      {Controller::ItemHelpCount, "Tapfoodhelp"},
  };
  // Counts up from 40 so that no two keys get the same number.
  int value = 40;
  for (auto& c : cases) {
    c.set(value);
    EXPECT_EQ(nv::Prefs::getInt(c.key, -1), value) << c.key;
    ++value;
  }
  Controller::HighScore(50);
  Controller::HighScore(10);
  EXPECT_EQ(Controller::HighScore(), 10) << "a lower high score through the setter is stored";
}

// The divisors are 15, 25, 30, 50 and 80 for 0 to 4 stored stars: 15 items at two stars give 15 /
// 30 = 0.5.
TEST_F(ProgressTest, StarProgressUsesTheThresholdOfTheStoredStars) {
  struct Case {
    int stored;
    int items;
    float progress;
  } cases[] = {
      {0, 15, 1.0f},
      {0, 7, 7.0f / 15},
      {1, 25, 1.0f},
      {2, 15, 0.5f},
      {3, 25, 0.5f},
      {4, 80, 1.0f},
      {4, 40, 0.5f},
      // Five stored (or an edited store holding more or less) never reads past the table.
      {5, 40, 0.5f},
      {9, 80, 1.0f},
      {-3, 15, 1.0f},
  };
  for (auto& c : cases) {
    Controller::G1Stars(c.stored);
    Controller::G2Stars(c.stored);
    Controller::staritemcount = c.items;
    EXPECT_FLOAT_EQ(Controller::GetG1StarProgress(), c.progress) << c.stored << " stars, " << c.items;
    EXPECT_FLOAT_EQ(Controller::GetG2StarProgress(), c.progress) << c.stored << " stars, " << c.items;
    EXPECT_EQ(Controller::G1Stars(), c.stored) << "the reader clamps for itself and writes nothing back";
  }
}

TEST_F(ProgressTest, GamesReadTheirOwnStarsForTheirThreshold) {
  Controller::G1Stars(0);
  Controller::G2Stars(4);
  // One item count serves both games: it is 15 / 15 for zero stars but 15 / 80 for four.
  Controller::staritemcount = 15;
  EXPECT_FLOAT_EQ(Controller::GetG1StarProgress(), 1.0f);
  EXPECT_FLOAT_EQ(Controller::GetG2StarProgress(), 15.0f / 80);
}

}  // namespace
