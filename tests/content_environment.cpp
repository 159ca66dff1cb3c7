// Every test process starts with the game's pictures and sounds added, as the program does at
// start-up, so a test that lists or draws them needs no set-up of its own.
#include <gtest/gtest.h>

#include "shell/GameTable.h"

namespace {

class GameContent : public ::testing::Environment {
 public:
  void SetUp() override { GameTable::RegisterContent(); }
};

const ::testing::Environment* const kGameContent = ::testing::AddGlobalTestEnvironment(new GameContent);

}  // namespace
