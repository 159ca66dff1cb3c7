// The bots and the monkey: their flags, a bot playing through input only, and the checks that end
// a run (no move, a broken invariant).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "binary_runner.h"
#include "fresh_process.h"
#include "games/feedthefood/TapFoodControl.h"
#include "games/sandwichtower/TowerController.h"
#include "platform/app/Subsystems.h"
#include "platform/automation/AutoRunner.h"
#include "platform/automation/BotDice.h"
#include "platform/automation/MonkeyBot.h"
#include "platform/automation/ObjectPath.h"
#include "platform/automation/VideoOffer.h"
#include "platform/components/Image.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/storage/Prefs.h"
#include "platform/system/System.h"
#include "progress/Controller.h"
#include "shell/Bots.h"
#include "shell/ExitPopup.h"
#include "shell/GameTable.h"
#include "shell/ParentSettings.h"

namespace {

using json = nlohmann::json;
using nv::Engine;
using nv::GameObject;
using nv::Prefs;

// One frame at 60 a second. The runs below count their budgets in such frames, so 60 * 60 of them
// make one minute of game time.
constexpr double kStep = 1.0 / 60;

// Flags ----------------------------------------------------------------------

TEST(BotFlags, ParsesAutoplayAndMonkey) {
  // The same options object goes through three parses, so the later checks also prove that values
  // of an earlier call do not linger.
  nv::ProgramOptions o;
  std::string error;
  ASSERT_TRUE(nv::Program::parseArguments(
      {"--headless", "--autoplay", "all", "--minutes=0.5", "--skill", "0", "--seed", "9"}, o, error))
      << error;
  EXPECT_EQ(o.autoplay, "all");
  EXPECT_DOUBLE_EQ(o.minutes, 0.5);
  EXPECT_DOUBLE_EQ(o.skill, 0);
  EXPECT_EQ(o.seed, 9u);
  ASSERT_TRUE(
      nv::Program::parseArguments({"--headless", "--autoplay", "MatchingCards", "--skill", "1"}, o, error))
      << error;
  EXPECT_EQ(o.autoplay, "MatchingCards");
  // The first call left 0.5 here. This one gives no --minutes, so the parser has to put the
  // default back itself.
  EXPECT_DOUBLE_EQ(o.minutes, 5) << "the default";
  ASSERT_TRUE(nv::Program::parseArguments({"--headless", "--monkey", "1000"}, o, error)) << error;
  EXPECT_EQ(o.monkeyEvents, 1000);
  EXPECT_TRUE(o.autoplay.empty());
}

TEST(BotFlags, RejectsBadValuesAndCombinations) {
  // `args` leaves out --headless, which the loop puts in front. `message` is a fragment of the
  // expected error, so some rows pin the whole wording and others just the quoted value.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The rows go past plain range checks. "1e9" is a finite number above 0, so --minutes has an
  // upper bound as well, and "0x1" would read as 1 to a C number parser, so the form of the text
  // counts and not just its value.
  const std::vector<Case> cases = {
      {{"--autoplay", "Chess"}, "--autoplay: no bot plays \"Chess\" (games: "},
      {{"--autoplay", "Menu"}, "no bot plays \"Menu\""},
      {{"--autoplay", "all", "--minutes", "0"}, "--minutes must be a number above 0"},
      {{"--autoplay", "all", "--minutes", "-2"}, "not \"-2\""},
      {{"--autoplay", "all", "--minutes", "inf"}, "not \"inf\""},
      {{"--autoplay", "all", "--minutes", "1e9"}, "not \"1e9\""},
      {{"--autoplay", "all", "--skill", "1.5"}, "--skill must be a number from 0 to 1, not \"1.5\""},
      {{"--autoplay", "all", "--skill", "-0.1"}, "not \"-0.1\""},
      {{"--autoplay", "all", "--skill", "0x1"}, "not \"0x1\""},
      {{"--monkey", "0"}, "--monkey must be a whole number of events from 1"},
      {{"--monkey", "2.5"}, "not \"2.5\""},
      {{"--monkey"}, "--monkey needs a value"},
      {{"--minutes", "3"}, "--minutes needs --autoplay"},
      {{"--monkey", "5", "--skill", "1"}, "--skill needs --autoplay"},
      {{"--autoplay", "all", "--monkey", "5"}, "--autoplay and --monkey cannot run together"},
      {{"--autoplay", "all", "--script", "s"}, "--autoplay and --script cannot run together"},
      {{"--monkey", "5", "--scene", "Test"}, "--monkey and --scene cannot run together"},
      {{"--autoplay", "all", "--autoplay", "all"}, "--autoplay is given twice"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its flag and first value. The size test is for the row with
    // "--monkey" alone, which has no second element to read.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    // With --headless present, an --autoplay row cannot fail on the missing --headless, so the
    // error found is the one the row is about.
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    nv::ProgramOptions o;
    std::string error;
    EXPECT_FALSE(nv::Program::parseArguments(args, o, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
  // This case stands outside the table because the loop there adds --headless to all its rows.
  nv::ProgramOptions o;
  std::string error;
  EXPECT_FALSE(nv::Program::parseArguments({"--autoplay", "all"}, o, error));
  EXPECT_EQ(error, "--autoplay needs --headless");
}

TEST(BotFlags, TheBinaryListsThemAndRefusesBadOnesWithTwo) {
  nv::testing::TempDir dir;
  auto help = nv::testing::runBinary(dir, {"--help"});
  for (const char* word : {"--autoplay GAME", "--minutes M", "--skill S", "--monkey EVENTS"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  // Everything but the skill is valid here, so the exit code 2 comes from that one value.
  auto bad = nv::testing::runBinary(
      dir, {"--headless", "--data-dir", (dir / "data").string(), "--skill", "2", "--autoplay", "all"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--skill must be"), std::string::npos) << bad.err;
  // The command line must be judged before the store is opened: a refused start may not even leave
  // its data directory behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

// Stored-key rules ---------------------------------------------------------------

TEST(StoredKeyRules, KeepsRangesAndDirections) {
  using V = std::optional<nv::SettingValue>;
  // `before` and `after` are the stored values around a write, with nullopt for an absent key:
  // nullopt to 40 is a first write, 40 to nullopt a deletion.
  struct Case {
    const char* key;
    V before, after;
    std::string problem;  // empty: allowed
  };
  // Range and direction are separate rules. Coins may not fall even inside their range (40 to 39),
  // while MatchingCardLevel may go back from 8 to 1 but not out of 1..8. A key the table does not
  // know may change freely, even be deleted.
  const std::vector<Case> cases = {
      {"NomviaCoins", std::nullopt, 40, ""},
      {"NomviaCoins", 40, 40, ""},
      {"NomviaCoins", 40, 39, "only ever rises"},
      {"NomviaCoins", 40, -1, "out of its range"},
      {"NomviaCoins", 40, std::nullopt, "deleted"},
      {"NomviaCoins", 40, std::string("40"), "whole number"},
      {"NomviaG3HScore", 120, 90, "only ever rises"},
      {"NomviaG1stars", 4, 5, ""},
      {"NomviaG1stars", 5, 6, "out of its range 0..5"},
      {"NomviaG2stars", 9, 5, ""},  // edited in from outside: the game putting it right is fine
      {"Tapfoodhelp", std::nullopt, 4, ""},
      {"Tapfoodhelp", std::nullopt, 2, "out of its range 3..6"},
      {"MatchingCardLevel", 8, 1, ""},
      {"MatchingCardLevel", 8, 9, "out of its range 1..8"},
      {"BurgerMkLvl", 33, 34, "out of its range 0..33"},
      {"Nomvia2help", std::nullopt, std::string("done"), ""},
      {"Nomvia2help", std::nullopt, std::string("yes"), "\"done\""},
      {"SomeNewGameKey", 5, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // An empty string means the write is allowed, otherwise the text says what is wrong. The
    // monkey test below hands this same function to its runner as the check on writes.
    std::string problem = GameTable::CheckWrite(c.key, c.before, c.after);
    if (c.problem.empty()) EXPECT_EQ(problem, "");
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << "got: " << problem;
  }
}

TEST(StoredKeyRules, EditedValuesOutOfRangeAreNamedInOneLineAndSummedWithoutOverflow) {
  nv::testing::TempDir dir;
  // Both runs share this directory: the first plants the values and the second finds them when it
  // starts.
  const std::string data = (dir / "data").string();
  // The last argument is the script that "--script -" reads. set-pref accepts values that the
  // rules would refuse, which is what lets the test plant them. NomviaG3HScore is the one good
  // value among them.
  auto edit =
      nv::testing::runBinary(dir, {"--headless", "--data-dir", data, "--script", "-"},
                             "set-pref NomviaCoins int -5\nset-pref MatchingCardLevel int 12\n"
                             "set-pref NomviaG1stars int 2147483647\nset-pref NomviaG2stars int 2147483647\n"
                             "set-pref NomviaG3HScore int 40\n");
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  // Both star counts at the largest int: their sum must not overflow (UBSan stops the run).
  auto r = nv::testing::runBinary(
      dir, {"--headless", "--data-dir", data, "--autoplay", "MatchingCards", "--minutes", "0.05"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The summary is the first line of output. Without a line break find() gives npos and substr()
  // takes the whole text. The `false` turns off the parser's exceptions, so bad text gives a
  // discarded value instead of a throw in parse().
  json summary = json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
  // 0.05 minutes is three seconds of play, and the stars already stored are not a gain. Added as
  // plain ints, the two counts would make 4294967294, far past the largest int.
  EXPECT_EQ(summary["stars_gained"], 0) << r.out;
  // The lines are collected rather than searched as one text, because the four bad values must
  // share a single line and not get one apiece.
  std::vector<std::string> named;
  std::istringstream err(r.err);
  for (std::string line; std::getline(err, line);)
    if (line.find("out of its range") != std::string::npos) named.push_back(line);
  ASSERT_EQ(named.size(), 1u) << r.err;
  for (const char* value : {"NomviaCoins -5", "MatchingCardLevel 12 (1..8)", "NomviaG1stars 2147483647",
                            "NomviaG2stars 2147483647"})
    EXPECT_NE(named[0].find(value), std::string::npos) << value << " in " << named[0];
  EXPECT_EQ(named[0].find("NomviaG3HScore"), std::string::npos) << "a value in range is not named";
}

TEST(StoredKeyRules, ACoinTotalEditedBelowNothingIsPlayedAsNothingAndTheNextGainIsStored) {
  // The lowest int shows that nothing overflows on the way, and -5 catches a quieter mistake:
  // counted as it stands, a gain of 15 would be stored as 10.
  for (const char* edited : {"-2147483648", "-5"}) {
    SCOPED_TRACE(edited);
    nv::testing::TempDir dir;
    const std::string data = (dir / "data").string();
    auto edit = nv::testing::runBinary(dir, {"--headless", "--data-dir", data, "--script", "-"},
                                       std::string("set-pref NomviaCoins int ") + edited + "\n");
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    auto r = nv::testing::runBinary(dir, {"--headless", "--data-dir", data, "--autoplay", "FeedTheFood",
                                          "--minutes", "1.5", "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json summary = json::parse(r.out.substr(0, r.out.find('\n')), nullptr, false);
    // A missing entry reads as 0 here and in the stored value below. The check for a gain above 0
    // keeps the final comparison from passing on 0 against 0.
    int gained = summary.value("coins_gained", 0);
    EXPECT_GT(gained, 0) << r.out;
    // A separate process reads the coins back, so they must have reached the disk and not just the
    // memory of the run that won them.
    auto prefs = nv::testing::runBinary(dir, {"--headless", "--data-dir", data, "--script", "-"}, "prefs\n");
    json stored = json::parse(prefs.out.substr(0, prefs.out.find('\n')), nullptr, false);
    EXPECT_EQ(stored["prefs"].value("NomviaCoins", 0), gained) << prefs.out;
  }
}

// The bots' shared pieces ------------------------------------------------------------

TEST(BotDice, ASureOrHopelessChoiceTakesNoDrawSoASeedPlaysOnAsBefore) {
  // A bot at skill 1 or 0 asks chance(1) or chance(0); a draw there would shift all that follows.
  nv::BotDice plain(41), asked(41);
  // Odds beyond the ends count as certain: 1.5 is treated as 1 and -1 as 0. Neither may use up a
  // random number.
  EXPECT_TRUE(asked.chance(1));
  EXPECT_TRUE(asked.chance(1.5));
  EXPECT_FALSE(asked.chance(0));
  EXPECT_FALSE(asked.chance(-1));
  // One side leaves a single answer and no sides leaves none, yet both give 0 without a draw.
  EXPECT_EQ(asked.roll(1), 0);
  EXPECT_EQ(asked.roll(0), 0);
  // One hidden draw in `asked` would leave it a step ahead of `plain`. Twenty picks out of a
  // thousand make it practically impossible for shifted sequences to agree by luck.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(plain.pick(1000), asked.pick(1000));
  }
}

// Two plain objects stand in for the panel's buttons, so the offer's decisions can be tested
// without loading a game.
class VideoOfferTest : public ::testing::Test {
 protected:
  GameObject* video_ = nullptr;
  GameObject* decline_ = nullptr;

  void SetUp() override {
    // The reset has to come before the objects are made, because the offer finds its buttons by
    // name and the names must belong to these two.
    nv::testing::freshProcess();
    video_ = GameObject::create("video");
    decline_ = GameObject::create("decline");
    for (GameObject* button : {video_, decline_}) button->addComponent<nv::Image>("rounded");
  }

  // Only one button on screen: `answer` then says whether the offer went for it.
  void show(const std::string& button) {
    video_->setActive(button == "video");
    decline_->setActive(button == "decline");
  }
};

TEST_F(VideoOfferTest, TriesTheVideoThenDeclinesAndCountsWhatPaidOut) {
  // `videos` is the number of showings that count as a video watched, `results` the number of
  // panels recorded under the rule's kind.
  struct Case {
    const char* what;
    nv::VideoOffer::Rules rules;
    // Per showing: the button expected at each look, then whether the game went on when it closed.
    struct Showing {
      std::vector<const char*> taps;
      bool paid;
    };
    std::vector<Showing> showings;
    long long videos, results;
  };
  // In the first row three failed tries end in a decline, and the next showing may try again. In
  // the second the unpaid showing leaves the round's video open, and after the paid one the third
  // showing is declined. In the last, a showing that tapped the video and went on counts as a
  // video although its final tap was the decline.
  const std::vector<Case> cases = {
      {"three tries at each showing",
       {.kind = "fail", .video = "video", .decline = "decline", .tries = 3, .oncePerRound = false},
       {{{"video", "video", "video", "decline"}, false}, {{"video"}, true}, {{"video"}, true}},
       2,
       3},
      {"one video a round",
       {.kind = "timeup", .video = "video", .decline = "decline", .tries = 3, .oncePerRound = true},
       {{{"video", "video"}, false}, {{"video"}, true}, {{"decline"}, true}},
       1,
       3},
      {"not a result",
       {.kind = "", .video = "video", .decline = "decline", .tries = 1, .oncePerRound = true},
       {{{"video", "decline"}, true}, {{"decline"}, false}},
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New for each row, so the tries, the round and the totals start from nothing.
    nv::VideoOffer offer(c.rules);
    nv::BotHands hands;
    nv::BotStats stats;
    for (size_t s = 0; s < c.showings.size(); ++s) {
      for (size_t t = 0; t < c.showings[s].taps.size(); ++t) {
        SCOPED_TRACE("showing " + std::to_string(s) + ", look " + std::to_string(t));
        const char* expected = c.showings[s].taps[t];
        // The other button is shown first and must be refused. That look may not cost a try
        // either: the first row has a wrong look before each of its three video taps and still
        // expects all three.
        show(std::string(expected) == "video" ? "decline" : "video");
        EXPECT_FALSE(offer.answer(hands, stats)) << "it went for the other button";
        show(expected);
        EXPECT_TRUE(offer.answer(hands, stats));
      }
      EXPECT_TRUE(offer.showing());
      // Closing the panel settles the showing. `paid` alone does not make a video: the second
      // row's last showing is paid but was only declined, and its total stays at 1.
      offer.closed(c.showings[s].paid, stats);
      EXPECT_FALSE(offer.showing());
    }
    EXPECT_EQ(stats.videos, c.videos);
    // A result belongs to a showing and not to a look: the first row takes six looks over three
    // showings and expects 3. With an empty kind nothing may be recorded.
    if (c.rules.kind.empty()) EXPECT_TRUE(stats.results.empty());
    else EXPECT_EQ(stats.results[c.rules.kind], c.results) << "once a showing";
    offer.newRound();
    show("video");
    EXPECT_TRUE(offer.answer(hands, stats)) << "a new round is offered the video again";
  }
}

// Runs ------------------------------------------------------------------------

// A bot run in this process, driven frame by frame as the program drives it.
class BotRun : public ::testing::Test {
 protected:
  struct Outcome {
    // Neither 0 nor 1, the codes the tests compare with, so an outcome that was never filled in
    // cannot pass for a finished run.
    int exitCode = -1;
    json summary;
    std::string err;
    std::vector<std::string> scenes;  // the scenes shown, in order
  };

  void SetUp() override {
    // Tests with several rows call SetUp() again by hand, since gtest calls it once per test and
    // each row needs its own process state, store and random sequence.
    nv::testing::freshProcess();
    nv::Random::seed(0);
  }

  // Installs the run's watched store and boots the game.
  std::unique_ptr<nv::AutoRunner> autoplay(const Bots::Request& request) {
    auto runner = Bots::MakeAutoPlay(request);
    // The watched store must be in place before Boot loads, so that writes made while booting are
    // checked too. Tests that plant a value do so after autoplay() returns, which sends their
    // write through the same watch.
    Prefs::install(runner->watch(nullptr));
    Engine::get().loadNow("Boot");
    return runner;
  }

  // `during` runs after every frame with the frame count.
  Outcome run(nv::AutoRunner& runner, long long maxFrames,
              const std::function<void(long long)>& during = {}) {
    Outcome o;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // `maxFrames` is a safety net above the run's own length. A quit request also ends the loop,
    // as when the monkey taps the exit popup's yes.
    for (long long f = 0; f < maxFrames && !nv::quitRequested(); ++f) {
      // The order within a frame matters: the runner acts first, the engine then steps with that
      // input, and frameDone() looks at the outcome.
      if (!runner.nextFrame()) break;
      nv::stepFrame(kStep);
      runner.frameDone();
      if (o.scenes.empty() || o.scenes.back() != Engine::get().activeScene())
        o.scenes.push_back(Engine::get().activeScene());
      // Leaving before `during` means that whatever the hook breaks is first looked at one frame
      // later. The invariant test counts on this when it expects brokenAt + 1.
      if (runner.finished()) break;
      if (during) during(Engine::get().frameCount());
    }
    // Covers a loop that ended through the budget or a quit. It has to come before the captured
    // output is taken, so that what the runner prints on this path is part of the outcome.
    if (!runner.finished()) runner.programEnded();
    std::string out = ::testing::internal::GetCapturedStdout();
    o.err = ::testing::internal::GetCapturedStderr();
    o.exitCode = runner.exitCode();
    // With no output at all the summary stays null, which the is_object() and contains() checks
    // then report.
    if (!out.empty()) o.summary = json::parse(out.substr(0, out.find('\n')), nullptr, false);
    return o;
  }
};

TEST_F(BotRun, EntersFromTheMenuAndFinishesLevelsThroughInputOnly) {
  auto runner = autoplay({"MatchingCards", 1, 1, 0});
  // Three minutes of frames for a run of one minute: the bot has to end the run by itself and not
  // through the budget.
  Outcome o = run(*runner, 60 * 60 * 3);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  ASSERT_TRUE(o.summary.is_object());
  EXPECT_TRUE(o.summary["ok"].get<bool>());
  EXPECT_EQ(o.summary["game"], "MatchingCards");
  EXPECT_GE(o.summary["results"].value("complete", 0), 2) << o.summary.dump();
  EXPECT_EQ(o.summary["results"].value("fail", 0), 0) << "a bot that never forgets never runs out of moves";
  // Two finished levels and the round begun after them make three.
  EXPECT_GE(o.summary["rounds"].get<int>(), 3);
  EXPECT_GE(o.summary["levels"].value("MatchingCards", 0), 3);
  // The summary is the bot's own account. The stored level is written by the game, so comparing
  // both shows that the bot did not just count its own taps.
  EXPECT_GE(Prefs::getInt(Controller::kMatchingCardLevel, 0), 3) << "the levels were won in the game";
  EXPECT_GE(o.summary["seconds"].get<double>(), 60);
  ASSERT_GE(o.scenes.size(), 2u);
  EXPECT_EQ(o.scenes[0], "Menu") << "the boot scene opens the menu after its first frame";
  EXPECT_EQ(o.scenes[1], "MatchingCards") << "entered through the list's button";
}

TEST_F(BotRun, PacksFoodThroughDragsAndTakesOneVideoARound) {
  struct Case {
    double skill;
    bool earns;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE("skill " + std::to_string(c.skill));
    // Without a new start the second row would find the first one's coins and finished tutorial in
    // the store.
    SetUp();
    auto runner = autoplay({"FoodPacker", 6, c.skill, 4});
    Outcome o = run(*runner, 60 * 60 * 7);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.summary["ok"].get<bool>()) << o.summary.dump();
    ASSERT_GE(o.scenes.size(), 2u);
    EXPECT_EQ(o.scenes[1], "FoodPacker") << "entered through the list's button";
    int completes = o.summary["results"].value("complete", 0);
    EXPECT_GE(completes, 2) << o.summary.dump();
    // The round still running at the end may have had its video too.
    int videos = o.summary["videos"].get<int>();
    EXPECT_GE(videos, completes);
    EXPECT_LE(videos, completes + 1);
    // Compares two truths: coins were gained exactly when the row expects them. Skill 0 must still
    // finish its rounds, but with nothing earned.
    EXPECT_EQ(o.summary["coins_gained"].get<int>() > 0, c.earns) << "every pack wrong at skill 0";
    EXPECT_EQ(Prefs::getString(Controller::kFoodPackerHelp, ""), "done") << "the tutorial was tapped away";
  }
}

TEST_F(BotRun, EveryBotPlaysGentlePlayToItsResultsWithoutATimeUpOrAMiss) {
  for (double skill : {0.0, 1.0}) {
    SCOPED_TRACE("skill " + std::to_string(skill));
    SetUp();
    auto runner = autoplay({"all", 1.5, skill, 5});
    // Written after the store is installed, which would otherwise replace it, and before the first
    // frame, so the games entered later find gentle play already on.
    Prefs::setInt(ParentSettings::kGentlePlay, 1);
    // 108 s a game: a minute and a half of play, and the way there and back.
    Outcome o = run(*runner, 60 * 108 * static_cast<long long>(GameTable::Games().size()));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.summary["ok"].get<bool>()) << o.summary.dump();
    const json& results = o.summary["results"];
    // Gentle play has to reach results at both ends of the skill range, so a bot that picks at
    // random may not be left without a finished round.
    EXPECT_GE(results.value("complete", 0), 5) << results.dump();
    EXPECT_EQ(results.value("fail", 0), 0) << results.dump();
    EXPECT_EQ(results.value("timeup", 0), 0) << results.dump();
    EXPECT_EQ(o.summary["videos"].get<int>(), 0);
    // Goes by the game table and not by a list kept here, so a game added to the table has to be
    // reached by this run as well.
    for (const GameRow& game : GameTable::Games())
      EXPECT_NE(std::find(o.scenes.begin(), o.scenes.end(), game.scene), o.scenes.end()) << game.scene;
  }
}

TEST_F(BotRun, TakesTheVideoWhenOutOfMoves) {
  // Skill 0 taps at random and runs out of moves on the big levels.
  auto runner = autoplay({"MatchingCards", 2, 0, 3});
  // 8 is the top of the allowed range 1..8, so the watch accepts this write. It happens before the
  // first frame, when no card level has been entered yet.
  Prefs::setInt(Controller::kMatchingCardLevel, 8);
  Outcome o = run(*runner, 60 * 60 * 6);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  int fails = o.summary["results"].value("fail", 0);
  EXPECT_GE(fails, 1) << o.summary.dump();
  EXPECT_EQ(o.summary["videos"].get<int>(), fails) << "every out-of-moves panel is answered with a video";
}

TEST_F(BotRun, TheTowerBotStacksThroughInputOnlyAndItsSkillShows) {
  // Holds the tower of the 0.9 run. The loop must keep that run first: with 0.0 first, its tower
  // would be compared with this starting 0 and fail.
  int tallestAtOne = 0;
  // A perfect hand builds a tower that stands for many minutes; a nearly steady one ends rounds.
  for (double skill : {0.9, 0.0}) {
    SCOPED_TRACE(skill);
    SetUp();
    auto runner = autoplay({"SandwitchTower", 4, skill, 1});
    Outcome o = run(*runner, 60 * 60 * 5);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(o.summary["ok"].get<bool>());
    ASSERT_GE(o.scenes.size(), 2u);
    EXPECT_EQ(o.scenes[1], "SandwitchTower") << "entered through the list's button";
    int rounds = o.summary["rounds"].get<int>();
    EXPECT_GE(o.summary["results"].value("complete", 0), 1) << o.summary.dump();
    EXPECT_GE(rounds, o.summary["results"].value("complete", 0)) << "every result panel is played again";
    // The summary's level for this game is its tallest tower. The stored high score is held to ten
    // times that, so a tower of 12 needs at least 120.
    int tallest = o.summary["levels"].value("SandwitchTower", 0);
    int coins = o.summary["coins_gained"].get<int>();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(coins, Prefs::getInt(Controller::kCoins, 0)) << "the coins were stored by the game";
    // The tallest tower may be the round still standing when the time is up: not stored yet.
    if (rounds == o.summary["results"].value("complete", 0))
      EXPECT_GE(Prefs::getInt(Controller::kG3HighScore, 0), tallest * 10);
    else EXPECT_GT(Prefs::getInt(Controller::kG3HighScore, 0), 0);
    if (skill > 0) {
      EXPECT_GE(tallest, 10) << "a steady hand builds a tall tower";
      tallestAtOne = tallest;
    } else {
      EXPECT_LT(tallest, tallestAtOne) << "a random tapper does worse";
    }
  }
}

TEST_F(BotRun, APerfectTowerKeepsItsObjectCountFlatAsItGrows) {
  // Past 150 pieces a tower of live pieces broke the bound on live objects.
  auto runner = autoplay({"SandwitchTower", 9, 1, 1});
  Outcome o = run(*runner, 60 * 60 * 10);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  // The bound on live objects is one of the invariants that clear `ok`, so this and the height
  // below belong together: the tower grew past the old limit and the bound still held.
  EXPECT_TRUE(o.summary["ok"].get<bool>()) << o.summary.dump();
  EXPECT_GT(o.summary["levels"].value("SandwitchTower", 0), 160);
}

TEST_F(BotRun, TheTowerBotHoldsThePiecesToTheSpawnClock) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"pieces appearing from nowhere",
       [] {
         // Bare objects without a component: the name alone is enough for them to be counted as
         // pieces, and the round never made them.
         for (int i = 0; i < 3; ++i) GameObject::create("Sandwitch");
       },
       "pieces alive but the round made"},
      {"a runaway spawn clock", [] { TowerController::instance->gendelay = 0.01f; }, "can spawn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto runner = autoplay({"SandwitchTower", 5, 1, 0});
    // -1 means not broken yet. It also keeps the hook from acting twice, which would blur the
    // frame that the failure is measured from.
    long long brokenAt = -1;
    Outcome o = run(*runner, 60 * 60, [&](long long frame) {
      // Waits past frame 400 so that a round is well under way and the bot has honest pieces to
      // compare with.
      if (brokenAt < 0 && Engine::get().activeScene() == "SandwitchTower" && frame > 400) {
        c.act();
        brokenAt = frame;
      }
    });
    ASSERT_GE(brokenAt, 0);
    EXPECT_EQ(o.exitCode, 1);
    ASSERT_TRUE(o.summary.contains("failure")) << o.summary.dump();
    EXPECT_EQ(o.summary["failure"]["kind"], "invariant");
    EXPECT_EQ(o.summary["failure"]["scene"], "SandwitchTower");
    // Seen at the bot's next look, a frame or two later (a tap under way holds its hands).
    EXPECT_LE(o.summary["failure"]["frame"].get<long long>(), brokenAt + 4);
    std::string message = o.summary["failure"]["message"];
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // rfind() with position 0 tests how the text begins, not whether it occurs somewhere.
    EXPECT_EQ(message.rfind("sandwich tower: ", 0), 0u) << "the bot's own words, not a log line";
  }
}

TEST_F(BotRun, BurgerMakerBuildsBurgersAndReplaysFromBothPanels) {
  struct Case {
    double skill;
    bool completes;  // a result panel with coins; else every round ends on the fail panel
  };
  for (const Case& c : std::vector<Case>{{1, true}, {0, false}}) {
    SCOPED_TRACE(c.skill);
    SetUp();
    auto runner = autoplay({"BurgerMake", 4, c.skill, 2});
    Outcome o = run(*runner, 60 * 60 * 5);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    ASSERT_GE(o.scenes.size(), 2u);
    EXPECT_EQ(o.scenes[1], "BurgerMake") << "entered through the list's button";
    int completes = o.summary["results"].value("complete", 0);
    int fails = o.summary["results"].value("fail", 0);
    if (c.completes) {
      EXPECT_GE(completes, 2) << o.summary.dump();
      EXPECT_EQ(fails, 0) << "a bot that never slips never picks wrong";
      EXPECT_GT(o.summary["coins_gained"].get<int>(), 0);
      // The store began empty, so its total must equal the gain that the bot reports.
      EXPECT_EQ(Controller::Coins(), o.summary["coins_gained"].get<int>())
          << "the coins were won in the game";
      EXPECT_GT(Controller::G4HighScore(), 0);
      EXPECT_GE(Prefs::getInt(Controller::kBurgerLevel, 0), 10) << "burgers were built layer by layer";
      EXPECT_EQ(o.summary["levels"].value("BurgerMake", 0), Prefs::getInt(Controller::kBurgerLevel, 0));
    } else {
      // More than one fail panel shows that the bot replays from there too, and does not stop at
      // the first.
      EXPECT_GE(fails, 3) << o.summary.dump();
      EXPECT_EQ(o.summary["coins_gained"].get<int>(), 0) << "the fail panel stores nothing";
    }
  }
}

TEST_F(BotRun, FeedsTheFoodThroughTheTutorialAndFinishesRounds) {
  // From a fresh store: three kinds and the tutorial first. At skill 1 every tap is right, at 0
  // every tap goes to any target; both still finish rounds, each with one video.
  struct Case {
    double skill;
    bool errs;
    double minutes;  // a few rounds' worth
  };
  for (const Case& c : {Case{1, false, 6}, Case{0, true, 3}}) {
    SCOPED_TRACE("skill " + std::to_string(c.skill));
    SetUp();
    auto runner = autoplay({"FeedTheFood", c.minutes, c.skill, 4});
    // Both flags latch: a tutorial or a hold seen on a single frame stays seen until the run ends.
    bool sawTutorial = false, sawHold = false;
    Outcome o = run(*runner, static_cast<long long>(60 * 60 * (c.minutes + 1)), [&](long long) {
      // The paths are looked up in the scene on show, so the other scenes are left alone.
      if (Engine::get().activeScene() != "FeedTheFood") return;
      std::string error;
      sawTutorial = sawTutorial || nv::resolveObjectPath("helpref", error);
      if (GameObject* holder = nv::resolveObjectPath("TapFoodControl", error))
        if (auto* game = holder->getComponent<TapFoodControl>())
          sawHold = sawHold || game->gameholdwithouttimer;
    });
    ASSERT_EQ(o.exitCode, 0) << o.err;
    ASSERT_GE(o.scenes.size(), 2u);
    EXPECT_EQ(o.scenes[1], "FeedTheFood") << "entered through the list's button";
    EXPECT_TRUE(sawTutorial);
    // The hold comes with a wrong tap. A flawless bot must therefore never cause it, and a random
    // one must at some point.
    EXPECT_EQ(sawHold, c.errs);
    int complete = o.summary["results"].value("complete", 0);
    int timeups = o.summary["results"].value("timeup", 0);
    EXPECT_GE(complete, 1) << o.summary.dump();
    // One video a round: every finished round had it, the one under way at the end may have.
    int videos = o.summary["videos"].get<int>();
    EXPECT_GE(videos, complete) << o.summary.dump();
    EXPECT_LE(videos, complete + 1) << o.summary.dump();
    EXPECT_EQ(o.summary["rounds"].get<int>(), complete + 1) << "every result panel played again";
    // With 2 finished rounds the range is 4 to 6: two for each of them, and up to two more from
    // the round still under way.
    EXPECT_GE(timeups, 2 * complete) << "time is up once before the video and once after";
    EXPECT_LE(timeups, 2 * complete + 2);
    long long gained = o.summary["coins_gained"].get<long long>();
    EXPECT_GT(gained, 0);
    EXPECT_EQ(Prefs::getInt(Controller::kCoins, 0), gained) << "the coins were stored by the result panel";
    if (!c.errs) {
      // A fresh store starts with three kinds, so a stored count above 3 can only come from a
      // round that went well.
      EXPECT_GT(Prefs::getInt(Controller::kItemHelpCount, 0), 3) << "a good round brings a kind more";
      EXPECT_EQ(o.summary["levels"].value("FeedTheFood", 0), Prefs::getInt(Controller::kItemHelpCount, 0));
    }
  }
}

TEST_F(BotRun, AScreenWithoutMovesIsReportedAsStuck) {
  auto runner = autoplay({"MatchingCards", 5, 1, 0});
  long long emptiedAt = -1;
  Outcome o = run(*runner, 60 * 60, [&](long long frame) {
    // Acts once, on the first frame that shows the card scene, so `emptiedAt` marks the moment the
    // moves ran out.
    if (emptiedAt >= 0 || Engine::get().activeScene() != "MatchingCards") return;
    std::string error;
    if (GameObject* cards = nv::resolveObjectPath("mlevel", error)) {
      cards->setActive(false);  // no card left to tap
      emptiedAt = frame;
    }
  });
  ASSERT_GE(emptiedAt, 0);
  EXPECT_EQ(o.exitCode, 1);
  ASSERT_TRUE(o.summary.contains("failure")) << o.summary.dump();
  const json& f = o.summary["failure"];
  EXPECT_EQ(f["kind"], "stuck");
  EXPECT_EQ(f["scene"], "MatchingCards");
  // Ten seconds of frame time after its last move, which came just before the cards went away.
  EXPECT_GE(f["frame"].get<long long>(), emptiedAt + 540);
  // Ten seconds are 600 frames. The last move may lie up to 60 frames before the cards vanished,
  // which gives the lower bound of 540, and 20 frames are left as slack above.
  EXPECT_LE(f["frame"].get<long long>(), emptiedAt + 620);
  EXPECT_NE(
      o.err.find("stuck at frame " + std::to_string(f["frame"].get<long long>()) + " in scene MatchingCards"),
      std::string::npos)
      << o.err;
  std::string dumpFile = f["dump"];
  json dump = json::parse(nv::testing::readFile(dumpFile), nullptr, false);
  // Removed before the checks on its content, so a failing check does not leave the file behind.
  std::filesystem::remove(dumpFile);
  ASSERT_TRUE(dump.is_object()) << dumpFile;
  EXPECT_EQ(dump["scene"], "MatchingCards");
  EXPECT_EQ(dump["frame"], f["frame"]);
}

TEST_F(BotRun, ABrokenInvariantEndsTheRunAtItsFrame) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string message;
  };
  // The rows on falling or deleted values write twice in one frame. The first write is a legal
  // rise that fixes the starting value, and the second breaks the rule, so the message can name
  // both numbers.
  const std::vector<Case> cases = {
      {"a stored level out of range", [] { Prefs::setInt(Controller::kMatchingCardLevel, 42); },
       "stored \"MatchingCardLevel\" went from"},
      {"coins going down",
       [] {
         Prefs::setInt(Controller::kCoins, 50);
         Prefs::setInt(Controller::kCoins, 20);
       },
       "stored \"NomviaCoins\" went from 50 to 20: it only ever rises"},
      {"a high score going down",
       [] {
         Prefs::setInt(Controller::kG2HighScore, 300);
         Prefs::setInt(Controller::kG2HighScore, 299);
       },
       "\"NomviaG2HScore\" went from 300 to 299"},
      {"stars deleted",
       [] {
         Prefs::setInt(Controller::kG1Stars, 2);
         Prefs::deleteKey(Controller::kG1Stars);
       },
       "\"NomviaG1stars\" went from 2 to absent: stored progress was deleted"},
      {"an error in the log", [] { nv::Log::write("cannot prepare the sound \"x\""); },
       "the log says: cannot prepare the sound \"x\""},
      {"objects piling up",
       [] {
         // 2000 bare objects in one frame, far more than the scene needs, so the exact bound does
         // not matter to the test.
         for (int i = 0; i < 2000; ++i) GameObject::create("leak");
       },
       "live objects in scene MatchingCards"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto runner = autoplay({"MatchingCards", 5, 0.8, 0});
    long long brokenAt = -1;
    Outcome o = run(*runner, 60 * 60, [&](long long frame) {
      if (brokenAt < 0 && Engine::get().activeScene() == "MatchingCards" && frame > 200) {
        c.act();
        brokenAt = frame;
      }
    });
    EXPECT_EQ(o.exitCode, 1);
    ASSERT_TRUE(o.summary.contains("failure")) << o.summary.dump();
    EXPECT_FALSE(o.summary["ok"].get<bool>());
    EXPECT_EQ(o.summary["failure"]["kind"], "invariant");
    // An exact frame, unlike the stuck test: the hook acts after frameDone() has looked, so the
    // very next frame has to report it.
    EXPECT_EQ(o.summary["failure"]["frame"], brokenAt + 1);
    std::string message = o.summary["failure"]["message"];
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(o.err.find("invariant failed at frame " + std::to_string(brokenAt + 1)), std::string::npos)
        << o.err;
  }
}

TEST_F(BotRun, TheMonkeyLeavesTheExitPopupsYesAlone) {
  // The popup is held open whenever the menu shows, so its buttons are the ones on screen. Without
  // the filter the monkey quits the game; with it, never.
  for (bool filtered : {true, false}) {
    SCOPED_TRACE(filtered ? "filtered" : "unfiltered");
    SetUp();
    // Buttons go by the call they make, so this one string bars the popup's yes and leaves its
    // other button to the monkey.
    std::vector<std::string> forbidden;
    if (filtered) forbidden.push_back("ExitClick(true)");
    // Built by hand instead of through Bots, so that the same monkey can run with and without the
    // forbidden button.
    nv::AutoRunner::Setup setup;
    setup.game = "monkey";
    setup.bot = std::make_unique<nv::MonkeyBot>(1500, 5, forbidden);
    setup.checkWrite = GameTable::CheckWrite;
    // About thirty years of seconds, which in effect turns the stuck check off: with the popup
    // held open the monkey may go long without a useful move.
    setup.stuckSeconds = 1e9;
    // The setup is moved because it owns the bot, so it must not be used after this line.
    nv::AutoRunner runner(std::move(setup));
    Prefs::install(runner.watch(nullptr));
    Engine::get().loadNow("Boot");
    Outcome o = run(runner, 60 * 60 * 20, [](long long) {
      if (Engine::get().activeScene() != "Menu") return;
      std::string error;
      if (GameObject* holder = nv::resolveObjectPath("ExitPopup", error))
        if (auto* popup = holder->getComponent<ExitPopup>(); popup && !popup->shown) {
          popup->shown = true;
          popup->ShowPopup(true);
        }
    });
    // The unfiltered run is the control. It proves that the monkey does find the yes button when
    // allowed, and so that the filter is what keeps the other run alive.
    EXPECT_EQ(nv::quitRequested(), !filtered);
    EXPECT_EQ(o.exitCode, filtered ? 0 : 1) << o.err;
    if (filtered) EXPECT_EQ(o.summary["moves"].get<long long>() > 0, true);
    else EXPECT_EQ(o.summary["failure"]["message"], "the game quit during the run");
  }
}

}  // namespace
