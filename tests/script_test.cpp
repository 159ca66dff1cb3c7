/*
 * Checks the script language in two ways: parseScriptLine is called directly on good and bad
 * lines, and whole scripts are run by the real binary through runBinary. ScriptRun writes a script
 * into its temporary directory, starts the program there headless, and turns each stdout line into
 * JSON for the test to examine. Runs within one test share a data directory, so preferences carry
 * over from one to the next. Many expected values are frame counts: a tap costs two frames, a load
 * or a raw pointer event one, and dump, prefs and events none.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "platform/automation/ScriptDriver.h"
#include "platform/core/Events.h"

namespace nv {
namespace {

using nlohmann::json;
using testing::readFile;
using testing::runBinary;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;
using Kind = ScriptCommand::Kind;

// Parsing one line -------------------------------------------------------------

std::optional<ScriptCommand> parsed(const std::string& line) {
  // The line number 7 is arbitrary but fixed; ReadsEveryCommandForm checks that it comes back in
  // the command. A blank line parses successfully into an empty optional, so callers must test the
  // result before dereferencing it. A parse error is recorded here without ending the calling
  // test.
  std::optional<ScriptCommand> out;
  std::string error;
  EXPECT_TRUE(parseScriptLine(line, 7, out, error)) << line << ": " << error;
  return out;
}

TEST(ScriptParse, ReadsEveryCommandForm) {
  struct Case {
    std::string line;
    Kind kind;
    std::vector<std::string> args;
  };
  // The odd spellings carry the edge cases: blanks around a command are dropped, a trailing
  // carriage return is no part of quit, a comment may follow an argument, and .PNG is as good as
  // .png. Numbers go into fields of their own, read after the loop, except that ads settings keep
  // their words as written.
  const std::vector<Case> cases = {
      {"frames 10", Kind::Frames, {}},
      {"wait 1.5", Kind::Wait, {}},
      {"tap mlevel/#0/#5", Kind::Tap, {"mlevel/#0/#5"}},
      {"  down 10 20.5  ", Kind::Down, {}},
      {"move -3 4", Kind::Move, {}},
      {"up 0 0", Kind::Up, {}},
      {"drag a b", Kind::Drag, {"a", "b"}},
      {"key back", Kind::KeyBack, {}},
      {"key tab", Kind::Key, {"tab"}},
      {"key enter", Kind::Key, {"enter"}},
      {"key down", Kind::Key, {"down"}},
      {"load Menu", Kind::Load, {"Menu"}},
      {"pause", Kind::Pause, {}},
      {"resume", Kind::Resume, {}},
      {"dump", Kind::Dump, {}},
      {"dump complete/#2/#0 # the panel", Kind::Dump, {"complete/#2/#0"}},
      {"prefs", Kind::Prefs, {}},
      {"set-pref NomviaCoins int -40", Kind::SetPref, {"NomviaCoins"}},
      {"del-pref NomviaCoins", Kind::DelPref, {"NomviaCoins"}},
      {"events", Kind::Events, {}},
      {"ads interstitial-load-fails 509 No fill today",
       Kind::Ads,
       {"interstitial-load-fails", "509", "No", "fill", "today"}},
      {"ads video-outcome closed", Kind::Ads, {"video-outcome", "closed"}},
      {"shot out/a.PNG", Kind::Shot, {"out/a.PNG"}},
      {"quit\r", Kind::Quit, {}},
  };
  for (const Case& c : cases) {
    auto command = parsed(c.line);
    ASSERT_TRUE(command) << c.line;
    EXPECT_EQ(command->kind, c.kind) << c.line;
    EXPECT_EQ(command->args, c.args) << c.line;
    EXPECT_EQ(command->line, 7);
  }
  EXPECT_EQ(parsed("frames 10")->frames, 10);
  EXPECT_DOUBLE_EQ(parsed("wait 1.5")->seconds, 1.5);
  EXPECT_EQ(parsed("down 10 20.5")->point, (Vec2{10, 20.5f}));
  EXPECT_EQ(parsed("drag a b")->frames, 10) << "default drag frames";
  EXPECT_EQ(parsed("drag a b 3")->frames, 3);
  EXPECT_EQ(parsed("set-pref K int -40")->number, -40);
  EXPECT_TRUE(parsed("set-pref K int -40")->intValue);
}

TEST(ScriptParse, StringPrefValuesTakeTheRestOfTheLineOrAQuotedString) {
  // Unquoted text runs to the end of the line or to a comment, keeping the two spaces inside
  // "hello  world" but losing the one before #. Quotes are needed for an empty value, for outer
  // spaces and for a literal #. Escapes inside them are decoded, so the one for é becomes the two
  // UTF-8 bytes c3 a9.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"set-pref Name string hello  world", "hello  world"},
      {"set-pref Name string hello # comment", "hello"},
      {R"(set-pref Name string "")", ""},
      {R"(set-pref Name string " #1 \u00e9 ")", " #1 \xc3\xa9 "},
  };
  for (auto& [line, value] : cases) {
    auto command = parsed(line);
    ASSERT_TRUE(command) << line;
    EXPECT_FALSE(command->intValue);
    EXPECT_EQ(command->value, value) << line;
  }
}

TEST(ScriptParse, BlankAndCommentLinesAreNoCommand) {
  for (const char* line : {"", "   ", "\t\r", "# note", "   # frames 3"}) EXPECT_FALSE(parsed(line)) << line;
}

TEST(ScriptParse, RejectsMalformedLinesSayingWhy) {
  // Each message is matched as a part of the error, so the wording around it may change. Several
  // values probe a limit: 2147483648 is one more than a 32-bit int holds, and a drag needs at
  // least 1 frame. Key names are case-sensitive, hence Tab is refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump 3", "unknown command \"jump\""},
      {"frames", "expected: frames N"},
      {"frames -1", "\"-1\" is not a whole number of frames"},
      {"frames 1.5", "is not a whole number of frames"},
      {"frames 3 4", "expected: frames N"},
      {"wait -1", "\"-1\" is not a number of seconds"},
      {"wait nan", "is not a number of seconds"},
      {"wait 0x10", "is not a number of seconds"},
      {"tap", "expected: tap NAME"},
      {"tap a b", "expected: tap NAME"},
      {"down 1", "expected: down X Y"},
      {"move a b", "X and Y must be numbers"},
      {"drag a", "expected: drag NAME1 NAME2 [FRAMES]"},
      {"drag a b 0", "\"0\" is not a whole number of frames from 1"},
      {"key home", "expected: key back|tab|space|enter|left|right|up|down"},
      {"key tab tab", "expected: key back|tab"},
      {"key Tab", "expected: key back|tab"},
      {"load", "expected: load SCENE"},
      {"pause now", "expected: pause"},
      {"dump a b", "expected: dump [NAME]"},
      {"set-pref K float 1", "type must be int or string"},
      {"set-pref K int 2147483648", "is not a whole number from"},
      {"set-pref K int", "expected: set-pref KEY int|string VALUE"},
      {R"(set-pref K string "open)", "bad quoted string"},
      {"del-pref", "expected: del-pref KEY"},
      {"ads", "expected: ads"},
      {"ads video-available 2", "expected: ads video-available 0|1"},
      {"ads interstitial-ready yes", "expected: ads interstitial-ready 0|1"},
      {"ads video-outcome maybe", "expected: ads video-outcome rewarded|closed"},
      {"ads video-seconds -2", "is not a number of seconds"},
      {"ads fill-rate 1.5", "a chance from 0 to 1"},
      {"ads video-show-fails x broken", "CODE a whole number"},
      {"ads video-show-fails 3", "CODE DESC"},
      {"ads free-lunch 1", "unknown ads setting \"free-lunch\""},
      {"ads video-seconds 4000", "from 0 to 3600"},
      {"ads show-failure-rate -0.1", "a chance from 0 to 1"},
      {"ads interstitial-load-fails 99999999999 x", "CODE a whole number"},
      {"shot picture.jpg", "must end in .png"},
      {"quit now", "expected: quit"},
  };
  for (auto& [line, message] : cases) {
    std::optional<ScriptCommand> out;
    std::string error;
    EXPECT_FALSE(parseScriptLine(line, 1, out, error)) << line;
    EXPECT_NE(error.find(message), std::string::npos) << line << " -> " << error;
  }
}

// Running the binary -----------------------------------------------------------

TEST(ScriptEvents, AreRecordedOnlyForAScriptThatReadsThem) {
  auto commands = [](const std::string& line) { return std::vector<ScriptCommand>{*parsed(line)}; };
  // Recording is a process-wide switch, so it is turned off first in case another test left it on.
  // Building a ScriptDriver turns it on when its commands include events, and it stays on after
  // the driver is gone. The one event taken at the end is the second record, the first having been
  // dropped.
  PlatformEvents::setRecording(false);
  PlatformEvents::record({{"type", "log"}, {"text", "nobody reads this"}});
  EXPECT_TRUE(PlatformEvents::pending().empty());
  { ScriptDriver quiet(commands("frames 1"), 60); }
  EXPECT_FALSE(PlatformEvents::recording());
  { ScriptDriver reader(commands("events"), 60); }
  EXPECT_TRUE(PlatformEvents::recording());
  PlatformEvents::record({{"type", "log"}, {"text", "read"}});
  EXPECT_EQ(PlatformEvents::take().size(), 1u);
}

class ScriptRun : public ::testing::Test {
 protected:
  // A new fixture is built for each test, so the data directory starts out missing and is then
  // shared by all runs of that test.
  TempDir dir;

  // Runs `script` from a file; every stdout line must be one JSON value.
  RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
    // The script is passed by a name relative to the directory it was written in, so the program
    // has to run with dir as its working directory. Arguments in extra come after the fixed ones.
    writeFile(dir / "test.script", script);
    std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--scene", "Test",
                                     "--script",   "test.script"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runBinary(dir, args);
  }
  static std::vector<json> lines(const RunResult& r) {
    std::vector<json> out;
    for (auto& line : r.outLines()) {
      json j = json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "not one JSON line: " << line;
      out.push_back(j);
    }
    return out;
  }
  // The first object named `name` in a dump, depth first.
  static const json* find(const json& objects, const std::string& name) {
    // The result points into the JSON passed in, so that value has to outlive it. No match at any
    // depth gives null, which callers must rule out before reading from it.
    for (auto& o : objects) {
      if (o["name"] == name) return &o;
      if (auto* hit = find(o["children"], name)) return hit;
    }
    return nullptr;
  }
};

TEST_F(ScriptRun, TapGoesThroughTheRealInputPath) {
  // Frames add up across the script: the first tap ends at frame 2, the dump costs nothing, and
  // two more taps end at 6. A dump of a named object holds that object at the top level, hence
  // objects[0], while the full dump has to be searched with find.
  auto r = run("tap Box\ndump Box\ntap Box\ntap OnCountClick\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["frame"], 2) << "a tap is two frames: down, then up";
  EXPECT_EQ(out[0]["objects"][0]["components"]["TapCounter"]["taps"], 1);

  const json& world = out[1]["objects"];
  EXPECT_EQ(out[1]["frame"], 6);
  EXPECT_EQ((*find(world, "Box"))["components"]["TapCounter"]["taps"], 2);
  EXPECT_EQ((*find(world, "TapsLabel"))["components"]["Text"]["text"], "Taps: 2");
  EXPECT_EQ((*find(world, "OnCountClick"))["components"]["ClickCounter"]["clicks"], 1);
  EXPECT_EQ((*find(world, "ClicksLabel"))["components"]["Text"]["text"], "Clicks: 1");
}

TEST_F(ScriptRun, HighlightKeysMoveAndPressThroughThePointerAndDumpNamesTheHighlight) {
  auto r = run("dump\nkey tab\ndump\nkey enter\ndump Box\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FALSE(out[0].contains("highlight")) << "no key yet: the dump is as it always was";
  EXPECT_EQ(out[1]["highlight"], "Box") << "the scene's own target before its buttons";
  EXPECT_EQ(out[1]["frame"], 1) << "a move is one frame";
  EXPECT_EQ(out[2]["frame"], 3) << "a press is two: down, then up";
  EXPECT_EQ(out[2]["objects"][0]["components"]["TapCounter"]["taps"], 1);
  // Reading order from the box: the video button, then the count button; Tab twice.
  auto again = run("key tab\nkey tab\nkey tab\nkey space\ndump OnCountClick\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  auto after = lines(again);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]["highlight"], "OnCountClick");
  EXPECT_EQ(after[0]["objects"][0]["components"]["ClickCounter"]["clicks"], 1);
}

TEST(ScriptDoc, TheGuideNamesEveryKeyTheScriptTakes) {
  const std::string guide = readFile(std::filesystem::path(NOMVIA_SOURCE_DIR) / "docs/automation.md");
  for (const char* word : {"back", "tab", "space", "enter", "left", "right", "up", "down"}) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(parsed(std::string("key ") + word).has_value());
    // The closing backquote is part of the search, so a key counts as documented only when written
    // out as a command of its own. The list of words is kept by hand and has to follow the
    // parser's.
    EXPECT_NE(guide.find(std::string("`key ") + word + "`"), std::string::npos);
  }
}

TEST_F(ScriptRun, RawPointerEventsAndDragUseWindowPixels) {
  auto first = run("dump Box\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  json box = lines(first)[0]["objects"][0];
  ASSERT_TRUE(box["screen"].is_array());
  std::string x = box["screen"][0].dump(), y = box["screen"][1].dump();

  auto r = run("down 1 1\nup 1 1\ndown " + x + " " + y + "\nmove " + x + " " + y + "\nup " + x + " " + y +
               "\ndrag Box Spinner 4\ndump Box\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Five raw events make 5 frames and a drag of 4 makes 4 + 2, so 11 in all. The drag counts as a
  // tap on the box although it is released over the spinner.
  json after = lines(r)[0];
  EXPECT_EQ(after["frame"], 5 + 6) << "one frame per raw event, FRAMES + 2 per drag";
  EXPECT_EQ(after["objects"][0]["components"]["TapCounter"]["taps"], 2)
      << "the corner misses, the centre and the drag hit";
}

TEST_F(ScriptRun, DumpShowsTheTreeWithStableNumbers) {
  // A path step is either a child's number, as in #0, or its name, as in Caption. Nothing before
  // the first dump runs a frame, so it shows the scene at frame 0 and time 0.
  auto r = run("dump\ndump Canvas/#0\ndump OnCountClick/Caption\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0]["scene"], "Test");
  EXPECT_EQ(out[0]["frame"], 0);
  EXPECT_EQ(out[0]["time"], 0);

  const json* box = find(out[0]["objects"], "Box");
  ASSERT_TRUE(box);
  for (const char* key :
       {"name", "active", "visible", "pos", "lpos", "scale", "rot", "screen", "components", "children"})
    EXPECT_TRUE(box->contains(key)) << key;
  EXPECT_EQ((*box)["pos"], json({2, 3, 0}));
  EXPECT_EQ((*box)["scale"], json({1, 1, 1}));
  EXPECT_TRUE((*box)["visible"]);
  EXPECT_TRUE((*box)["components"].contains("SpriteRenderer"));
  EXPECT_TRUE((*box)["components"].contains("BoxCollider"));

  const json* hidden = find(out[0]["objects"], "Hidden");
  ASSERT_TRUE(hidden);
  EXPECT_FALSE((*hidden)["active"]);
  EXPECT_FALSE((*hidden)["visible"]);
  EXPECT_TRUE((*hidden)["screen"].is_null());

  EXPECT_EQ(out[1]["objects"].size(), 1u);
  EXPECT_EQ(out[1]["objects"][0]["name"], "Title");
  EXPECT_EQ(out[1]["objects"][0]["components"]["Text"]["text"], "Test");
  EXPECT_EQ(out[2]["objects"][0]["name"], "Caption");

  // The same script gives the same bytes.
  EXPECT_EQ(run("frames 7\ndump\n").out, run("frames 7\ndump\n").out);
}

TEST_F(ScriptRun, TweensAndDelayedCallsRunOnFrameTime) {
  // At 60 frames a second wait 0.25 is 15 frames, so the second and third dumps are at frame 1 +
  // 15 = 16, about 0.27 s in, when the chime is still silent. Another 30 frames bring it to frame
  // 46, about 0.77 s, and by then it has rung.
  auto r = run("frames 1\ndump Spinner\nwait 0.25\ndump Spinner\ndump Chime\nwait 0.5\ndump Chime\nevents\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 5u);
  double before = out[0]["objects"][0]["rot"][2], after = out[1]["objects"][0]["rot"][2];
  EXPECT_NEAR(after - before, 45, 1.0) << "a quarter of a second of a 2 s turn is 45 degrees";
  EXPECT_EQ(out[1]["frame"], 16);
  EXPECT_FALSE(out[2]["objects"][0]["components"]["Chime"]["rang"]);
  EXPECT_TRUE(out[3]["objects"][0]["components"]["Chime"]["rang"]);
  EXPECT_NE(out[4].dump().find("test scene: chime"), std::string::npos) << out[4];
}

TEST_F(ScriptRun, WaitCountsFramesAtTheGivenFps) {
  // The frame rate turns seconds into frames: 1 s x 30 = 30, then 0.1 s x 30 = 3 more. Since 0.1
  // has no exact binary form, rounding the product up carelessly could give 34 instead of 33.
  auto r = run("wait 1\ndump Box\nwait 0.1\ndump Box\n", {"--fps", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  EXPECT_EQ(out[0]["frame"], 30);
  EXPECT_EQ(out[0]["time"], 1);
  EXPECT_EQ(out[1]["frame"], 33) << "0.1 s at 30 fps is exactly 3 frames";
}

TEST_F(ScriptRun, PrefsChangeTheStoreAndPersistAcrossRuns) {
  auto first =
      run("set-pref NomviaCoins int 40\nset-pref Name string hello world\nset-pref Gone int 1\n"
          "del-pref Gone\nprefs\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  json expected = {{"prefs", {{"Name", "hello world"}, {"NomviaCoins", 40}}}};
  EXPECT_EQ(lines(first).at(0), expected);

  auto second = run("prefs\nset-pref NomviaCoins string forty\ndel-pref Name\nprefs\n");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  auto out = lines(second);
  EXPECT_EQ(out.at(0), expected) << "stored by the first run";
  EXPECT_EQ(out.at(1), json({{"prefs", {{"NomviaCoins", "forty"}}}}));
}

TEST_F(ScriptRun, EventsReportTheSceneLoadOnceAndPauseReachesTheScene) {
  // Three events lines and two dumps make the five outputs. The first reports the scene opened at
  // the start, before any frame, and the second the reload of that same scene. Pausing takes no
  // frame, so the dump after it is still at frame 1.
  auto r = run("events\nload Test\nevents\nevents\npause\ndump AppState\nresume\nkey back\ndump AppState\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 5u);
  json scene = {{"type", "scene"}, {"name", "Test"}};
  auto sceneEvents = [&](const json& events) {
    int n = 0;
    for (auto& e : events["events"]) n += e == scene;
    return n;
  };
  EXPECT_EQ(sceneEvents(out[0]), 1) << out[0];
  EXPECT_EQ(sceneEvents(out[1]), 1) << out[1];
  EXPECT_EQ(out[2], json({{"events", json::array()}})) << "events forgets what it printed";

  EXPECT_EQ(out[3]["frame"], 1) << "load runs one frame";
  EXPECT_EQ(out[3]["objects"][0]["components"]["AppState"],
            json({{"paused", true}, {"pauses", 1}, {"backs", 0}}));
  EXPECT_EQ(out[4]["objects"][0]["components"]["AppState"],
            json({{"paused", false}, {"pauses", 1}, {"backs", 1}}));
}

TEST_F(ScriptRun, ShotWritesAPngOfTheWindowSize) {
  auto r = run("frames 2\nshot frame.png\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string png = readFile(dir / "frame.png");
  // Bytes 16 to 23 are read below: a PNG starts with 8 bytes of signature, then the 4-byte length
  // and 4-byte type of its first chunk, then width and height as big-endian 32-bit numbers.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The casts matter where char is signed: a byte of 0x80 or more would otherwise turn negative
  // and spoil the bits above it. For the width, 00 00 02 1c gives 2 x 256 + 28 = 540.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 540);
  EXPECT_EQ(be32(20), 960);
}

TEST_F(ScriptRun, AFullScreenAdHoldsTheScenesWhileFramesAdvanceIt) {
  // The video opens on the tap's release (frame 4); while it plays the scenes get no frames.
  auto r = run(
      "frames 2\ntap OnVideoClick\nframes 30\ndump OnVideoClick\nwait 1\ndump OnVideoClick\n"
      "ads video-outcome closed\nads video-seconds 0.5\ntap OnVideoClick\nwait 1\n"
      "dump OnVideoClick\nads video-available 0\nframes 1\ntap OnVideoClick\nwait 1\ndump OnVideoClick\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto out = lines(r);
  ASSERT_EQ(out.size(), 4u);
  // Frames are counted for the scenes, not for the ad. The 30 frames after the first tap all go to
  // the video, so the count stays 4; the wait of 60 first finishes the video and gives the scenes
  // the rest. With no video to show, 1 frame, a tap of 2 and a wait of 60 all count, 63 in total.
  auto watcher = [&](size_t i) { return out[i]["objects"][0]["components"]["VideoWatcher"]; };
  EXPECT_EQ(out[0]["frame"], 4);
  EXPECT_EQ(watcher(0), json({{"rewards", 0}, {"closes", 0}}));
  EXPECT_EQ(watcher(1), json({{"rewards", 1}, {"closes", 1}}));
  EXPECT_LT(out[1]["frame"].get<int>(), 4 + 60) << "most of the wait went to the ad";
  EXPECT_EQ(watcher(2), json({{"rewards", 1}, {"closes", 2}})) << "a closed video gives no reward";
  int before = out[2]["frame"];
  EXPECT_EQ(out[3]["frame"], before + 1 + 2 + 60) << "no video to show: the scenes run on";
  EXPECT_EQ(watcher(3), watcher(2));
}

TEST_F(ScriptRun, ALoadBehindAFullScreenAdHappensOnceTheAdHasClosed) {
  // The video opens on the tap's release (frame 4) and plays 1 s, during which no scene steps.
  for (const char* scene : {"Menu", "Test"}) {
    SCOPED_TRACE(scene);
    auto r = run(std::string("frames 2\ntap OnVideoClick\nload ") + scene + "\ndump\nevents\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto out = lines(r);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["scene"], scene);
    EXPECT_EQ(out[0]["frame"], 5) << "the load's frame ran after the ad";
    // The events were not read earlier, so they go back to the start of the program: Test was
    // loaded then and again by the script, making 2, while Menu appears only for the script's
    // load.
    int loads = 0;
    for (auto& e : out[1]["events"]) loads += e == json({{"type", "scene"}, {"name", scene}});
    EXPECT_EQ(loads, std::string(scene) == "Test" ? 2 : 1) << "the scene was built anew";
  }
}

TEST_F(ScriptRun, AFailingLineStopsTheRunNamingTheLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"# setup\n\ndump Box\ntap Nothing\ndump Box\n",
       "script line 4 (tap Nothing): no object named \"Nothing\""},
      {"tap Hidden\n", "script line 1 (tap Hidden): object \"Hidden\" is not active"},
      {"dump Canvas/#99\n", "\"Canvas\" has no child #99"},
      {"dump Canvas/Nope\n", "\"Canvas\" has no child named \"Nope\""},
      {"drag Box Nothing\n", "no object named \"Nothing\""},
      {"load Nowhere\n", "no scene named \"Nowhere\" (scenes: "},
  };
  for (const Case& c : cases) {
    auto r = run(c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
  }
  auto r = run(cases[0].script);
  EXPECT_EQ(r.outLines().size(), 1u) << "lines before the bad one ran, none after";
}

TEST_F(ScriptRun, ABadLineInAFileStopsTheRunBeforeAnythingIsStored) {
  // Every value is checked with the limits of the code that takes it, before the first line runs.
  for (const char* bad :
       {"wait soon", "ads video-seconds 4000", "ads fill-rate -5", "ads load-seconds 1e9", "load Menuu"}) {
    SCOPED_TRACE(bad);
    auto r = run(std::string("set-pref NomviaCoins int 5\nframes 2\n") + bad + "\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(std::string("script line 3 (") + bad + ")"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
  }
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(ScriptRun, AnErrorShowsTheBadLineEscapedAndTheReasonWhole) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // The length 9 is needed because a string built from the literal alone would stop at the zero
  // byte. Valid UTF-8 such as é is shown as it is, but the stray byte 80 is escaped. In the last
  // case each byte 01 takes four characters, so the head, "tap " and 8 escapes, and the tail of 9
  // escapes are 36 characters each.
  const std::vector<Case> cases = {
      {std::string("fra\0mes 2", 9), "script line 2 (fra\\x00mes 2): unknown command \"fra\\x00mes\""},
      {"tap \x1b[2Jgone", "(tap \\x1b[2Jgone): no object named \"\\x1b[2Jgone\""},
      {"tap caf\xc3\xa9\x80", "(tap caf\xc3\xa9\\x80)"},
      {"tap " + std::string(5000, 'x') + "end", "end): no object named"},
      {"tap a\"b\\", "no object named \"a\\\"b\\\\\""},  // where the name ends shows
      // Shortened on both sides of the gap between whole escapes, never inside one.
      {"tap " + std::string(200, '\x01'), "(tap " + repeated("\\x01", 8) + "…" + repeated("\\x01", 9) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto r = run("frames 1\n" + c.line + "\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 1000u) << "a long line is shortened";
    // The last byte is left out because it is the newline that ends the message. The cast keeps
    // UTF-8 bytes, which may be negative as char, from passing for control characters.
    for (char ch : r.err.substr(0, r.err.size() - 1))
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << "raw control byte in " << r.err;
    for (size_t at = r.err.find("\\x"); at != std::string::npos; at = r.err.find("\\x", at + 1))
      EXPECT_TRUE(at + 3 < r.err.size() && std::isxdigit(static_cast<unsigned char>(r.err[at + 2])) &&
                  std::isxdigit(static_cast<unsigned char>(r.err[at + 3])))
          << "an escape cut at " << at << " in " << r.err;
  }
}

TEST_F(ScriptRun, QuitEndsTheProgramAndTheEndOfTheScriptToo) {
  auto r = run("dump Box\nquit\ndump Box\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.outLines().size(), 1u);
  EXPECT_EQ(run("frames 1\n").exitCode, 0);
}

TEST_F(ScriptRun, StandardInputRunsLineByLine) {
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--scene", "Test",
                                   "--script",   "-"};
  // From standard input each line runs as it is read, unlike a file, which is checked first. So A
  // is stored and both results are printed before the fifth line fails, and the prefs after it is
  // not reached.
  auto r = runBinary(dir, args, "set-pref A int 1\nprefs\nframes 3\ndump Box\nbogus\nprefs\n");
  EXPECT_EQ(r.exitCode, 2);
  auto out = lines(r);
  ASSERT_EQ(out.size(), 2u) << "the lines before the bad one ran";
  EXPECT_EQ(out[0], json({{"prefs", {{"A", 1}}}}));
  EXPECT_EQ(out[1]["frame"], 3);
  EXPECT_NE(r.err.find("script line 5 (bogus): unknown command \"bogus\""), std::string::npos) << r.err;

  auto ok = runBinary(dir, args, "frames 2\ndump Box\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(lines(ok).at(0)["frame"], 2);

  // A line that never ends is refused at its limit, not gathered until memory runs out.
  auto endless = runBinary(dir, args, "prefs\nset-pref A string " + std::string(200000, 'x'));
  // The 200000 bytes have no newline after them, so it is the 65536-byte limit that ends the line.
  // The prefs before it has already answered by then, hence one line of output.
  EXPECT_EQ(endless.exitCode, 2);
  EXPECT_EQ(lines(endless).size(), 1u);
  EXPECT_NE(endless.err.find("script line 2 (set-pref A string xxx"), std::string::npos) << endless.err;
  EXPECT_NE(endless.err.find("is longer than 65536 bytes"), std::string::npos) << endless.err;
}

}  // namespace
}  // namespace nv
