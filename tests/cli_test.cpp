/*
 * Checks the command line at three levels: arguments parsed into options, settings files loaded
 * into the shared Config store, and the built program run as a separate process. The parser and
 * Config tests call the code directly and compare values and error texts. The process tests judge
 * exit code, stdout, stderr and what is left in a temporary folder. Config, the quiet switch and
 * the environment belong to the whole process, so tests that change them clear them or put them
 * back. Expected messages are matched as substrings, so wording and limits here must change
 * together with the program.
 */
#include <gtest/gtest.h>

#include "platform/core/Events.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Flags.h"
#include "app/Program.h"
#include "binary_runner.h"
#include "platform/core/Log.h"
#include "platform/storage/Config.h"
#include "platform/system/System.h"

namespace nv {
namespace {

using testing::runBinary;
using testing::TempDir;
using testing::writeFile;

// Flags ----------------------------------------------------------------------

TEST(CliFlags, ParsesEveryFlagInBothSpellings) {
  // One options object serves all the calls below, so each later call also shows what a parse does
  // to values left from the one before.
  ProgramOptions o;
  std::string error;
  // Both spellings, "--fps=30" and "--seed N", are mixed in one call. The lone "-" must pass as a
  // value although it starts with a dash, and the seed is the largest 32-bit unsigned number,
  // which a signed type of that width could not hold.
  ASSERT_TRUE(Program::parseArguments(
      {"--headless", "--script", "-", "--seed", "4294967295", "--fps=30", "--data-dir", "d",
       "--config=c.json", "--fullscreen", "--size=1200x600", "--safe-area", "141,0,102,7", "--scene", "Test"},
      o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.scriptPath, "-");
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.configPath, "c.json");
  EXPECT_EQ(o.width, 1200);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(std::vector<int>(std::begin(o.safeArea), std::end(o.safeArea)),
            (std::vector<int>{141, 0, 102, 7}));
  EXPECT_EQ(o.startScene, "Test");

  // A language as the locale variables write it.
  for (const char* language : {"de", "pt-BR", "de_AT.UTF-8", "sr@latin"}) {
    SCOPED_TRACE(language);
    // Repeating these flags from one pass to the next is no error: "given twice" counts within a
    // single call, not across calls that share the options object.
    ASSERT_TRUE(
        Program::parseArguments({"--mute", "--kiosk", "--windowed", "--language", language}, o, error))
        << error;
    EXPECT_EQ(o.language, language);
    EXPECT_TRUE(o.mute && o.kiosk && o.windowed);
  }

  // Parsing no arguments must bring back the defaults: the width was 1200 and headless was true
  // before this call. A parser that only wrote the flags it met would fail here.
  ASSERT_TRUE(Program::parseArguments({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.fps, 60);
  EXPECT_FALSE(o.hasSeed);
  EXPECT_TRUE(o.scriptPath.empty());
}

TEST(CliFlags, RejectsBadFlagsAndValuesWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The first row for a flag usually holds the whole message and later ones only its end, which
  // shows the rejected value. Rows sit just outside the limits: 0 and 1001 for --fps, 99 and 4097
  // for --size, 4294967296 for --seed, which would wrap to 0 in 32 bits. "--script --headless"
  // must report a missing value and not take the next flag as a file name, whereas "-1" does reach
  // the range check of --seed.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown flag \"--bogus\""},
      {{"-x"}, "unknown flag \"-x\""},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--fps", "0"}, "--fps must be a whole number from 1 to 1000, not \"0\""},
      {{"--fps", "abc"}, "not \"abc\""},
      {{"--fps", "1001"}, "not \"1001\""},
      {{"--fps", "2.5"}, "not \"2.5\""},
      {{"--fps"}, "--fps needs a value"},
      {{"--fps="}, "--fps needs a value"},
      {{"--seed", "-1"}, "--seed must be a whole number from 0 to 4294967295, not \"-1\""},
      {{"--seed", "4294967296"}, "not \"4294967296\""},
      {{"--script", "--headless"}, "--script needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--fps", "30", "--fps", "30"}, "--fps is given twice"},
      {{"--size", "99x300"}, "--size must be WIDTHxHEIGHT, each from 100 to 4096 pixels, not \"99x300\""},
      {{"--size", "200x4097"}, "not \"200x4097\""},
      {{"--size", "200"}, "not \"200\""},
      {{"--size", "200x"}, "not \"200x\""},
      {{"--language", "de DE"},
       "--language must be a language such as de, pt-BR or de_AT.UTF-8, not \"de DE\""},
      {{"--language", "1de"}, "not \"1de\""},
      {{"--size", "x300"}, "not \"x300\""},
      {{"--size", "200X300"}, "not \"200X300\""},
      {{"--size", "200x300x1"}, "not \"200x300x1\""},
      {{"--safe-area", "1,2,3"},
       "--safe-area must be TOP,RIGHT,BOTTOM,LEFT, each from 0 to 1000 pixels, not \"1,2,3\""},
      {{"--safe-area", "1,2,3,4,5"}, "not \"1,2,3,4,5\""},
      {{"--safe-area", "1,2,-3,4"}, "not \"1,2,-3,4\""},
      {{"--safe-area", "1,2,3,1001"}, "not \"1,2,3,1001\""},
      {{"--safe-area", "1,,3,4"}, "not \"1,,3,4\""},
  };
  for (const Case& c : cases) {
    // Options and error are fresh for each row, so a message left by an earlier row cannot satisfy
    // the check.
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(Program::parseArguments(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

// The guide's flag table: each row's flags as written (`--fps N`) with the row's meaning.
std::vector<std::pair<std::string, std::string>> documentedFlags() {
  // The path is built from the source folder set at build time, so the test does not depend on
  // where it is started. If the guide cannot be opened, no rows come back and the comparison with
  // the flag list fails.
  std::ifstream in(std::string(NOMVIA_SOURCE_DIR) + "/docs/automation.md");
  std::vector<std::pair<std::string, std::string>> rows;
  bool inFlags = false;
  for (std::string line; std::getline(in, line);) {
    // A "## " heading opens or closes the section. A "### " heading does not match, because its
    // third character is not a space, so subheadings leave the state alone.
    if (line.rfind("## ", 0) == 0) inFlags = line == "## Flags";
    if (!inFlags || line.rfind("| `", 0) != 0) continue;
    // For "| `--fps N` | text |" the first cell starts at 2 and the separator is found at 11. The
    // cell is then the 9 characters "`--fps N`", and the meaning starts at 14, after the 3
    // characters of the separator.
    const size_t cellEnd = line.find(" | ", 2);
    const std::string cell = line.substr(2, cellEnd - 2);
    // A cell may hold several terms in backticks, and each gets its own row with the same meaning.
    // Setting open to the closing backtick makes the next search start after it, so a closing mark
    // is not mistaken for an opening one.
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
      const size_t close = cell.find('`', open + 1);
      rows.push_back({cell.substr(open + 1, close - open - 1), line.substr(cellEnd + 3)});
      open = close;
    }
  }
  return rows;
}

TEST(CliFlags, TheGuideListsEveryFlagInHelpOrderWithWhatItNeedsAndExcludes) {
  const auto rows = documentedFlags();
  std::vector<std::string> documented, expected;
  std::map<std::string, std::string> meaning;
  for (auto& [term, text] : rows) {
    documented.push_back(term);
    meaning[term] = text;
  }
  // The program's own flag table is the reference: a flag that is added, renamed or moved there
  // must be changed in the guide too, or the final comparison fails.
  for (const Flag& flag : programFlags()) {
    const std::string term = flagTerm(flag);  // as --help shows it
    expected.push_back(term);
    SCOPED_TRACE(term);
    // Indexing the map adds an empty text for a flag the guide lacks. That does not hide the gap,
    // since the term is still missing from the documented list compared at the end.
    const std::string& text = meaning[term];
    // An empty string means the flag needs no other. Otherwise the meaning must begin with the
    // needed flag, as in "with `--name`"; rfind with position 0 tests only the start of the text.
    if (*flag.needs) {
      EXPECT_EQ(text.rfind(std::string("with `") + flag.needs + "`", 0), 0u) << text;
    }
    if (flag.bot != FlagBot::Starts) continue;
    // A bot plays alone: the guide says what it cannot run with.
    const size_t notWith = text.find("not with ");
    ASSERT_NE(notWith, std::string::npos) << text;
    for (const Flag& other : programFlags()) {
      // The flag itself is told apart by address, which relies on both loops walking the same
      // stored table. Flags marked Any can run beside a bot and need no mention; the rest must be
      // named, other bot-starting flags included.
      if (&other == &flag || other.bot == FlagBot::Any) continue;
      // The search starts at "not with ", so a flag mentioned earlier in the sentence does not
      // count as excluded.
      EXPECT_NE(text.find(std::string("`") + other.name + "`", notWith), std::string::npos) << other.name;
    }
  }
  // Comparing the vectors checks order, gaps, extra rows and duplicates at once.
  EXPECT_EQ(documented, expected) << "docs/automation.md, ## Flags";
}

// Config ---------------------------------------------------------------------

class CliConfig : public ::testing::Test {
 protected:
  // Settings live in static state, so they are cleared before and after each test. Without that, a
  // key loaded by one test could answer a lookup in another; TearDown runs even when an ASSERT
  // ends the test early.
  void SetUp() override { Config::clear(); }
  void TearDown() override { Config::clear(); }
};

TEST_F(CliConfig, ReadsStringsNumbersBooleansAndNestedKeys) {
  std::string error;
  ASSERT_TRUE(Config::loadText(R"({"storeUrl":"https://example.org/a","ads":{"appKey":"1a2b3c4d",
      "latency":0.5,"fill":true}})",
                               error))
      << error;
  EXPECT_EQ(Config::getString("storeUrl"), "https://example.org/a");
  EXPECT_EQ(Config::getString("ads.appKey"), "1a2b3c4d");
  EXPECT_DOUBLE_EQ(Config::getNumber("ads.latency"), 0.5);
  // Reads convert in some directions only: true reads as the number 1 and 0.5 reads as the text
  // "0.5", but a string is not parsed into a number and yields the fallback.
  EXPECT_DOUBLE_EQ(Config::getNumber("ads.fill"), 1);
  EXPECT_EQ(Config::getString("ads.latency"), "0.5");
  EXPECT_EQ(Config::getString("missing", "fallback"), "fallback");
  EXPECT_DOUBLE_EQ(Config::getNumber("ads.appKey", 7), 7) << "a string is no number";
}

TEST_F(CliConfig, LinksThatAreNotHttpsAreKeptButNamedInTheLog) {
  nv::PlatformEvents::setRecording(true);
  // Drops what was recorded before the load, so the count below covers this load alone.
  nv::PlatformEvents::clear();
  std::string error;
  ASSERT_TRUE(
      Config::loadText(R"({"storeUrl":"http://example.org","links":{"dev":"ftp://x"},"moreUrl":"x.org",
                                  "okUrl":"https://example.org"})",
                       error))
      << error;
  std::vector<std::string> logged;
  for (auto& e : nv::PlatformEvents::take())
    if (e["type"] == "log") logged.push_back(e["text"]);
  // Three of the four links are reported and loading still succeeds. The first entry is links.dev
  // although storeUrl comes first in the text: entries follow the sorted key names, not the order
  // in the file.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("\"links.dev\" is not an https URL"), std::string::npos) << logged[0];
  EXPECT_EQ(Config::getString("storeUrl"), "http://example.org");
}

// {"k":{"k":...{"k":1}...}}, `depth` objects deep, with long keys.
std::string nested(int depth, const std::string& key = std::string(200, 'k')) {
  std::string text;
  // nested(2, "ab") gives {"ab":{"ab":1}}. With the default key each level adds 204 bytes before
  // the value and 1 after it, so depth 30000 makes a text of about 6 MB.
  for (int i = 0; i < depth; ++i) text += "{\"" + key + "\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

TEST_F(CliConfig, NestingUpToTheLimitFlattensIntoOneLongKey) {
  std::string error;
  // 64 levels is the deepest nesting accepted; the refusal test below uses 65 for the other side
  // of the limit.
  ASSERT_TRUE(Config::loadText(nested(64, "ab"), error)) << error;
  std::string key = "ab";
  // Each level adds its name after a dot, so the one stored key holds 64 names and is 191
  // characters long.
  for (int i = 1; i < 64; ++i) key += ".ab";
  EXPECT_DOUBLE_EQ(Config::getNumber(key), 1);
}

TEST_F(CliConfig, ALinkIsLoggedAtLoadExactlyWhenOpeningItWouldBeRefused) {
  nv::PlatformEvents::setRecording(true);
  nv::Log::setQuiet(true);
  // These are pieces of JSON source, so the strings carry their own quotes while 5 and true go in
  // bare and must be judged as links too. The set covers an uppercase scheme, an empty host, a
  // space in the host and a missing scheme.
  const std::vector<std::string> values = {
      R"("https://example.org/a")",
      R"("HTTPS://example.org/a")",
      R"("https:///x")",
      R"("http://example.org")",
      R"("https://exa mple.org")",
      R"("example.org")",
      "5",
      "true",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    nv::PlatformEvents::clear();
    std::string error;
    ASSERT_TRUE(Config::loadText(R"({"store":{"tinfall_url":)" + value + "}}", error)) << error;
    // Read before openUrl is called, so that only the load can account for an entry.
    bool logged = !nv::PlatformEvents::take().empty();
    nv::openUrl(Config::getString("store.tinfall_url"));
    bool opened = false;
    for (auto& e : nv::PlatformEvents::take()) opened = opened || e["type"] == "url";
    // Exactly one of the two must hold. A link that is neither reported nor opened would fail
    // without notice, and one that is both would be a false warning, so the check at load and the
    // one at opening must keep the same rules.
    EXPECT_NE(logged, opened);
  }
  nv::Log::setQuiet(false);
}

TEST_F(CliConfig, RefusesBadFilesAndKeepsTheOldSettings) {
  // Nested arrays count as levels too: the row with 30000 brackets must report the depth, not the
  // array as a wrong type. The NUL rows pass an explicit length, because a string built from a
  // plain literal would stop at the NUL and lose what follows. In the first of them the object
  // takes bytes 0 to 8, hence "at byte 9".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{", "not valid JSON"},
      {"[1,2]", "must be a JSON object"},
      {R"({"a":[1]})", "\"a\" must be a string, a number, a boolean or an object"},
      {R"({"a":null})", "\"a\" must be"},
      {nested(65), "nested deeper than 64 levels"},
      {nested(30000), "nested deeper than 64 levels"},
      {"{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}", "nested deeper than 64 levels"},
      {std::string("{\"a\":\"b\"}\0{\"c\":1}", 17), "NUL byte at byte 9"},
      {std::string("{\"a\":\"b\0\"}", 10), "NUL byte"},
  };
  // Set once and checked after each failed load, so a refusal must leave the store as it was, even
  // where part of the text was readable.
  Config::set("kept", "yes");
  for (auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(Config::loadText(text, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
    EXPECT_EQ(Config::getString("kept"), "yes");
  }
}

// The settings files: where they are looked for, and how they add up.
TEST_F(CliConfig, SettingsFilesAreLookedForFromTheLeastImportantToTheMost) {
  struct Case {
    const char *dirs, *home, *homeDir;  // nullptr: unset
    std::vector<std::string> expected;
  } cases[] = {
      {nullptr, nullptr, "/h", {"/etc/xdg/nomvia/config.json", "/h/.config/nomvia/config.json"}},
      {"", "", "/h", {"/etc/xdg/nomvia/config.json", "/h/.config/nomvia/config.json"}},
      {"/school:/site",
       "/me",
       "/h",
       {"/site/nomvia/config.json", "/school/nomvia/config.json", "/me/nomvia/config.json"}},
      // Relative entries are not valid in these variables and count for nothing.
      {"rel:/site::", "rel", "/h", {"/site/nomvia/config.json", "/h/.config/nomvia/config.json"}},
  };
  const char* names[] = {"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME", "HOME"};
  std::vector<std::string> saved;
  // The values are copied before anything is changed, since a pointer from getenv may not survive
  // setenv. The one-character text "\x01" marks a variable that was unset, which must stay
  // distinct from one set to an empty string.
  for (const char* n : names) saved.push_back(std::getenv(n) ? std::getenv(n) : std::string("\x01"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dirs ? c.dirs : "(unset)") + " | " + (c.home ? c.home : "(unset)"));
    const char* values[] = {c.dirs, c.home, c.homeDir};
    // Names and values are matched by index. A null value must unset the variable, because a value
    // left from the row before would otherwise change the result.
    for (size_t i = 0; i < 3; ++i)
      if (values[i]) ::setenv(names[i], values[i], 1);
      else ::unsetenv(names[i]);
    EXPECT_EQ(Config::searchedFiles(), c.expected);
  }
  // Puts the environment back, as later tests and the programs they start may depend on it.
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] == "\x01") ::unsetenv(names[i]);
    else ::setenv(names[i], saved[i].c_str(), 1);
}

TEST_F(CliConfig, SettingsFilesAddUpKeyByKeyTheLaterWinning) {
  TempDir dir;
  writeFile(dir / "machine.json", R"({"sound":false,"language":"de","ads":{"banners":false}})");
  writeFile(dir / "mine.json", R"({"language":"fr"})");
  writeFile(dir / "given.json", R"({"ads.banners":true})");
  const std::string machine = (dir / "machine.json").string(), mine = (dir / "mine.json").string(),
                    given = (dir / "given.json").string(), missing = (dir / "missing.json").string();
  std::string error;
  // The first list holds files that were looked up, where a missing one is passed over without an
  // error. The second holds files named by the user, which are applied last and so win.
  ASSERT_TRUE(Config::loadFiles({machine, missing, mine}, {given}, error)) << error;
  // The fallback -1 tells a stored false, which reads as 0, from a key that is absent.
  EXPECT_DOUBLE_EQ(Config::getNumber("sound", -1), 0);
  EXPECT_EQ(Config::getString("language"), "fr");
  EXPECT_DOUBLE_EQ(Config::getNumber("ads.banners", -1), 1) << "a dotted key and a nested one are one key";
}

// A broken file the lookup found is named and skipped, the others still read; a broken file given
// on the command line is a failure that changes nothing.
TEST_F(CliConfig, ABrokenFoundFileIsSkippedAndABrokenGivenOneChangesNothing) {
  TempDir dir;
  writeFile(dir / "machine.json", R"({"sound":false,"language":"de"})");
  // Cut off after a complete entry, so a reader that stored keys as it went would leave "it" as
  // the language.
  writeFile(dir / "broken.json", R"({"language":"it","voice":)");
  writeFile(dir / "mine.json", R"({"daily_minutes":5})");
  // A directory with a settings file's name exists but cannot be read as a file, and is handled
  // like the broken one.
  std::filesystem::create_directories(dir / "folder.json");
  const std::string machine = (dir / "machine.json").string(), broken = (dir / "broken.json").string(),
                    folder = (dir / "folder.json").string(), mine = (dir / "mine.json").string();
  nv::PlatformEvents::setRecording(true);
  // Quiet entries must still reach the recording, as the count of one below depends on it.
  nv::Log::setQuiet(true);
  for (const std::string& bad : {broken, folder}) {
    SCOPED_TRACE(bad);
    nv::PlatformEvents::clear();
    std::string error;
    ASSERT_TRUE(Config::loadFiles({machine, bad, mine}, {}, error)) << error;
    EXPECT_EQ(Config::getString("language"), "de") << "nothing of the broken file is taken";
    EXPECT_DOUBLE_EQ(Config::getNumber("voice", -1), -1);
    EXPECT_DOUBLE_EQ(Config::getNumber("daily_minutes", -1), 5) << "the files after it are read";
    auto logged = nv::PlatformEvents::take();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0]["text"].get<std::string>().find(bad), std::string::npos) << logged[0];
  }
  nv::Log::setQuiet(false);

  // A missing file joins the list here: it is harmless when looked up, but an error when the user
  // named it.
  for (const std::string& bad : {broken, folder, (dir / "missing.json").string()}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(Config::loadFiles({machine}, {bad}, error));
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    // The 5 comes from the last successful load above. machine.json is valid but must not be
    // applied either once the given file fails.
    EXPECT_DOUBLE_EQ(Config::getNumber("daily_minutes", -1), 5) << "the settings stay as they were";
  }
}

// The lookup and the reading together: the first of XDG_CONFIG_DIRS wins over the rest, the
// player's file over all of them.
TEST_F(CliConfig, TheFirstSystemFolderWinsAndThePlayersFileWinsOverThem) {
  TempDir dir;
  auto write = [&](const std::string& folder, const std::string& text) {
    std::filesystem::create_directories(dir / folder / "nomvia");
    writeFile(dir / folder / "nomvia" / "config.json", text);
  };
  write("school", R"({"language":"de","daily_minutes":20})");
  write("site", R"({"language":"fr","voice":false,"daily_minutes":30})");
  write("me", R"({"daily_minutes":10})");
  // HOME can stay as it is, because an absolute XDG_CONFIG_HOME takes its place in the lookup.
  const char* names[] = {"XDG_CONFIG_DIRS", "XDG_CONFIG_HOME"};
  std::vector<std::string> saved;
  for (const char* n : names) saved.push_back(std::getenv(n) ? std::getenv(n) : std::string("\x01"));
  ::setenv("XDG_CONFIG_DIRS", ((dir / "school").string() + ":" + (dir / "site").string()).c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir / "me").c_str(), 1);
  std::string error;
  // EXPECT and not ASSERT, so that a failure does not leave the function before the variables are
  // restored. The files apply as site, school, me: language goes from fr to de, daily_minutes from
  // 30 to 20 to 10, and voice stays as site set it.
  EXPECT_TRUE(Config::loadFiles(Config::searchedFiles(), {}, error)) << error;
  EXPECT_EQ(Config::getString("language"), "de");
  EXPECT_DOUBLE_EQ(Config::getNumber("voice", -1), 0) << "a key only the later folder sets still counts";
  EXPECT_DOUBLE_EQ(Config::getNumber("daily_minutes", -1), 10);
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] == "\x01") ::unsetenv(names[i]);
    else ::setenv(names[i], saved[i].c_str(), 1);
}

// The binary -----------------------------------------------------------------

TEST(CliBinary, HelpListsEveryFlagAndCommand) {
  TempDir dir;
  auto r = runBinary(dir, {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  // Plain substring checks, so order and layout of the help are free; the flag order is covered by
  // the comparison with the guide.
  for (const char* word :
       {"--help",     "--version",  "--headless",   "--script",    "--seed",        "--fps",
        "--data-dir", "--config",   "--fullscreen", "--size WxH",  "frames N",      "wait S",
        "tap NAME",   "drag NAME1", "key back", "key tab|left", "key space|enter",     "load SCENE",  "dump [NAME]",   "prefs",
        "set-pref",   "del-pref",   "events",       "ads SETTING", "shot FILE.png", "quit"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST(CliBinary, VersionPrintsTheBuildVersion) {
  TempDir dir;
  auto r = runBinary(dir, {"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // The whole output is compared, so an extra line or a missing line break fails.
  EXPECT_EQ(r.out, std::string("nomvia ") + NOMVIA_VERSION + "\n");
}

TEST(CliBinary, BadInputExitsWithTwoAndTouchesNoData) {
  TempDir dir;
  writeFile(dir / "broken.json", "{\"storeUrl\": ");
  // At 6 bytes a level this is about 180 KB, below the limit of 1048576 bytes for a settings file.
  // With the default long keys the size would be refused first and the depth never tested.
  writeFile(dir / "deep.json", nested(30000, "k"));  // short keys: under the size limit
  // The first two lines are valid and the third is not. As no data folder may appear, the whole
  // script must be checked before its first command runs.
  writeFile(dir / "bad.script", "frames 1\nset-pref NomviaCoins int 5\nfly away\n");
  // The table holds only names, so files such as nul.json can be written after it, as long as they
  // exist before the loop. /dev/zero never sends a line break, so as a script it runs into the
  // limit for one line, long before the limit for the whole file.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown flag \"--bogus\""},
      {{"--fps", "0"}, "--fps must be"},
      {{"--seed", "abc"}, "--seed must be"},
      {{"--config", "missing.json"}, "missing.json: cannot be read"},
      {{"--language", "../de"}, "--language must be a language such as"},
      {{"--config", "broken.json"}, "broken.json: not valid JSON"},
      {{"--config", "deep.json"}, "deep.json: is nested deeper than 64 levels"},
      {{"--script", "missing.script"}, "cannot read script missing.script"},
      {{"--script", "adir"}, "cannot read script adir: it is a directory"},
      {{"--script", "/proc/self/mem"}, "cannot read script /proc/self/mem"},  // every read fails
      {{"--script", "bad.script"}, "bad.script: script line 3 (fly away): unknown command \"fly\""},
      // Inputs without end stop at a limit far above any real file.
      {{"--config", "/dev/zero"}, "/dev/zero: is larger than 1048576 bytes"},
      {{"--config", "/dev/urandom"}, "/dev/urandom: is larger than 1048576 bytes"},
      {{"--config", "nul.json"}, "nul.json: holds a NUL byte"},
      {{"--script", "/dev/zero"}, "/dev/zero: script line 1 (\\x00\\x00"},
      {{"--script", "/dev/zero"}, "is longer than 65536 bytes"},
      {{"--script", "many.script"}, "many.script: is larger than 16777216 bytes"},
  };
  // The explicit length of 18 keeps the NUL and the object after it: 2 bytes, the NUL, then 15.
  writeFile(dir / "nul.json", std::string("{}\0{\"storeUrl\": 1}", 18));
  std::filesystem::create_directory(dir / "adir");
  {
    std::string many;
    // Nine bytes a line make 18000000 bytes, just above the limit of 16777216, with each line
    // short and valid so that only the total size can be at fault.
    for (int i = 0; i < 2000000; ++i) many += "frames 1\n";
    writeFile(dir / "many.script", many);
  }
  for (auto& [args, message] : cases) {
    // The headless flag and data folder come first, so each run would have a place to create its
    // store if the bad input were let through.
    std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    auto r = runBinary(dir, all);
    // 2 stands for input the program refuses; a window that cannot be opened gives 1 in the last
    // test.
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.err.find(message), std::string::npos) << "stderr: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the store must not be opened";
    // The default data location lies under this folder, so the check also catches a run that
    // ignored --data-dir.
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg"));
  }
}

TEST(CliBinary, AdSettingsOutOfRangeKeepTheDefaultAndSaySo) {
  struct Case {
    const char* config;
    const char* logged;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"ads":{"fill_rate":-5}})",
       "setting \"ads.fill_rate\": expected: ads fill-rate P (a chance from 0 to 1); using the default, 1"},
      {R"({"ads":{"load_seconds":4000}})", "setting \"ads.load_seconds\""},
      {R"({"ads":{"show_failure_rate":"often"}})", "setting \"ads.show_failure_rate\""},
      {R"({"ads":{"fill_rate":0.5,"load_seconds":2}})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    TempDir dir;
    writeFile(dir / "ads.json", c.config);
    auto r = runBinary(dir, {"--headless", "--data-dir", (dir / "data").string(), "--config", "ads.json"});
    // A bad value inside a well-formed file is not fatal, unlike a broken file: the run goes on
    // with the default and only reports it.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (*c.logged) {
      EXPECT_NE(r.err.find(c.logged), std::string::npos) << r.err;
    } else {
      // Looks for the common start of these messages, so a complaint about another ads setting
      // would fail too.
      EXPECT_EQ(r.err.find("setting \"ads."), std::string::npos) << r.err;
    }
  }
}

TEST(CliBinary, HeadlessAloneStartsRunsAFrameAndExits) {
  TempDir dir;
  writeFile(dir / "ok.json", R"({"storeUrl":"https://example.org/store"})");
  // Without a script the program must end by itself; no input is passed here and no quit command
  // is sent.
  auto r = runBinary(dir, {"--headless", "--config", "ok.json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "xdg" / "nomvia")) << "the default data dir is used";
}

TEST(CliBinary, WithoutADisplayTheWindowSaysSoAndExitsWithOne) {
  // Unset, SDL would otherwise settle for a driver that shows nothing.
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                              "SDL_VIDEODRIVER"};
  // The second launch reads its script from standard input. Both must fail in the same way, so a
  // waiting script does not hide the missing window.
  const std::vector<std::vector<std::string>> launches = {{}, {"--script", "-"}};
  for (const auto& args : launches) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
    TempDir dir;
    // The last argument names the variables to remove for the child process, so the result does
    // not depend on whether the machine running the tests has a display.
    auto r = runBinary(dir, args, "frames 1\nquit\n", noDisplay);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("nomvia: cannot open the window (try --headless)\n"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
}  // namespace nv
