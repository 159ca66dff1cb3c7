// The menu flows as a player goes through them, driven through the built game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "shell/GameTable.h"

namespace {

using json = nlohmann::json;
using nv::testing::RunResult;
using nv::testing::TempDir;

// Each test gets its own folder, but the runs inside one test share it. Stored values under "data"
// and any settings files therefore carry over from one run to the next unless the test removes
// them.
class MenuFlow : public ::testing::Test {
 protected:
  TempDir dir;

  // Runs the program headless on the given script. The extra flags go after the fixed ones, and
  // the exit code is left for the caller to check, since some runs are meant to fail.
  RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
    nv::testing::writeFile(dir / "flow.script", script);
    std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--script",
                                     "flow.script"};
    args.insert(args.end(), extra.begin(), extra.end());
    return nv::testing::runBinary(dir, args);
  }
  // Each dump, prefs or events command prints one line, so an index into the result is the
  // position of that command in the script. A line that is not JSON throws, which fails the test.
  static std::vector<json> lines(const RunResult& r) {
    std::vector<json> out;
    for (auto& line : r.outLines()) out.push_back(json::parse(line));
    return out;
  }
  // The names of the scenes loaded, in the order of an `events` line.
  static std::vector<std::string> scenes(const json& events) {
    std::vector<std::string> out;
    for (auto& e : events["events"])
      if (e["type"] == "scene") out.push_back(e["name"]);
    return out;
  }
  // Looks at the first object only, so the dump must have found at least one.
  static bool active(const json& dumpLine) { return dumpLine["objects"][0]["active"].get<bool>(); }
};

TEST_F(MenuFlow, PlayListGameAndBackKeyReturnToTheTitleMenu) {
  auto r =
      run("frames 2\n"
          "dump menu\n"
          "tap OnPlayClick\n"
          "dump minilist\n"
          "tap OnBurgerMakeClick\n"
          "frames 1\n"
          "key back\n"
          "frames 1\n"
          "dump menu\n"
          "events\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  // Three dumps and the events line. The commands that print nothing do not count.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0]["scene"], "Menu");
  EXPECT_TRUE(active(out[0]));
  EXPECT_TRUE(active(out[1]));
  EXPECT_EQ(out[2]["scene"], "Menu");
  EXPECT_TRUE(active(out[2])) << "the back key opens the title menu, not the list";
  // Boot is listed too, because the events reach back to the start of the program.
  EXPECT_EQ(scenes(out[3]), (std::vector<std::string>{"Boot", "Menu", "BurgerMake", "Menu"}));
}

TEST_F(MenuFlow, BackToTheListShowsTheStoredStars) {
  auto r =
      run("set-pref NomviaG1stars int 3\n"
          "set-pref NomviaG2stars int 1\n"
          "frames 2\n"
          "tap OnPlayClick\n"
          "set-pref Nomvia2help string done\n"
          "tap OnFoodPackerClick\n"
          "wait 21\n"
          "tap OnContinueClick\n"
          "wait 4\n"
          "tap OnMiniGamesClick\n"
          "frames 1\n"
          "dump minilist\n"
          "tap OnHomeClick\n"
          "tap OnPlayClick\n"
          "dump minilist\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 2u);
  // The first dump is taken on arriving from the game, the second after going to the title and
  // opening the list again. Both ways in must show the same stars.
  for (auto& line : out) {
    auto list = line["objects"][0];
    ASSERT_TRUE(list["active"].get<bool>());
    auto stars = list["components"]["MiniGamer"];
    // Five places per game, filled from the left: a stored 3 gives three gold and two empty, and a
    // stored 1 gives one gold and four empty.
    EXPECT_EQ(stars["feedthefoodstarcount"],
              json::parse(R"(["star_gold","star_gold","star_gold","star_slot","star_slot"])"));
    EXPECT_EQ(stars["servethefood"],
              json::parse(R"(["star_gold","star_slot","star_slot","star_slot","star_slot"])"));
  }
}

TEST_F(MenuFlow, SoundSwitchAndExitPopup) {
  auto r =
      run("frames 2\n"
          "tap OnSoundClick(false)\n"
          "dump sound_off\n"
          "key back\n"
          "frames 1\n"
          "dump popup\n"
          "tap ExitClick(false)\n"
          "key back\n"
          "frames 1\n"
          "tap ExitClick(true)\n"
          "frames 1\n"
          "dump menu\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  // The script asks for three dumps. The first popup is closed with false, and the second is
  // answered with true, which quits with exit code 0.
  ASSERT_EQ(out.size(), 2u) << "the quit answer ends the program before the last line";
  EXPECT_TRUE(active(out[0]));
  // The picture for sound off carries the button that turns it on again, so its handler holds the
  // opposite value.
  EXPECT_EQ(out[0]["objects"][0]["children"][0]["components"]["Button"]["handler"], "OnSoundClick(true)");
  EXPECT_TRUE(active(out[1]));
}

TEST_F(MenuFlow, ButtonClicksPlayOnTheObjectNamedAfterTheMenusField) {
  // One press, one click: the grown-ups' gear clicks through the menu's own source only.
  for (const char* button : {"OnPlayClick", "OnParentsClick"}) {
    SCOPED_TRACE(button);
    auto r = run(std::string("frames 2\n"
                             "events\n"
                             "tap ") +
                 button +
                 "\n"
                 "dump bsound\n"
                 "events\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto out = lines(r);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1]["objects"][0]["name"], "bsound");
    std::vector<json> clicks;
    for (auto& e : out[2]["events"])
      if (e["type"] == "sound" && e["clip"] == "click") clicks.push_back(e);
    // The inner braces list name and value pairs, which the JSON library turns into one object.
    // Comparing whole lists checks the number of clicks as well as the source: a second click, or
    // one from another object, would fail.
    EXPECT_EQ(clicks, (std::vector<json>{{{"type", "sound"}, {"clip", "click"}, {"source", "bsound"}}}));
  }
}

TEST_F(MenuFlow, StoreLinksInTheListOpenHttpsPages) {
  // The grown-up gate is off, as for automation: its own tests answer it.
  nv::testing::writeFile(dir / "kiosk.json", R"({"parental_gate":false})");
  auto r =
      run("frames 2\n"
          "tap OnPlayClick\n"
          "events\n"
          "tap OnTinfallDownload\n"
          "tap OnPulpreignDownload\n"
          "events\n",
          {"--config", "kiosk.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 2u);
  std::vector<std::string> urls;
  for (auto& e : out[1]["events"])
    if (e["type"] == "url") urls.push_back(e["url"]);
  ASSERT_EQ(urls.size(), 2u);
  for (auto& u : urls) EXPECT_EQ(u.rfind("https://", 0), 0u) << u;
  // Different addresses show that each button opens its own page.
  EXPECT_NE(urls[0], urls[1]);
}

}  // namespace

namespace {

TEST_F(MenuFlow, AKioskShowsNoQuitNoStoreLinksAndNoParentsCornerAndItsPopupStillCloses) {
  const std::string script =
      "frames 2\n"
      "dump menu\n"
      "tap OnPlayClick\n"
      "dump minilist\n"
      "tap OnHomeClick\n"
      "key back\n"
      "frames 1\n"
      "dump popup\n"
      "tap ExitClick(false)\n"
      "frames 1\n"
      "dump ExitPopup\n"
      "events\n";
  // The names of the active children of a dumped object.
  auto shown = [](const json& dumpLine) {
    std::vector<std::string> names;
    for (auto& child : dumpLine["objects"][0]["children"])
      if (child["active"].get<bool>()) names.push_back(child["name"]);
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The third case has both sources disagree, to show that the flag wins over a file saying false.
  // The last one is the control: the same buttons must be there without a kiosk, or their absence
  // would prove nothing.
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    const char* machineFile;  // etc-xdg/nomvia/config.json
    bool kiosk;
  } cases[] = {
      {"the flag", {"--kiosk"}, nullptr, true},
      {"the school's settings file", {}, R"({"kiosk":true})", true},
      {"the flag over a file that says no", {"--kiosk"}, R"({"kiosk":false})", true},
      {"no kiosk", {}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is shared by all the cases, so a file left by the case before would still apply
    // to this one.
    std::filesystem::remove_all(dir / "etc-xdg");
    if (c.machineFile) {
      std::filesystem::create_directories(dir / "etc-xdg" / "nomvia");
      nv::testing::writeFile(dir / "etc-xdg" / "nomvia" / "config.json", c.machineFile);
    }
    auto r = run(script, c.flags);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto out = lines(r);
    // Four dumps and one events line: title menu, list, open popup, closed popup, events.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(has(shown(out[0]), "OnParentsClick"), !c.kiosk);
    EXPECT_EQ(has(shown(out[1]), "OnTinfallDownload"), !c.kiosk);
    EXPECT_EQ(has(shown(out[1]), "OnPulpreignDownload"), !c.kiosk);
    // The popup opens; a kiosk's has only its way back: no quitting, no store row.
    if (c.kiosk)
      EXPECT_EQ(shown(out[2]), (std::vector<std::string>{"dim", "panel", "question", "ExitClick(false)"}));
    else EXPECT_TRUE(has(shown(out[2]), "ExitClick(true)"));
    EXPECT_TRUE(shown(out[3]).empty()) << "the popup closed";
    // No case may open a page, kiosk or not, because the script taps no store button.
    for (auto& e : out[4]["events"]) EXPECT_NE(e["type"], "url") << e;
  }
}

TEST_F(MenuFlow, SettingsFilesAddUpAndTheFlagsWinOverThemAll) {
  // Returns the text as displayed, after translation, which tells from outside which language
  // setting won. An empty string means that no line was printed. EXPECT is used because an ASSERT
  // cannot stand in a function that returns a value.
  auto subtitle = [&](std::vector<std::string> flags) {
    auto r = run("frames 2\ndump subtitle\n", std::move(flags));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto out = lines(r);
    return out.empty() ? std::string()
                       : out[0]["objects"][0]["components"]["Text"].value("shown", std::string());
  };
  auto write = [&](const std::filesystem::path& folder, const std::string& text) {
    std::filesystem::create_directories(folder / "nomvia");
    nv::testing::writeFile(folder / "nomvia" / "config.json", text);
  };
  // From here on each step adds one source and leaves the earlier ones in place, so every check
  // has the new source compete with all those before it.
  write(dir / "etc-xdg", R"({"language":"de","sound":false})");
  EXPECT_EQ(subtitle({}), "Leckere Minispiele!") << "the machine's file";
  write(dir / "config", R"({"language":"fr"})");
  // The escape is a no-break space before the exclamation mark; an ordinary space would not
  // compare equal.
  EXPECT_EQ(subtitle({}), "Des mini-jeux gourmands\u00a0!") << "the player's file wins over the machine's";
  nv::testing::writeFile(dir / "given.json", R"({"language":"it"})");
  EXPECT_EQ(subtitle({"--config", "given.json"}), "Minigiochi golosi!") << "--config wins over both";
  EXPECT_EQ(subtitle({"--config", "given.json", "--language", "nl"}), "Lekkere minispelletjes!")
      << "the flag wins over every file";

  // A broken machine file does not keep the child's game from starting: it is named and skipped,
  // the player's file still read. A broken file given with --config is a bad flag.
  write(dir / "etc-xdg", R"({"language":)");
  EXPECT_EQ(subtitle({}), "Des mini-jeux gourmands\u00a0!");
  auto r = run("frames 1\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("etc-xdg/nomvia/config.json: not valid JSON"), std::string::npos) << r.err;
  // The same broken file as above, now named by the flag: the program gives up with exit code 2
  // instead of skipping it.
  r = run("frames 1\n", {"--config", "etc-xdg/nomvia/config.json"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("etc-xdg/nomvia/config.json: not valid JSON"), std::string::npos) << r.err;
}

TEST_F(MenuFlow, MuteStartsSilentStoresNothingAndTheSwitchStillTurnsItOn) {
  auto r =
      run("frames 2\n"
          "dump menu\n"
          "prefs\n"
          "tap OnSoundClick(true)\n"
          "dump menu\n"
          "prefs\n",
          {"--mute"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0]["objects"][0]["components"]["Menu"]["volume"], 0);
  EXPECT_EQ(out[2]["objects"][0]["components"]["Menu"]["volume"], 1);
  for (int i : {1, 3}) EXPECT_FALSE(out[i]["prefs"].contains("sound")) << out[i];
}

TEST_F(MenuFlow, StoredValuesOutOfRangeNeverCrashAndAreNotRewritten) {
  // Covers a help step and a level far too high, a negative level, too many and too few stars, and
  // text where a number of coins belongs.
  const std::string edited =
      "set-pref Tapfoodhelp int 99\n"
      "set-pref MatchingCardLevel int 42\n"
      "set-pref BurgerMkLvl int -3\n"
      "set-pref NomviaG1stars int 9\n"
      "set-pref NomviaG2stars int -1\n"
      "set-pref NomviaCoins string lots\n";
  std::string visit = "frames 2\ntap OnPlayClick\n";
  // Goes through every row of the game table, so a game added there is visited without a change
  // here. The list must be open before a tile can be tapped, which is why each round ends by
  // loading the menu and opening it again.
  for (const GameRow& game : GameTable::Games())
    visit += std::string("tap ") + game.tile.handler + "\nwait 1\nload Menu\ntap OnPlayClick\n";
  auto r = run(edited + "prefs\n" + visit + "dump minilist\nprefs\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 3u);
  // The first prefs line comes after the edits but before any game was opened, the last after all
  // of them. Comparing the whole dumps also catches a key that a game added.
  EXPECT_EQ(out[0], out[2]) << "nothing was written back on its own";
  // A stored -1 is shown as no stars at all: five empty places.
  EXPECT_EQ(out[1]["objects"][0]["components"]["MiniGamer"]["servethefood"],
            json::parse(R"(["star_slot","star_slot","star_slot","star_slot","star_slot"])"));
}

}  // namespace

namespace {

TEST_F(MenuFlow, AConfiguredLinkThatIsNotHttpsOpensNothing) {
  nv::testing::writeFile(dir / "links.json",
                         R"({"parental_gate":false,"store":{"tinfall_url":"http://example.org/tinfall"}})");
  auto r =
      run("frames 2\ntap OnPlayClick\nevents\ntap OnTinfallDownload\nevents\n", {"--config", "links.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  // Two events lines; the second one, printed after the tap, is the one that is counted.
  ASSERT_EQ(out.size(), 2u);
  int urls = 0, logs = 0;
  for (auto& e : out[1]["events"]) {
    // The comparison is made first and adds 1 or 0. No page may open, and exactly one log entry
    // must record the refused link.
    urls += e["type"] == "url";
    logs += e["type"] == "log";
  }
  EXPECT_EQ(urls, 0);
  EXPECT_EQ(logs, 1) << out[1];
}

}  // namespace

namespace {

TEST_F(MenuFlow, AnAdNetworkThatNeverFillsShowsOneToastFromTheFirstFrame) {
  // A fill rate of 0 makes the ad requests fail, so the whole 20 s are spent on failures and
  // retries.
  nv::testing::writeFile(dir / "ads.json", R"({"ads":{"fill_rate":0}})");
  auto r = run("wait 20\nevents\n", {"--config", "ads.json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 1u);
  std::vector<std::string> toasts;
  int loads = 0;
  for (auto& e : out[0]["events"]) {
    if (e["type"] == "toast") toasts.push_back(e["text"]);
    // Counts an event only if both conditions hold. A retry in every frame would give about 1200
    // loads in 20 s at 60 frames a second, far above the limit of 6 below.
    loads += e["type"] == "ad" && e["call"] == "loadInterstitial";
  }
  ASSERT_EQ(toasts.size(), 1u);
  // Only the beginning and the separator are checked, which leaves the code and the message after
  // them free to vary.
  EXPECT_EQ(toasts[0].rfind("Faild errcode:", 0), 0u) << toasts[0];
  EXPECT_NE(toasts[0].find(" : "), std::string::npos) << toasts[0];
  EXPECT_LE(loads, 6) << "retries back off instead of running every frame";
}

}  // namespace

namespace {

TEST_F(MenuFlow, ALoadOnTheFirstLineWinsOverTheBootsOwnLoad) {
  auto r = run("load MatchingCards\nevents\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 1u);
  // The boot still loads its menu, but the scene the script asked for comes last and stays. No
  // frames command stands between the two script lines, so all three loads must be done by the
  // time events runs.
  EXPECT_EQ(scenes(out[0]), (std::vector<std::string>{"Boot", "Menu", "MatchingCards"}));
}

}  // namespace
