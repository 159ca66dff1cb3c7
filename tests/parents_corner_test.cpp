// The parents' corner through the real input path (the gate answered, its buttons tapped), its
// settings across a restart and under the config file, and the daily play-time limit on the
// automation's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binary_runner.h"

namespace {

using json = nlohmann::json;
using nv::testing::TempDir;

// One finished run of the game. `lines` holds each line of its standard output parsed as JSON, in
// the order the script's printing commands ran: a script with `events` and then `prefs` gives the
// events in lines[0] and the stored settings in lines[1].
struct Outcome {
  int exitCode;
  std::vector<json> lines;
  // Standard error as text. It explains a failed run in the assertions, and the tests of bad
  // stored values search it for the message that names the setting.
  std::string err;
};

// Calling this again with the same `dir` acts as a restart, since settings live in its data
// folder, while a new TempDir starts with an empty store. `extra` goes after the fixed arguments.
// An output line that is not JSON makes json::parse throw, which fails the test.
Outcome run(const TempDir& dir, const std::string& script, std::vector<std::string> extra = {}) {
  nv::testing::writeFile(dir / "s.script", script);
  // The fixed seed gives the gate the same first question in each run, so an answer read in one
  // run can be typed in the next.
  std::vector<std::string> args = {"--headless", "--seed",  "1", "--data-dir", (dir / "data").string(),
                                   "--script",   "s.script"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = nv::testing::runBinary(dir, args);
  Outcome out{r.exitCode, {}, r.err};
  for (const std::string& line : r.outLines()) out.lines.push_back(json::parse(line));
  return out;
}

// The first object named `name` in a dumped tree, or null.
const json* find(const json& object, const std::string& name) {
  // An object is checked before its children, so an outer one wins over a namesake inside it.
  // Indexing a const json by a missing key is undefined behaviour, so every object in the dump has
  // to carry "name" and "children".
  if (object["name"] == name) return &object;
  for (const json& child : object["children"])
    if (const json* found = find(child, name)) return found;
  // A pointer that is returned looks into the json passed in, so that json has to outlive it; no
  // copy is made.
  return nullptr;
}
// Searches a whole dump, root by root, where the other overload searches inside one object. Both
// take a json and a string, so the unused int is all that tells them apart: callers pass 0 to mean
// the dump.
const json* find(const json& dump, const std::string& name, int) {
  for (const json& root : dump["objects"])
    if (const json* found = find(root, name)) return found;
  return nullptr;
}

// Keeps the order in which the scenes were entered, so back() is the scene the game was in when
// `events` ran. Callers that use back() need at least one scene event in the list.
std::vector<std::string> scenesOf(const json& events) {
  std::vector<std::string> out;
  for (const json& e : events["events"])
    if (e["type"] == "scene") out.push_back(e["name"]);
  return out;
}

// The gate's answer in this seed's first question, read from a run that only opens it.
int gateAnswer(const TempDir& dir, const std::string& opening) {
  // `opening` is the script that brings the gate up. The run quits straight after the dump without
  // typing anything, so it adds no wrong answer to the store in `dir`.
  Outcome r = run(dir, opening + "dump ParentalGate\nquit\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const json* gate = r.lines.empty() ? nullptr : find(r.lines.back(), "ParentalGate", 0);
  // -1 stands for no gate in the dump or no output at all. No sum gives it, so a caller can assert
  // that the answer is above 0 before typing it.
  return gate ? (*gate)["components"]["ParentalGate"]["answer"].get<int>() : -1;
}

// The script lines that type `number` on the gate's pad and tap its tick.
std::string typeAnswer(int number) {
  std::string out;
  // One tap for each decimal digit, from the left: 12 gives ParentalGateDigit(1), then
  // ParentalGateDigit(2), and the tick follows below. A negative number would ask for a "-" key,
  // so only real answers belong here.
  for (char d : std::to_string(number)) out += "tap ParentalGateDigit(" + std::string(1, d) + ")\n";
  return out + "tap ParentalGateAnswer\n";
}

TEST(ParentsCorner, SettingsChosenThroughTheGateAreStoredAndLastAcrossARestart) {
  TempDir dir;
  const std::string open = "frames 3\ntap OnParentsClick\n";
  // The answer is read in a folder of its own, so that `dir` is still untouched when the wrong
  // answer is tried.
  TempDir probe;
  const int answer = gateAnswer(probe, open);
  ASSERT_GT(answer, 0);

  // The seed asks the same question here as in the probe, so one more than its answer is sure to
  // be wrong.
  Outcome wrong = run(dir, open + typeAnswer(answer + 1) + "frames 2\nevents\n");
  ASSERT_EQ(wrong.exitCode, 0) << wrong.err;
  EXPECT_EQ(scenesOf(wrong.lines[0]).back(), "Menu") << "a wrong answer keeps the corner shut";

  // Two steps up and one back try both directions: play time ends on 15 minutes, the first step
  // above no limit. The page has to be turned before gentle play is tapped. Everything is read
  // back twice, from the corner itself and from the store.
  Outcome set = run(dir, open + typeAnswer(answer) +
                             "frames 2\n"
                             "tap SetStartSound(false)\ntap SetVoice(false)\n"
                             "tap OnLanguageClick(1)\ntap OnLanguageClick(1)\ntap OnLanguageClick(-1)\n"
                             "tap OnPlayTimeClick(1)\ntap OnPlayTimeClick(1)\ntap OnPlayTimeClick(-1)\n"
                             "tap OnPageClick(1)\ntap SetGentlePlay(true)\ntap OnPageClick(1)\n"
                             "dump ParentsCorner\ndump value\nprefs\n");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  ASSERT_EQ(set.lines.size(), 3u);
  const json corner = set.lines[0]["objects"][0]["components"]["ParentsCorner"];
  EXPECT_EQ(corner["language"], "de");  // English, then the catalogues in order: de, es; back to de
  EXPECT_EQ(corner["dailyminutes"], 15);
  EXPECT_EQ(corner["gentleplay"], true);
  EXPECT_EQ(set.lines[1]["objects"][0]["components"]["Text"]["shown"], "Deutsch");
  const json prefs = set.lines[2]["prefs"];
  EXPECT_EQ(prefs["sound"], 0);
  EXPECT_EQ(prefs["voice"], 0);
  EXPECT_EQ(prefs["language"], "de");
  EXPECT_EQ(prefs["daily_minutes"], 15);
  EXPECT_EQ(prefs["gentle_play"], 1);

  // The next launch starts silent, in German, and no prompt is spoken even with sound switched on.
  Outcome again =
      run(dir,
          "frames 3\ndump menu\ntap OnSoundClick(true)\ntap OnPlayClick\ntap OnBurgerMakeClick\nwait "
          "1\nevents\ndump BurgerMaker\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // This dump comes after the script's `wait 1`, so a running clock would show about a second less
  // than 20.02.
  EXPECT_NEAR(again.lines[2]["objects"][0]["components"]["BurgerMaker"]["_timer"].get<double>(), 20.02, 1e-3)
      << "gentle play: the clock stands still";
  const json& menu = again.lines[0]["objects"][0];
  // The menu is dumped before the script taps the sound on, so this is the volume the launch
  // itself took from the store.
  EXPECT_EQ(menu["components"]["Menu"]["volume"], 0.0);
  EXPECT_EQ((*find(menu, "subtitle"))["components"]["Text"]["shown"], "Leckere Minispiele!");
  EXPECT_EQ((*find(menu, "subtitle"))["components"]["Text"]["text"], "Yummy mini games!")
      << "scripts keep the key";
  // Sound is on by the time the game opens, so a missing prompt is due to the voice setting and
  // not to the volume. Events without a source, such as scene changes, read as "" and pass.
  for (const json& e : again.lines[1]["events"]) EXPECT_NE(e.value("source", ""), "prompt");
}

// Each run is a new process on the same store, so what one run sees of the gate's count and lock
// can only come from what the run before left there.
TEST(ParentsCorner, TheGatesCountAndItsMinuteLockOutlastARestart) {
  TempDir dir;
  const std::string open = "frames 3\ntap OnParentsClick\n";
  const std::string wrong = typeAnswer(1);  // no sum comes to one digit
  // Gives a null json when the dump has no gate. Indexing that copy by a key yields null, so the
  // expectation fails instead of the test crashing. at() throws if the run printed too few lines.
  auto gate = [](const Outcome& r, size_t line) {
    const json* g = find(r.lines.at(line), "ParentalGate", 0);
    return g ? (*g)["components"]["ParentalGate"] : json();
  };
  Outcome two = run(dir, open + wrong + wrong + "dump ParentalGate\nquit\n");
  ASSERT_EQ(two.exitCode, 0) << two.err;
  EXPECT_EQ(gate(two, 0)["wronganswers"], 2);

  // After a restart the third wrong answer in a row still locks it.
  Outcome third = run(dir, open + "dump ParentalGate\n" + wrong + "dump ParentalGate\nquit\n");
  ASSERT_EQ(third.exitCode, 0) << third.err;
  // Dumped before this run's own wrong answer, so the 2 was loaded from the store; the dump after
  // it shows the third one closing the gate.
  EXPECT_EQ(gate(third, 0)["wronganswers"], 2);
  EXPECT_EQ(gate(third, 1)["locked"], true);

  // Started again within the minute: locked, and open again once the minute is over.
  Outcome again = run(dir, open + "dump ParentalGate\nwait 61\ndump ParentalGate\nprefs\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(gate(again, 0)["locked"], true);
  // 61 s is just over the minute, so the lock has run out whatever few frames passed before the
  // wait.
  EXPECT_EQ(gate(again, 1)["locked"], false);
  // Once the minute is over the count starts again from 0, while the end of the old lock stays in
  // the store as text.
  const json prefs = again.lines.at(2)["prefs"];
  EXPECT_EQ(prefs["gate_wrong_answers"], 0);
  EXPECT_TRUE(prefs["gate_locked_until"].is_string()) << prefs.dump();
}

// A stored lock holds only if it is text, reads as a time, and lies no more than about a minute
// ahead. The last case is half a minute after the script's 08:00 start and so locks; the others
// open the gate at once.
TEST(ParentsCorner, AnEditedGateLockNeverKeepsAGrownUpOutForLong) {
  struct Case {
    const char* edit;
    bool locked;  // when the gate opens
  };
  const Case cases[] = {
      {"set-pref gate_locked_until string 99999999999\n", false},  // far past a minute from now
      {"set-pref gate_locked_until string soon\n", false},
      {"set-pref gate_locked_until int 1767254430\n", false},    // a number, not the text it is kept as
      {"set-pref gate_locked_until string 1767254430\n", true},  // 08:00:30 on the script's first day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    // A fresh store for each case, so that one edit cannot decide the next case's result.
    TempDir dir;
    Outcome r = run(dir, std::string(c.edit) + "frames 3\ntap OnParentsClick\ndump ParentalGate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ((*find(r.lines.at(0), "ParentalGate", 0))["components"]["ParentalGate"]["locked"], c.locked);
  }
}

// The store and the config file disagree on purpose: German and silent in the store, French and
// sound on in the config. The config also turns the gate off, which is why the script goes into
// the corner without typing an answer.
TEST(ParentsCorner, TheConfigFileStillWinsAndItsRowsShowALock) {
  TempDir dir;
  nv::testing::writeFile(
      dir / "c.json", R"({"parental_gate": false, "language": "fr", "sound": true, "gentle_play": false})");
  Outcome r = run(dir,
                  "set-pref language string de\nset-pref sound int 0\nframes 3\ndump menu\n"
                  "tap OnParentsClick\nframes 2\ndump panel\ntap OnPlayTimeClick(1)\nprefs\n",
                  {"--config", (dir / "c.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 3u);
  const json& menu = r.lines[0]["objects"][0];
  // 1.0 although the stored sound is 0: the config's value is the one played.
  EXPECT_EQ(menu["components"]["Menu"]["volume"], 1.0);
  EXPECT_EQ((*find(menu, "subtitle"))["components"]["Text"]["shown"], "Des mini-jeux gourmands\u00a0!");
  const json& panel = r.lines[1]["objects"][0];
  // `index` is the number at the end of the objects' names, row0 and lock0 up to row6 and lock6.
  // `fixed` is true for the three settings the config file sets: sound, language and gentle play.
  struct Row {
    int index;
    bool fixed;
  } rows[] = {{0, true}, {1, false}, {2, true}, {3, false},
              {4, true}, {5, false}, {6, false}};  // sound, voice, language, play time, gentle, switch, still
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    // Exactly one of the two is active for each setting: the lock where the config decides, the
    // row with its controls where the player still can.
    EXPECT_EQ((*find(panel, "lock" + std::to_string(row.index)))["active"], row.fixed);
    EXPECT_EQ((*find(panel, "row" + std::to_string(row.index)))["active"], !row.fixed);
  }
  EXPECT_EQ(r.lines[2]["prefs"]["language"], "de") << "the stored choice waits under the config's";
  // Play time is not in the config, so its one step up from no limit is stored as usual.
  EXPECT_EQ(r.lines[2]["prefs"]["daily_minutes"], 15);
}

TEST(ParentsCorner, OneSwitchAndStillPicturesAreStoredAndTakeHoldAtTheNextLaunch) {
  TempDir dir;
  nv::testing::writeFile(dir / "c.json", R"({"parental_gate": false})");
  // Passed to each run of this test, since it is what lets the script into the corner without the
  // gate.
  const std::vector<std::string> config = {"--config", (dir / "c.json").string()};
  // Off, 1 s, 1.5 s, 2 s: three steps on; the still pictures on.
  Outcome set = run(dir,
                    "frames 3\ntap OnParentsClick\nframes 2\ntap OnPageClick(1)\n"
                    "tap OnSwitchClick(1)\ntap OnSwitchClick(1)\ntap OnSwitchClick(1)\n"
                    "tap SetReducedMotion(true)\ndump ParentsCorner\ndump row5\nprefs\n",
                    config);
  ASSERT_EQ(set.exitCode, 0) << set.err;
  ASSERT_EQ(set.lines.size(), 3u);
  const json corner = set.lines[0]["objects"][0]["components"]["ParentsCorner"];
  EXPECT_EQ(corner["switchScanning"], true);
  EXPECT_EQ(corner["switchSeconds"], 2.0);
  EXPECT_EQ(corner["reducedMotion"], true);
  EXPECT_EQ((*find(set.lines[1]["objects"][0], "value"))["components"]["Text"]["text"], "2 s");
  EXPECT_EQ(set.lines[2]["prefs"]["switch_scanning"], 1);
  // The step's length is stored as text, unlike the two switches around it, which are stored as 0
  // or 1.
  EXPECT_EQ(set.lines[2]["prefs"]["switch_seconds"], "2");
  EXPECT_EQ(set.lines[2]["prefs"]["reduced_motion"], 1);

  // The next launch: the menu stands still, and the highlight shows with no key and steps on
  // every 2 s by itself.
  Outcome again = run(dir,
                      "frames 3\ndump Canvas\nwait 1\ndump OnPlayClick\nwait 2\ndump OnPlayClick\n"
                      "set-pref language string de\n",
                      config);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // Three dumps give three lines; `set-pref` prints nothing. It comes last so that this run stays
  // in English and the next one starts in German.
  ASSERT_EQ(again.lines.size(), 3u);
  EXPECT_EQ(again.lines[0]["objects"][0]["components"]["IdleMotion"]["moving"], false);
  // About 1 s after the start the first 2 s step is not over, so the highlight is still on its
  // first button. The second dump, at about 3 s, falls after that step and before the one at 4 s.
  EXPECT_EQ(again.lines[1]["highlight"], "OnPlayClick");
  EXPECT_NE(again.lines[2]["highlight"], "OnPlayClick");

  // Back down from 2 s past 1.5 s and 1 s to off, in the German corner: "1,5 s", then "Aus".
  Outcome off = run(
      dir,
      "frames 3\ntap OnParentsClick\nframes 2\ntap OnPageClick(1)\n"
      "tap OnSwitchClick(-1)\ndump row5\ntap OnSwitchClick(-1)\ntap OnSwitchClick(-1)\ndump row5\nprefs\n",
      config);
  ASSERT_EQ(off.exitCode, 0) << off.err;
  ASSERT_EQ(off.lines.size(), 3u);
  EXPECT_EQ((*find(off.lines[0]["objects"][0], "value"))["components"]["Text"]["shown"], "1,5 s");
  EXPECT_EQ((*find(off.lines[1]["objects"][0], "value"))["components"]["Text"]["shown"], "Aus");
  EXPECT_EQ(off.lines[2]["prefs"]["switch_scanning"], 0);
  EXPECT_EQ(off.lines[2]["prefs"]["switch_seconds"], "1") << "the last step kept for the next time";
}

// The three values are above the range, below it, and not a number. Each must be reported, played
// as 1.5 s and left in the store as it was.
TEST(ParentsCorner, AScanStepOutOfRangeIsNamedAndPlayedAsTheDefault) {
  TempDir dir;
  for (const std::string stored : {"9", "0.1", "soon"}) {
    SCOPED_TRACE(stored);
    // The value is stored by a run of its own, because the game takes these settings up when it
    // launches.
    Outcome r =
        run(dir, "set-pref switch_scanning int 1\nset-pref switch_seconds string " + stored + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The two dumps stand on either side of 1.5 s, at about 1.4 s and 1.6 s. A step cut to the
    // nearest limit would fail: 5 s would not have moved on by the second dump.
    Outcome next = run(dir, "frames 3\nwait 1.4\ndump OnPlayClick\nwait 0.2\ndump OnPlayClick\nprefs\n");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.err.find("\"switch_seconds\" must be from 0.5 to 5 seconds"), std::string::npos)
        << next.err;
    EXPECT_EQ(next.lines[0]["highlight"], "OnPlayClick");
    EXPECT_NE(next.lines[1]["highlight"], "OnPlayClick") << "stepped at 1.5 s";
    EXPECT_EQ(next.lines[2]["prefs"]["switch_seconds"], stored) << "the stored value is kept";
  }
}

// The runs share one store and follow one another: the day is used up, a restart stays at rest,
// the next day opens the menu, and a grown-up lifts the rest. Each run's clock starts again on
// 2026-01-01, so their order matters.
TEST(PlayClock, AUsedUpDayEndsTheRoundThenRestsUntilTheNextDayOrAGrownUp) {
  TempDir dir;
  // Burger Maker's round ends by itself on its clock, so a minute's limit runs out mid-round.
  const std::string play = "frames 3\ntap OnPlayClick\ntap OnBurgerMakeClick\n";
  Outcome first = run(
      dir, "set-pref daily_minutes int 1\n" + play + "wait 55\ndump BurgerMaker\nwait 60\nevents\nprefs\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(first.lines.size(), 3u);
  EXPECT_EQ(first.lines[0]["scene"], "BurgerMake") << "still playing before the minute is up";
  std::vector<std::string> scenes = scenesOf(first.lines[1]);
  // The next check reads the last entry but one, and with fewer than two scenes the unsigned
  // size() - 2 would wrap round.
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[scenes.size() - 2], "BurgerMake");
  EXPECT_EQ(scenes.back(), "TimeToRest");
  // Either sound will do, as the round may end complete or out of time. With BurgerMake directly
  // before TimeToRest above, it shows the round was played to its end and not cut off at the
  // minute.
  bool roundEnded = false;
  for (const json& e : first.lines[1]["events"])
    roundEnded =
        roundEnded || (e["type"] == "sound" && (e["source"] == "complete" || e["source"] == "timeup"));
  EXPECT_TRUE(roundEnded) << "the round's result panel showed before the rest";
  EXPECT_EQ(first.lines[2]["prefs"]["play_day"], "2026-01-01");
  EXPECT_GE(first.lines[2]["prefs"]["play_seconds"].get<int>(), 60);

  // The same day after a restart: the rest screen at once, whatever is tapped.
  Outcome later = run(dir, "frames 3\nload Menu\nframes 3\nevents\n");
  ASSERT_EQ(later.exitCode, 0) << later.err;
  // `load Menu` asks for the menu outright, and the rest screen still comes last.
  EXPECT_EQ(scenesOf(later.lines[0]).back(), "TimeToRest");

  // The next day (16 h on, one frame a second) it goes back to the menu by itself.
  Outcome nextDay = run(dir, "frames 3\nwait 57600\nevents\nprefs\n", {"--fps", "1"});
  ASSERT_EQ(nextDay.exitCode, 0) << nextDay.err;
  // 57600 s is 16 × 3600, which takes the clock from 08:00 to midnight; the three one-second
  // frames before the wait carry it just past.
  EXPECT_EQ(scenesOf(nextDay.lines[0]).back(), "Menu");

  // A grown-up lifts it for the rest of the day through the gate.
  Outcome lifted = run(dir,
                       "set-pref play_day string 2026-01-01\nset-pref play_seconds int 600\nframes 3\n"
                       "tap OnGrownUpClick\ndump ParentalGate\nquit\n");
  // The limit of 1 minute is still stored from the first run, so 600 s played means a used-up day.
  // The edit names 2026-01-01 because that is the day this run and the next one start on.
  ASSERT_EQ(lifted.exitCode, 0) << lifted.err;
  // The next run opens the same gate from the same seed, so it asks for this same sum.
  const int answer = (*find(lifted.lines[0], "ParentalGate", 0))["components"]["ParentalGate"]["answer"];
  Outcome lift =
      run(dir, "frames 3\ntap OnGrownUpClick\n" + typeAnswer(answer) + "frames 3\nevents\nprefs\n");
  ASSERT_EQ(lift.exitCode, 0) << lift.err;
  EXPECT_EQ(scenesOf(lift.lines[0]).back(), "Menu");
  // The lift is stored as a date, which ties it to that one day.
  EXPECT_EQ(lift.lines[1]["prefs"]["rest_lifted_day"], "2026-01-01");
}

// The limit is 60 s, and a round that does not end gets about 60 s more. The first check, after
// 110 s, comes before those 120 s are over, and the second, after 125 s, comes after them.
TEST(PlayClock, AnIdleRoundPastAUsedUpDayGetsAMinuteMore) {
  // Rounds that never end by themselves while the child waits.
  struct Case {
    const char* why;
    // `prefs` is a piece of script run before the first frame, empty when the case needs no
    // settings; `button` is the tap that starts the game.
    std::string prefs, button;
  };
  const Case cases[] = {
      {"Feed the Food's clock stands still in gentle play",
       "set-pref gentle_play int 1\nset-pref Tapfoodhelp int 6\n", "OnFoodFeedClick"},
      {"a beginner's first tower piece turns back", "", "OnSandwitchTowerClick"},
      {"cards never turned use no moves", "", "OnMatchingCardsClick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    Outcome r = run(dir, "set-pref daily_minutes int 1\n" + c.prefs + "frames 3\ntap OnPlayClick\ntap " +
                             c.button + "\nwait 110\nevents\nwait 15\nevents\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_NE(scenesOf(r.lines[0]).back(), "TimeToRest") << "still playing a while past the minute";
    std::vector<std::string> later = scenesOf(r.lines[1]);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later.back(), "TimeToRest");
  }
}

// In both cases the stored day has to stay used up. 2147483646 is one below the largest int, so
// adding a 150 s wait would overflow; the count is instead held at 86400, the seconds in a day. In
// the other case the stored day lies four days ahead of the clock.
TEST(PlayClock, AStoreEditedPastADayOrAClockPutBackLiftsNoUsedUpLimit) {
  struct Case {
    const char* what;
    std::string before, day, after;  // the edit comes between
    int seconds;                     // play_seconds as edited, and as stored at the end
    int storedSeconds;
  };
  const Case cases[] = {
      // In a game the seconds join the stored ones: near the largest int they must not wrap round.
      {"seconds near the largest int", "load BurgerMake\n", "2026-01-01", "wait 150\n", 2147483646, 86400},
      {"the clock put back before the last day played", "", "2026-01-05", "frames 3\n", 600, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Outcome r = run(dir, "set-pref daily_minutes int 1\n" + c.before + "set-pref play_day string " + c.day +
                             "\nset-pref play_seconds int " + std::to_string(c.seconds) + "\n" + c.after +
                             "frames 3\nevents\nprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(scenesOf(r.lines[0]).back(), "TimeToRest");
    EXPECT_EQ(r.lines[1]["prefs"]["play_seconds"], c.storedSeconds);
    // The run's own date is 2026-01-01, so in the second case the later stored day is kept and not
    // replaced by today's.
    EXPECT_EQ(r.lines[1]["prefs"]["play_day"], c.day) << "no fresh day";
  }
}

// -5 and 1441 lie outside 0 to 1440 and "ten" is no number, so each is reported and no rest comes.
// 30 is a good limit, and with 86400 s already played it must bring the rest screen.
TEST(PlayClock, AStoredLimitOutOfItsRangeIsNamedOnceAndMeansNoLimit) {
  struct Case {
    const char* stored;
    bool named;
  };
  const Case cases[] = {{"int -5", true}, {"int 1441", true}, {"string ten", true}, {"int 30", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir;
    Outcome edit = run(dir, std::string("set-pref daily_minutes ") + c.stored +
                                "\nset-pref play_day string 2026-01-01\nset-pref play_seconds int 86400\n");
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    Outcome r = run(dir, "frames 5\nevents\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    size_t at =
        r.err.find("stored setting \"daily_minutes\" is not whole minutes from 0 to 1440; using no limit");
    EXPECT_EQ(at != std::string::npos, c.named) << r.err;
    // Skipped for the good limit, where `at` is npos and adding to it would wrap round.
    if (at != std::string::npos) {
      // The setting's name takes up characters 16 to 28 of the message, so searching from 40 on
      // skips that mention and finds only a second report.
      EXPECT_EQ(r.err.find("daily_minutes", at + 40), std::string::npos) << "once";
    }
    std::vector<std::string> scenes = scenesOf(r.lines[0]);
    // The rest scene is entered once and not again on each of the frames that follow.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "TimeToRest"), c.named ? 0 : 1);
  }
}

// The store is new and sets no limit, so 90 s in a game must leave no play_seconds key at all, not
// even a 0.
TEST(PlayClock, WithNoLimitNothingIsCountedOrStored) {
  TempDir dir;
  Outcome r = run(dir, "frames 3\ntap OnPlayClick\ntap OnBurgerMakeClick\nwait 90\nevents\nprefs\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const std::string& scene : scenesOf(r.lines[0])) EXPECT_NE(scene, "TimeToRest");
  EXPECT_FALSE(r.lines[1]["prefs"].contains("play_seconds"));
}

}  // namespace
