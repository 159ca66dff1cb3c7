/*
 * Checks how a round's end is put on screen: a panel's pieces popping in one after another, and a
 * result row built from its description. Both tests run a table of cases in one body, resetting
 * the world and building a small panel by hand before each case, so no case leans on objects of
 * the one before. The tests advance time themselves through the game driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_process.h"
#include "game_driver.h"
#include "platform/components/Text.h"
#include "platform/core/GameObject.h"
#include "shell/ResultPanel.h"
#include "shell/RoundEnd.h"
#include "shell/SceneKit.h"

using nv::GameObject;
namespace tween = nv::tween;

namespace {

class RoundEndTest : public testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override { nv::testing::freshProcess(); }
  void TearDown() override { teardown(); }
};

std::vector<std::string> childNames(GameObject* o) {
  std::vector<std::string> names;
  for (int i = 0; i < o->childCount(); ++i) names.push_back(o->child(i)->name());
  return names;
}

TEST_F(RoundEndTest, PiecesAfterTheDimLayerPopInInTurnAndAHiddenOneMayLoseItsTurn) {
  struct Case {
    const char* name;
    bool skipHidden;
    float next;      // the delay popIn hands back
    float lastTurn;  // when the last piece starts
  };
  // With a stagger of 0.25 the board starts at 0, the hidden piece at 0.25 and the last at 0.5,
  // which leaves 0.75 as the next free turn. Passing over the hidden piece brings both figures
  // forward by 0.25.
  const Case cases[] = {{"every piece takes a turn", false, 0.75f, 0.5f},
                        {"the hidden piece is passed over", true, 0.5f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nv::Engine::get().resetWorld();
    GameObject* panel = GameObject::create("panel");
    GameObject* dim = GameObject::create("dim", panel);
    GameObject::create("board", panel);
    GameObject::create("hidden", panel)->setActive(false);
    GameObject* last = GameObject::create("last", panel);

    EXPECT_FLOAT_EQ(RoundEnd::popIn(panel, {.time = 0.2f, .stagger = 0.25f, .skipHidden = c.skipHidden}),
                    c.next);
    EXPECT_EQ(tween::count(dim), 0) << "the dim layer stays as it is";
    // Stops 0.05 s short of the last piece's turn; the second wait ends 0.35 s past it, longer
    // than the 0.2 s a pop takes.
    seconds(c.lastTurn - 0.05);
    EXPECT_EQ(last->localScale().x, 0) << "waits for its turn";
    seconds(0.4);
    EXPECT_EQ(last->localScale(), nv::Vec3::one());
  }
  EXPECT_EQ(RoundEnd::popIn(nullptr, {}), 0);
}

TEST_F(RoundEndTest, AResultRowHoldsItsPictureLabelAndNumberInTheOrderItsGameReads) {
  struct Case {
    const char* name;
    kit::ResultRow row;
    kit::ResultRowLook look;
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"picture then number", {"scorerow", "score", "star_gold", {0, 10}}, {}, {"icon", "score"}},
      {"number first", {"score", "value", "star_gold", {0, 10}}, {.numberFirst = true}, {"value", "icon"}},
      {"with a label", {"score_row", "score", "star_gold", {0, 10}, "Score"}, {}, {"icon", "label", "score"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nv::Engine::get().resetWorld();
    GameObject* panel = GameObject::create("panel");
    nv::Text* number = kit::resultRow(panel, c.row, c.look);
    ASSERT_EQ(panel->childCount(), 1);
    GameObject* band = panel->child(0);
    EXPECT_EQ(band->name(), c.row.band);
    // Comparing whole vectors checks order and count along with the names, so an extra child fails
    // too.
    EXPECT_EQ(childNames(band), c.children);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->gameObject()->name(), c.row.number) << "the text the game fills in";
    EXPECT_EQ(number->text, "0");
  }
}

}  // namespace
