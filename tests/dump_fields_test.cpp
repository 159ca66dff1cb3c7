// What `dump` shows of each component, held against the component's own source: scripts and bots
// read a component's state there, so a field its describe() names must be in the output, and a
// component that shows a sound source must show every clip it plays on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "binary_runner.h"
#include "fresh_process.h"
#include "game_driver.h"
#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {

namespace fs = std::filesystem;

// The components whose scan and dump the checks below must reach, so that neither passes empty.
const std::set<std::string> kGameControllers = {"TapFoodControl", "FoodPackController", "TowerController",
                                                "MatchCardController", "BurgerMaker"};

// One describe() as written: the field names it gives the inspector (those under an `if` show only
// when it holds), and the clips the same source file plays, as (source field, clip field).
struct Described {
  std::string file;
  std::set<std::string> names;
  std::set<std::string> always;
  std::vector<std::pair<std::string, std::string>> played;
};

// Every class under src/ with a describe(), by class name (the name its dump shows).
std::map<std::string, Described> scanSources() {
  static const std::regex describe(R"(void (\w+)::describe\((?:nv::)?Inspector& \w+[^)]*\) const \{)");
  static const std::regex field(R"(\.field\(\s*"([^"]+)\")");
  static const std::regex play(R"((\w+)->(?:playOneShot\((\w+)\)|clip = (\w+);))");
  std::map<std::string, Described> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(NOMVIA_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = nv::testing::readFile(entry.path());
    for (std::sregex_iterator head(text.begin(), text.end(), describe), none; head != none; ++head) {
      Described& d = out[(*head)[1]];
      d.file = fs::relative(entry.path(), NOMVIA_SOURCE_DIR).string();
      const std::size_t open = static_cast<std::size_t>(head->position(0) + head->length(0));
      const std::string body = text.substr(open, text.find("\n}", open) - open);
      for (std::sregex_iterator m(body.begin(), body.end(), field), end; m != end; ++m) {
        d.names.insert((*m)[1]);
        const std::size_t line = body.rfind('\n', static_cast<std::size_t>(m->position(0))) + 1;
        if (body.compare(body.find_first_not_of(' ', line), 3, "if ") != 0) d.always.insert((*m)[1]);
      }
      for (std::sregex_iterator m(text.begin(), text.end(), play), end; m != end; ++m)
        d.played.emplace_back((*m)[1], (*m)[2].matched ? (*m)[2] : (*m)[3]);
    }
  }
  return out;
}

class DumpFields : public ::testing::Test, protected nv::testing::GameDriver<> {
 protected:
  void SetUp() override { nv::testing::freshProcess(); }
  void TearDown() override { teardown(); }
};

TEST_F(DumpFields, AComponentThatShowsASoundSourceShowsEveryClipItPlaysOnIt) {
  const auto scanned = scanSources();
  for (const std::string& type : kGameControllers) {
    SCOPED_TRACE(type);
    auto it = scanned.find(type);
    ASSERT_NE(it, scanned.end()) << "no describe() found";
    EXPECT_FALSE(it->second.played.empty()) << "no sound found";
  }
  for (const auto& [type, d] : scanned) {
    SCOPED_TRACE(type + " in " + d.file);
    for (const auto& [source, clip] : d.played) {
      if (!d.names.count(source)) continue;
      EXPECT_TRUE(d.names.count(clip))
          << "plays " << clip << " on " << source << ", which dump shows, but not " << clip;
    }
  }
}

// Collects the shown fields of every component in `object` and below, by type ("Type#1" is a
// second one of a type).
void collect(const nlohmann::ordered_json& object,
             std::vector<std::pair<std::string, std::set<std::string>>>& out) {
  for (const auto& [key, fields] : object["components"].items()) {
    std::set<std::string> names;
    for (const auto& [name, value] : fields.items()) names.insert(name);
    out.emplace_back(key.substr(0, key.find('#')), names);
  }
  for (const auto& child : object["children"]) collect(child, out);
}

TEST_F(DumpFields, EverySceneListsEveryFieldThatItsComponentsDescribe) {
  const auto scanned = scanSources();
  std::set<std::string> seen;
  for (const std::string& scene : nv::Scenes::names()) {
    nv::testing::freshProcess();
    nv::Engine::get().loadNow(scene);
    frames(2);
    std::vector<std::pair<std::string, std::set<std::string>>> shown;
    const nlohmann::ordered_json dump = nv::dumpWorld();
    for (const auto& object : dump["objects"]) collect(object, shown);
    for (const auto& [type, names] : shown) {
      auto it = scanned.find(type);
      if (it == scanned.end()) continue;
      seen.insert(type);
      for (const std::string& name : it->second.always)
        EXPECT_TRUE(names.count(name))
            << scene << ": " << type << " describes " << name << " but dump leaves it out";
    }
  }
  for (const std::string& type : kGameControllers) EXPECT_TRUE(seen.count(type)) << type << " in no scene";
}

}  // namespace
