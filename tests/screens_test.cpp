// Every game at phone, tablet, landscape and tiny window sizes, driven by touch alone.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "shell/GameTable.h"

namespace {

using json = nlohmann::json;
using nv::testing::TempDir;

struct Size {
  int width, height;
  std::string flag() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The sizes range from tall phones to a flat 1200x600 and a tiny 200x300, each used for a run of
// its own.
const Size kSizes[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {2048, 1536}, {1200, 600}, {200, 300}};

// Every active, visible button of a dumped tree whose centre lies outside the window.
void buttonsOffScreen(const json& object, const Size& size, std::vector<std::string>& out) {
  // An inactive object ends the descent, so nothing below it is checked. One that is active but
  // not visible is only skipped itself, and its children are still visited.
  if (!object["active"].get<bool>()) return;
  if (object["visible"].get<bool>() && object["components"].contains("Button")) {
    const json& at = object["screen"];
    // A null position counts as off screen and has to be tested first, since it has no coordinates
    // to index. The edges belong to the window: at 540x960 a centre at x 540 passes and one at
    // 540.5 is reported.
    if (at.is_null() || at[0].get<double>() < 0 || at[0].get<double>() > size.width ||
        at[1].get<double>() < 0 || at[1].get<double>() > size.height)
      out.push_back(object["name"].get<std::string>());
  }
  for (const json& child : object["children"]) buttonsOffScreen(child, size, out);
}

TEST(Screens, EveryGameOpensAndIsLeftByItsHomeButtonAtEveryWindowSize) {
  // From the title menu to each game's first screen (its tutorial where it has one) and back home,
  // by taps only.
  std::string script = "frames 2\n";
  const std::vector<GameRow>& games = GameTable::Games();
  // Each visit ends on the menu, where the next one begins, so a single run covers the whole
  // table.
  for (const GameRow& g : games)
    script += std::string("tap OnPlayClick\ntap ") + g.tile.handler +
              "\nwait 1.5\ndump\ntap OnHomeClick\nframes 2\nevents\n";
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.flag());
    TempDir dir;
    nv::testing::writeFile(dir / "visit.script", script);
    auto r = nv::testing::runBinary(dir, {"--headless", "--size", size.flag(), "--data-dir",
                                          (dir / "data").string(), "--script", "visit.script"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = r.outLines();
    ASSERT_EQ(lines.size(), 2 * games.size());
    for (size_t k = 0; k < games.size(); ++k) {
      const GameRow& g = games[k];
      SCOPED_TRACE(g.scene);
      json dump = json::parse(lines[2 * k]);
      EXPECT_EQ(dump["scene"], g.scene);
      std::vector<std::string> off;
      for (const json& root : dump["objects"]) buttonsOffScreen(root, size, off);
      EXPECT_TRUE(off.empty()) << "off screen: " << (off.empty() ? "" : off[0]);

      std::vector<std::string> scenes;
      const json events = json::parse(lines[2 * k + 1]);
      for (const json& e : events["events"])
        if (e["type"] == "scene") scenes.push_back(e["name"]);
      ASSERT_GE(scenes.size(), 2u);
      EXPECT_EQ(scenes[scenes.size() - 2], g.scene);
      EXPECT_EQ(scenes.back(), "Menu") << "the home button leaves the game";
    }
  }
}

}  // namespace
