/*
 * Checks how settings are stored, from single values up to two processes writing one file. Most
 * tests make a fresh temporary directory, bring the settings file into some state with raw bytes,
 * file system calls or a second SQLite connection, then open a store and check its values, its
 * concrete type and the log lines it left. Those lines are read from PlatformEvents, which is
 * shared by the whole process, so a test clears it just before the step whose lines it counts. The
 * store behind Prefs and the merge rules are shared in the same way. Later tests cover the default
 * directories and the merging of changes from two writers.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/Subsystems.h"
#include "platform/automation/WatchedStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/core/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WaitingStore.h"
#include "platform/storage/sqlite/SqliteStore.h"

namespace nv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Owns a fresh directory and removes it with its contents on destruction. If the directory can't
// be made, the path stays empty, which the fixtures check in SetUp. Stores opened inside it should
// be destroyed first, so declare them after it.
class TempDir {
 public:
  TempDir() {
    // A TMPDIR that is set but empty counts as unset; otherwise the pattern would start at the
    // root directory.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/nomvia-prefs-XXXXXX";
    // mkdtemp writes the chosen name over the trailing X characters of the buffer it is given, so
    // by the time `pattern` is copied it holds the real directory name.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Sets a variable for the length of a scope, or unsets it when `value` is null, then puts back
// what was there, including the state of not being set. `name` is kept as a pointer and must
// outlive the object; string literals do.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid after the environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A file that can't be opened reads as an empty string, so compare against known contents when its
// existence matters.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Taking the events also empties the record. A second call therefore reports just what was logged
// since the first, which is how tests check that a later step stayed silent. Events of other types
// are dropped on the way.
std::vector<std::string> takeLogLines() {
  std::vector<std::string> lines;
  for (const auto& event : PlatformEvents::take())
    if (event["type"] == "log") lines.push_back(event["text"]);
  return lines;
}

// Runs `child` in a forked process (its result is the exit code) and `parent` in this one, both
// let go at once; `status` is the child's, from waitpid().
void runBesideAChild(const std::function<int()>& child, const std::function<void()>& parent, int& status) {
  // The child blocks reading this pipe until the parent writes one byte, so neither side gets a
  // head start from the time fork takes.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  // An ASSERT returns from this helper alone, not from the test, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char go;
    // Exit code 100 means the child never got its go, which keeps it apart from the 0 and 1 that
    // the callbacks return.
    if (read(ready[0], &go, 1) != 1) _exit(100);
    // _exit skips static destructors and exit handlers, so the child doesn't run the test
    // program's own shutdown or flush output buffers copied from the parent.
    _exit(child());
  }
  ASSERT_EQ(write(ready[1], "g", 1), 1);
  parent();
  // The wait comes after parent() so that both sides really overlap. `status` is the raw value and
  // has to be read with WIFEXITED and WEXITSTATUS.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(ready[0]);
  close(ready[1]);
}

// The damaged files moved aside in `dir`, without their journals.
std::vector<fs::path> asideCopies(const fs::path& dir) {
  std::vector<fs::path> copies;
  const std::string prefix = kSettingsFileName + ".broken-"s;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 can match only at the start of the name, so it is a prefix test.
    if (name.rfind(prefix, 0) == 0 && name.find("-journal") == std::string::npos)
      copies.push_back(entry.path());
  }
  return copies;
}

// Runs `sql` on the settings file in `dir` as another program would, behind the store's back.
void runOnSettingsFile(const fs::path& dir, const char* sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, so this helper can also make a foreign database in an
  // empty directory. Results aren't checked here; a statement that failed shows up in the caller's
  // expectations.
  sqlite3_open((dir / kSettingsFileName).c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Writes rows enough to spread the table over many pages, so damage lands inside the tree.
void fillDatabase(const fs::path& dir) {
  // The returned store is destroyed at the end of this statement. What stays behind is the file
  // with its settings table, and no connection that could get in the way of the raw SQL below.
  openStore(dir.string());
  // The recursion yields i from 0 to 299, so 300 rows, and printf('%.200c', 'a') repeats the
  // letter 200 times. That is over 60,000 bytes, some fifteen pages or more of 4096 bytes.
  runOnSettingsFile(dir,
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                    "INSERT INTO settings SELECT 'key' || i, 'string', printf('%.200c', 'a') FROM n");
}

// Gives each test its own directory and an empty event record. Log lines are still recorded while
// the log is quiet, so takeLogLines works in these tests.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body. Without it an empty path would turn
    // settingsFile() into a name relative to the current directory.
    ASSERT_FALSE(dir_.path().empty());
    Log::setQuiet(true);
    PlatformEvents::setRecording(true);
    PlatformEvents::clear();
  }
  void TearDown() override { Log::setQuiet(false); }

  const fs::path& dir() const { return dir_.path(); }
  fs::path settingsFile() const { return dir() / kSettingsFileName; }

 private:
  TempDir dir_;
};

// The behaviour every store shares.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const fs::path& dir)> make;
};
// Test names and failure messages show the kind, not its bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// Runs the same expectations against each StoreKind, so a rule checked here holds for the memory
// store and the SQLite store alike.
class StorageContractTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    store_ = GetParam().make(dir_.path());
  }
  SettingsStore& store() { return *store_; }

 private:
  TempDir dir_;
  // Declared after dir_ so that it is destroyed first: the store closes its file before the
  // directory is removed.
  std::unique_ptr<SettingsStore> store_;
};

// Deleting a key that was never stored is allowed and leaves no trace in entries(). The second
// setInt replaces the first, so -3 is read and not 37.
TEST_P(StorageContractTest, AbsentKeysReadTheirFallbackAndWritesReplace) {
  EXPECT_EQ(store().getInt("NomviaCoins", 7), 7);
  EXPECT_EQ(store().getString("NomviaCoins", "none"), "none");
  EXPECT_FALSE(store().hasKey("NomviaCoins"));

  store().setInt("NomviaCoins", 40);
  store().setInt("NomviaCoins", -3);
  EXPECT_EQ(store().getInt("NomviaCoins", 7), -3);
  EXPECT_TRUE(store().hasKey("NomviaCoins"));

  store().deleteKey("NomviaCoins");
  store().deleteKey("NeverStored");
  EXPECT_EQ(store().getInt("NomviaCoins", 7), 7);
  EXPECT_FALSE(store().hasKey("NomviaCoins"));
  EXPECT_TRUE(store().entries().empty());
}

// A key holds one value with one type. Reading it as the other type gives the fallback without
// converting, even for the text "12", while hasKey ignores the type. Writing the other type
// replaces the value and its type together.
TEST_P(StorageContractTest, KeyOfTheOtherTypeReadsAsAbsentButStaysPresent) {
  store().setString("Nomvia2help", "12");
  EXPECT_EQ(store().getInt("Nomvia2help", -1), -1);
  EXPECT_EQ(store().getString("Nomvia2help", ""), "12");
  EXPECT_TRUE(store().hasKey("Nomvia2help"));

  store().setInt("Nomvia2help", 12);
  EXPECT_EQ(store().getString("Nomvia2help", "none"), "none");
  EXPECT_EQ(store().getInt("Nomvia2help", -1), 12);
}

TEST_P(StorageContractTest, EntriesHoldEveryKeyWithItsType) {
  store().setInt("b", 2);
  store().setString("a", "40");
  store().setInt("B", 40);
  store().setString("gone", "x");
  store().deleteKey("gone");
  // Keys differ by case, so "b" and "B" are two entries. The text "40" must not come back as the
  // number 40, nor the other way round.
  const SettingEntries expected = {{"B", 40}, {"a", "40"s}, {"b", 2}};
  EXPECT_EQ(store().entries(), expected);
}

// The last argument ends each test name with the kind, as in
// AbsentKeysReadTheirFallbackAndWritesReplace/sqlite, so one kind can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(
    Storage, StorageContractTest,
    ::testing::Values(StoreKind{"memory", [](const fs::path&) { return std::make_unique<MemoryStore>(); }},
                      StoreKind{"sqlite", [](const fs::path& dir) { return openStore(dir.string()); }}),
    [](const ::testing::TestParamInfo<StoreKind>& param) { return std::string(param.param.name); });

TEST(StorageContractNames, ParametersPrintAsTheirNames) {
  EXPECT_EQ(::testing::PrintToString(StoreKind{"sqlite", nullptr}), "sqlite");
}

// The odd keys and values would break a store that pasted text into SQL, stopped at a NUL byte or
// treated an empty string as absent. The `s` suffix matters for the NUL cases: a plain literal
// would end at the first zero byte.
TEST_F(StorageTest, ValuesSurviveAReopenVerbatim) {
  const SettingEntries written = {
      {"NomviaCoins", 40},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"", "empty key"s},
      {"empty value", ""s},
      {"quote's \"double\"", "it's \"quoted\""s},
      {"x'); DROP TABLE settings; --", "'; DELETE FROM settings; --"s},
      {"semi;colon", "a;b;c"s},
      {"unicode 🍔 é 中文", "ñam 🍕 \u200d"s},
      {"nul\0inside"s, "value\0with nul"s},
      {"percent %s %d ?1 :name", "?2 @x $y"s},
  };
  {
    // The block closes this store before the next one opens, so the values compared below come
    // from the file and not from this store's memory.
    auto store = openStore(dir().string());
    for (const auto& [key, value] : written) {
      if (const int* number = std::get_if<int>(&value)) store->setInt(key, *number);
      else store->setString(key, std::get<std::string>(value));
    }
  }
  auto reopened = openStore(dir().string());
  // openStore can also return a store that keeps values in memory when the file is unusable; the
  // cast shows that the file itself is in use.
  EXPECT_NE(dynamic_cast<SqliteStore*>(reopened.get()), nullptr);
  EXPECT_EQ(reopened->entries(), written);
  EXPECT_EQ(reopened->getInt("min", 0), INT_MIN);
  EXPECT_EQ(reopened->getString("nul\0inside"s, ""), "value\0with nul"s);
  EXPECT_TRUE(takeLogLines().empty());
}

// For each kind of damage, opening must keep the old bytes in one moved copy, say so in one short
// line naming both paths, and start an empty store that saves. The cases run from files that
// aren't databases, through databases with broken pages, to sound databases that belong to
// something else.
TEST_F(StorageTest, DamagedFileIsMovedAsideUnchangedAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path& dir)> make;
  };
  const Damage damages[] = {
      {"text", [](const fs::path& dir) { writeBytes(dir / kSettingsFileName, "NomviaCoins=40\n"); }},
      {"zeros", [](const fs::path& dir) { writeBytes(dir / kSettingsFileName, std::string(8192, '\0')); }},
      {"truncated database",
       [](const fs::path& dir) {
         fillDatabase(dir);
         // The first page survives, so the file still begins like a proper database although half
         // of its pages are gone.
         fs::resize_file(dir / kSettingsFileName, fs::file_size(dir / kSettingsFileName) / 2);
       }},
      {"overwritten page",
       [](const fs::path& dir) {
         fillDatabase(dir);
         std::string bytes = readBytes(dir / kSettingsFileName);
         // Overwrites bytes 8192 to 12287, the third page when pages are 4096 bytes. The header
         // stays intact, so the damage shows only when deeper pages are read. The pattern starts
         // 0, 31, 62.
         for (size_t i = 2 * 4096; i < 3 * 4096 && i < bytes.size(); ++i)
           bytes[i] = static_cast<char>(i * 31);
         writeBytes(dir / kSettingsFileName, bytes);
       }},
      {"foreign settings table",
       [](const fs::path& dir) {
         // The table has the expected name but other columns, so finding a table called settings
         // isn't enough to accept the file.
         runOnSettingsFile(
             dir, "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', x'00');");
       }},
      {"another program's database",
       [](const fs::path& dir) {
         // A sound database without a settings table must also be moved aside, not have the table
         // added to it.
         runOnSettingsFile(
             dir, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 3);");
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const fs::path caseDir = dir() / damage.name;
    fs::create_directories(caseDir);
    damage.make(caseDir);
    // Read after the damage is made and before openStore touches the file, as the reference for
    // the moved copy.
    const std::string original = readBytes(caseDir / kSettingsFileName);
    // fillDatabase opens a store of its own, so the record is cleared to count just the lines of
    // the open under test.
    PlatformEvents::clear();

    auto store = openStore(caseDir.string());
    std::vector<std::string> log = takeLogLines();
    std::vector<fs::path> copies = asideCopies(caseDir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), original);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find((caseDir / kSettingsFileName).string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(copies[0].string()), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find('\n'), std::string::npos) << "one line: " << log[0];
    EXPECT_LT(log[0].size(), 700u) << "the damage shortened: " << log[0];

    EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->entries().empty());
    store->setInt("NomviaCoins", 5);
    // Closes the fresh store so that the next open reads the 5 from disk. That open must log
    // nothing, which shows that the replacement file counts as sound.
    store.reset();
    EXPECT_EQ(openStore(caseDir.string())->getInt("NomviaCoins", 0), 5);
    EXPECT_TRUE(takeLogLines().empty());
  }
}

// The two opens follow each other at once, so the name of a copy has to differ even for files
// moved aside within the same moment.
TEST_F(StorageTest, DamagedAgainKeepsEveryEarlierCopy) {
  const std::string first = "first damaged file", second = "second damaged file";
  writeBytes(settingsFile(), first);
  openStore(dir().string());
  writeBytes(settingsFile(), second);
  openStore(dir().string());

  std::vector<std::string> contents;
  for (const fs::path& copy : asideCopies(dir())) contents.push_back(readBytes(copy));
  // Directory iteration has no fixed order, so the contents are sorted before comparing; "first"
  // sorts before "second".
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
}

// The obstacles are a parent that is a plain file, a data directory that is a plain file, and a
// directory under the settings file's name. Unlike a damaged file, none of them is moved or
// changed, as the last two checks show. The session still gets a store that reads back its writes.
TEST_F(StorageTest, UnusableLocationFallsBackToMemory) {
  writeBytes(dir() / "afile", "not a directory");
  fs::create_directories(dir() / "dir-as-file" / kSettingsFileName);
  struct Location {
    fs::path dataDir;
    fs::path named;  // what the log line must name
  };
  const Location locations[] = {
      {dir() / "afile" / "sub", dir() / "afile" / "sub"},
      {dir() / "afile", dir() / "afile"},
      {dir() / "dir-as-file", dir() / "dir-as-file" / kSettingsFileName},
  };
  for (const Location& location : locations) {
    SCOPED_TRACE(location.dataDir.string());
    PlatformEvents::clear();
    auto store = openStore(location.dataDir.string());
    std::vector<std::string> log = takeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(location.named.string()), std::string::npos) << log[0];
    EXPECT_NE(dynamic_cast<WaitingStore*>(store.get()), nullptr) << "tried again later";
    store->setInt("NomviaCoins", 15);
    EXPECT_EQ(store->getInt("NomviaCoins", 0), 15);
  }
  EXPECT_EQ(readBytes(dir() / "afile"), "not a directory");
  EXPECT_TRUE(fs::is_empty(dir() / "dir-as-file" / kSettingsFileName));
}

// Another connection to the file, as another process holds it.
class Locker {
 public:
  explicit Locker(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  // Closing a connection rolls back its open transaction, so destroying a Locker also releases its
  // lock.
  ~Locker() { sqlite3_close(db_); }
  Locker(const Locker&) = delete;
  Locker& operator=(const Locker&) = delete;
  // Returns false when SQLite refuses the statement, for example because another connection has
  // the lock. Tests assert it so that they don't go on without the lock they depend on.
  bool run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
};

// Opens a second store just for this read, so the result is what reached the file and not what the
// store under test still holds back in memory.
SettingEntries fileEntries(const fs::path& dir) { return openStore(dir.string())->entries(); }

// While the lock is held, reads have to show the stored values with the held-back changes laid
// over them: 45 over the stored 40, and the deleted key as absent. BEGIN IMMEDIATE still lets
// others read the file, BEGIN EXCLUSIVE doesn't, so in the second round the stored values can't
// come from a fresh read.
TEST_F(StorageTest, ALockedFileHoldsWritesBackAndNeverStopsReads) {
  SqliteStore::Opening opening = SqliteStore::open(settingsFile().string());
  ASSERT_EQ(opening.outcome, SqliteStore::Outcome::Opened) << opening.reason;
  SqliteStore& store = *opening.store;
  store.setInt("NomviaCoins", 40);
  store.setInt("NomviaG1stars", 2);
  store.setInt("Tapfoodhelp", 4);

  Locker locker(settingsFile());
  // Writers shut out, readers still in; then nobody in at all.
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(lock);
    ASSERT_TRUE(locker.run(lock));
    PlatformEvents::clear();
    store.setInt("NomviaCoins", 45);
    store.deleteKey("Tapfoodhelp");
    for (int frame = 0; frame < 3; ++frame) store.flush();
    EXPECT_TRUE(store.hasUnsaved());
    EXPECT_EQ(store.getInt("NomviaCoins", 0), 45) << "the file still says 40";
    EXPECT_EQ(store.getInt("NomviaG1stars", 0), 2);
    EXPECT_FALSE(store.hasKey("Tapfoodhelp"));
    EXPECT_EQ(store.entries(), (SettingEntries{{"NomviaCoins", 45}, {"NomviaG1stars", 2}}));
    ASSERT_TRUE(locker.run("ROLLBACK"));
  }
  store.setInt("NomviaCoins", 50);
  ASSERT_TRUE(locker.run("BEGIN IMMEDIATE"));
  store.setInt("NomviaCoins", 55);
  // Counts everything since the clear in the second round: neither that round's hold-back nor the
  // one just made may add a line.
  std::vector<std::string> log = takeLogLines();
  ASSERT_EQ(log.size(), 0u) << "the first hold-back was told already, whatever the frames since";
  ASSERT_TRUE(locker.run("ROLLBACK"));

  store.flush();
  EXPECT_FALSE(store.hasUnsaved());
  EXPECT_EQ(fileEntries(dir()), (SettingEntries{{"NomviaCoins", 55}, {"NomviaG1stars", 2}}))
      << "held-back writes reach the file on the next frame once the lock is gone";
}

// flush() runs on each frame, so waiting for the lock each time would stall the game. Here 300
// frames may add at most one wait to the one made by the write itself, yet the first flush after
// the release must save.
TEST_F(StorageTest, WhileAnotherProcessHoldsTheLockFramesWaitForItOnlyAFewTimesASecond) {
  for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(lock);
    SqliteStore::Opening opening = SqliteStore::open(settingsFile().string());
    ASSERT_EQ(opening.outcome, SqliteStore::Outcome::Opened) << opening.reason;
    SqliteStore& store = *opening.store;
    Locker locker(settingsFile());
    ASSERT_TRUE(locker.run(lock));
    store.setInt("NomviaCoins", 45);
    ASSERT_TRUE(store.hasUnsaved());
    // A few hundred frames go by in far less than the pause between two waits.
    for (int frame = 0; frame < 300; ++frame) store.flush();
    EXPECT_TRUE(store.hasUnsaved());
    EXPECT_LE(store.lockWaits(), 2) << "the write's own wait, and at most one retry's";
    ASSERT_TRUE(locker.run("ROLLBACK"));
    store.flush();
    EXPECT_FALSE(store.hasUnsaved()) << "the next frame still finds the lock gone, without waiting";
    EXPECT_EQ(fileEntries(dir()).at("NomviaCoins"), SettingValue(45));
  }
}

// Goes through Prefs, the subsystems and Engine::frame instead of calling flush() directly, so it
// also covers the wiring that saves on a frame. Two held-back writes give one log line, and the
// later save gives none.
TEST_F(StorageTest, HeldBackWritesAreToldOnceAndSavedOnAFrameOrAtClose) {
  struct Case {
    const char* name;
    bool frameAfterRelease;  // else the store closes right after the lock is gone
  };
  const Case cases[] = {{"saved on a frame", true}, {"saved at close", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path caseDir = dir() / (c.frameAfterRelease ? "frame" : "close");
    Prefs::install(openStore(caseDir.string()));
    installSubsystems();
    Prefs::setInt("NomviaCoins", 1);
    {
      Locker locker(caseDir / kSettingsFileName);
      ASSERT_TRUE(locker.run("BEGIN IMMEDIATE"));
      PlatformEvents::clear();
      Prefs::setInt("NomviaCoins", 2);
      Prefs::setString("Nomvia2help", "done");
      Engine::get().frame(1.0 / 60);
      std::vector<std::string> log = takeLogLines();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find((caseDir / kSettingsFileName).string()), std::string::npos) << log[0];
      EXPECT_NE(log[0].find("saved again"), std::string::npos) << log[0];
      ASSERT_TRUE(locker.run("ROLLBACK"));
    }
    if (c.frameAfterRelease) {
      Engine::get().frame(1.0 / 60);
      EXPECT_EQ(fileEntries(caseDir), (SettingEntries{{"Nomvia2help", "done"s}, {"NomviaCoins", 2}}));
    }
    // Installing nullptr drops the file store, and closing it is the last chance to save. In the
    // "saved at close" case no frame has run since the lock went, so this step alone must write
    // both values.
    Prefs::install(nullptr);
    EXPECT_EQ(fileEntries(caseDir), (SettingEntries{{"Nomvia2help", "done"s}, {"NomviaCoins", 2}}));
    EXPECT_TRUE(takeLogLines().empty());
  }
}

TEST_F(StorageTest, ALockStillHeldAtCloseLosesOnlyWhatItHeldBackAndSaysSo) {
  // A short closeMs keeps the test quick, since the lock is never released before the close.
  SqliteStore::Opening opening = SqliteStore::open(settingsFile().string(), {.closeMs = 20});
  ASSERT_EQ(opening.outcome, SqliteStore::Outcome::Opened) << opening.reason;
  Prefs::install(std::move(opening.store));
  Prefs::setInt("NomviaCoins", 1);
  Locker locker(settingsFile());
  ASSERT_TRUE(locker.run("BEGIN IMMEDIATE"));
  Prefs::setInt("NomviaCoins", 2);
  // Drops the line about the write being held back, so the one counted below comes from the close.
  PlatformEvents::clear();
  Prefs::install(nullptr);
  std::vector<std::string> log = takeLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("lost"), std::string::npos) << log[0];
  ASSERT_TRUE(locker.run("ROLLBACK"));
  // The 1 was saved before the lock was taken and stays; the 2 was the only value held back.
  EXPECT_EQ(fileEntries(dir()), (SettingEntries{{"NomviaCoins", 1}}));
}

// With a directory under the journal's name SQLite can't create its rollback journal, so the file
// can be read but not changed. That isn't damage: nothing is moved aside, the stored values are
// carried into the session, and the file keeps its exact bytes.
TEST_F(StorageTest, AJournalNameTakenByADirectoryKeepsTheStoredValuesReadable) {
  {
    auto store = openStore(dir().string());
    store->setInt("NomviaCoins", 40);
    store->setString("Nomvia2help", "done");
  }
  fs::create_directory(dir() / (kSettingsFileName + "-journal"s));
  const std::string original = readBytes(settingsFile());
  PlatformEvents::clear();

  auto store = openStore(dir().string());
  std::vector<std::string> log = takeLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(settingsFile().string()), std::string::npos) << log[0];
  EXPECT_NE(dynamic_cast<WaitingStore*>(store.get()), nullptr);
  EXPECT_EQ(store->entries(), (SettingEntries{{"Nomvia2help", "done"s}, {"NomviaCoins", 40}}));
  store->setInt("NomviaCoins", 45);
  EXPECT_EQ(store->getInt("NomviaCoins", 0), 45) << "writes last for the session";
  store.reset();
  EXPECT_EQ(readBytes(settingsFile()), original);
  EXPECT_TRUE(asideCopies(dir()).empty());
}

TEST_F(StorageTest, AFileThatBecomesWritableGetsTheSessionsChangesOnTheNextTry) {
  // The temporary store is gone at the end of the statement, so the 40 is on disk before the
  // journal's name is blocked.
  openStore(dir().string())->setInt("NomviaCoins", 40);
  const fs::path journal = dir() / (kSettingsFileName + "-journal"s);
  fs::create_directory(journal);
  auto store = openStore(dir().string());
  ASSERT_NE(dynamic_cast<WaitingStore*>(store.get()), nullptr);
  store->setInt("NomviaCoins", store->getInt("NomviaCoins", 0) + 5);
  store->setString("Nomvia2help", "done");
  fs::remove(journal);
  PlatformEvents::clear();
  // The first flush after the obstacle is gone opens the file and writes the session's changes: 40
  // + 5 = 45, and the new text.
  store->flush();
  EXPECT_TRUE(static_cast<WaitingStore&>(*store).opened());
  EXPECT_EQ(takeLogLines().size(), 1u);
  EXPECT_EQ(fileEntries(dir()), (SettingEntries{{"Nomvia2help", "done"s}, {"NomviaCoins", 45}}));
}

TEST_F(StorageTest, TwoProcessesWritingDifferentKeysLoseNone) {
  constexpr int kWrites = 150;
  auto writeMany = [&](const std::string& prefix) {
    // The store is opened inside the lambda, so after the fork each process has its own
    // connection. SQLite connections must not be carried across a fork.
    auto store = openStore(dir().string());
    int misses = 0;
    for (int i = 0; i < kWrites; ++i) {
      store->setInt(prefix + std::to_string(i), i);
      if (store->getInt(prefix + std::to_string(i), -1) != i) ++misses;
    }
    return misses;
  };
  openStore(dir().string());  // the file exists before both start

  int parentMisses = 0;
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(runBesideAChild(
      [&] {
        int misses = writeMany("child-");
        // Failed expectations in the child wouldn't reach the parent's test result, so its
        // findings are packed into the exit code.
        return misses > 0 || takeLogLines().size() > 1 ? 1 : 0;
      },
      [&] { parentMisses = writeMany("parent-"); }, status));

  EXPECT_EQ(parentMisses, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  // Each may have had to hold a write back for a moment, and said so once.
  EXPECT_LE(takeLogLines().size(), 1u);
  SettingEntries all = openStore(dir().string())->entries();
  // The size is checked before the loop because operator[] adds a missing key, which would hide a
  // lost entry from a later count.
  EXPECT_EQ(all.size(), 2u * kWrites);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(all["child-" + std::to_string(i)], SettingValue(i));
    EXPECT_EQ(all["parent-" + std::to_string(i)], SettingValue(i));
  }
}

TEST(PrefsTest, FacadeWritesThroughTheInstalledStore) {
  TempDir dir;
  Prefs::install(openStore(dir.path().string()));
  Prefs::setInt("NomviaCoins", 40);
  Prefs::setString("Nomvia2help", "done");
  Prefs::setInt("Tapfoodhelp", 4);
  Prefs::deleteKey("Tapfoodhelp");
  EXPECT_EQ(Prefs::entries(), (SettingEntries{{"Nomvia2help", "done"s}, {"NomviaCoins", 40}}));

  // Replaces and closes the file store. The 1 written below goes to memory, so the file must still
  // say 40 when it is opened again.
  Prefs::install(nullptr);
  EXPECT_FALSE(Prefs::hasKey("NomviaCoins")) << "nullptr installs an empty memory store";
  Prefs::setInt("NomviaCoins", 1);
  auto file = openStore(dir.path().string());
  EXPECT_EQ(file->getInt("NomviaCoins", 0), 40);
  EXPECT_EQ(file->getString("Nomvia2help", ""), "done");
  EXPECT_FALSE(file->hasKey("Tapfoodhelp"));
  // Leaves an empty memory store behind for whichever test uses Prefs next.
  Prefs::install(nullptr);
}

// A relative or empty XDG_DATA_HOME is passed over in favour of HOME, and a trailing slash isn't
// doubled in the result.
TEST(PrefsTest, DefaultDataDirPrefersAnAbsoluteXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/data", "/home/kid", "/srv/data/nomvia"},
      {"/srv/data/", "/home/kid", "/srv/data/nomvia"},
      {"relative/data", "/home/kid", "/home/kid/.local/share/nomvia"},
      {"", "/home/kid", "/home/kid/.local/share/nomvia"},
      {nullptr, "/home/kid", "/home/kid/.local/share/nomvia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(defaultDataDir(), c.expected);
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr);
  // With both variables unset the answer depends on the machine, so it may be empty; otherwise
  // just its form is checked, an absolute path ending in nomvia.
  std::string fromUserDatabase = defaultDataDir();
  if (!fromUserDatabase.empty()) {
    EXPECT_EQ(fromUserDatabase.front(), '/');
    EXPECT_EQ(fs::path(fromUserDatabase).filename(), "nomvia");
  }
}

TEST(PrefsTest, DefaultCacheDirPrefersAnAbsoluteXdgCacheHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/var/cache/kid", "/home/kid", "/var/cache/kid/nomvia"},
      {"relative/cache", "/home/kid", "/home/kid/.cache/nomvia"},
      {"", "/home/kid", "/home/kid/.cache/nomvia"},
      {nullptr, "/home/kid", "/home/kid/.cache/nomvia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // XDG_DATA_HOME is set as well, to show that it has no influence on the cache directory.
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home), data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(defaultCacheDir(), c.expected) << "never under the data directory";
  }
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

// The rules the progress keys use, on keys of the tests' own.
class MergeRules : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::setMergeRule("total", MergeRule::Add);
    Prefs::setMergeRule("best", MergeRule::KeepHighest);
    // This rule also has a range: values outside 0 to INT_MAX are brought to its nearest bound
    // before they are joined.
    Prefs::setMergeRule("coins", MergeRule::Add, 0, INT_MAX);
  }
};

// When `stored` still equals `seen`, nobody else wrote and `mine` is taken as it is, even if lower
// or a deletion. Otherwise the key's rule decides. Add gives stored + (mine - seen): 150 + (110 -
// 100) = 160, with an absent `seen` counted as 0, so 7 + 5 = 12. KeepHighest takes the larger
// number. A key without a rule, such as "switch", takes `mine`.
TEST_F(MergeRules, AChangeJoinsWhatWasStoredMeanwhileByItsKeysRule) {
  const MaybeSetting none;
  struct Case {
    const char* what;
    const char* key;
    // `seen` is what the writer read, `mine` what it writes, `stored` what is there now. For
    // "coins" a `seen` of INT_MIN counts as 0, so the gain is 90 and the result 30 + 90 = 120; a
    // `stored` of -5 also counts as 0, giving 0 + (190 - 100) = 90. Sums that pass INT_MAX stop
    // there.
    MaybeSetting seen, mine, stored, expected;
  } cases[] = {
      {"nothing stored meanwhile: the value as written", "best", 40, 10, 40, 10},
      {"nothing stored meanwhile: a deletion as written", "best", 40, none, 40, none},
      {"a total adds the writer's difference", "total", 100, 110, 150, 160},
      {"a total first written by both", "total", none, 5, 7, 12},
      {"a total stays within the int range", "total", 0, INT_MAX, 10, INT_MAX},
      {"the higher score stays", "best", 10, 30, 50, 50},
      {"the higher score written", "best", 10, 60, 50, 60},
      {"progress is not deleted by a writer that saw other", "best", 10, none, 50, 50},
      {"progress deleted meanwhile is written", "total", 10, 20, none, 20},
      {"a switch: the later write wins", "switch", 1, 0, 2, 0},
      {"a switch deleted by the later write", "switch", 1, none, 2, none},
      {"text over a number is written as it is", "best", 10, "done"s, 50, "done"s},
      // A total edited out of its range is played within it, and so joined.
      {"the gain over a total read far below its range", "coins", INT_MIN, 90, 30, 120},
      {"the gain over a total read just below its range", "coins", -5, 135, 40, 175},
      {"a total edited below its range meanwhile", "coins", 100, 190, -5, 90},
      {"a ranged total stays within its range", "coins", 0, INT_MAX, 10, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mergeChange(c.key, c.seen, c.mine, c.stored), c.expected);
  }
}

class TwoStoresTest : public MergeRules {
 protected:
  void SetUp() override {
    // gtest calls just the most derived SetUp, so without this call the keys would have no merge
    // rules and the later write would win.
    MergeRules::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    Log::setQuiet(true);
  }
  void TearDown() override { Log::setQuiet(false); }
  std::unique_ptr<SqliteStore> open() {
    SqliteStore::Opening opening = SqliteStore::open((dir_.path() / kSettingsFileName).string());
    // ASSERT can't be used in a function that returns a value, so a failed open is reported here
    // and the pointer may be null. Dereferencing it needs a check such as the ASSERT_TRUE in the
    // next test.
    EXPECT_EQ(opening.outcome, SqliteStore::Outcome::Opened) << opening.reason;
    return std::move(opening.store);
  }
  TempDir dir_;
};

TEST_F(TwoStoresTest, WritesInTurnOnOneFileAddEveryGainAndSendNothingBack) {
  auto a = open(), b = open();
  ASSERT_TRUE(a && b);
  // Each game reads at its own moments and writes a total built on what it read.
  long long gained = 0;
  int bestWritten = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    // `b` goes first in rounds 0, 3, 6 and so on, `a` in the others, so both stores get to be the
    // one overtaken by the other.
    SqliteStore& first = round % 3 == 0 ? *b : *a;
    SqliteStore& second = &first == a.get() ? *b : *a;
    // Both read before either writes, so the second total is built on an old number. In round 1
    // both read 2, the first writes 3 and the second 4; its gain of 2 is added to the stored 3,
    // giving 5.
    const int firstRead = first.getInt("total", 0), secondRead = second.getInt("total", 0);
    first.setInt("total", firstRead + round);
    second.setInt("total", secondRead + 2);
    gained += round + 2;
    // Steps through 0, 37, 24, 11, 48 and on, so scores rise and fall and many rounds don't set a
    // new best.
    const int score = (round * 37) % 50;
    if (score > second.getInt("best", 0)) second.setInt("best", score);
    bestWritten = std::max(bestWritten, score);
    first.setInt("level", round % 5);  // a plain setting: the later write wins
    EXPECT_EQ(second.getInt("total", 0), gained) << "the second writer knows the first one's gain";
    // The first store wrote before the second did, so it learns of the second one's gain only on
    // its next flush.
    first.flush();
    EXPECT_EQ(first.getInt("total", 0), gained) << "read in on the next frame";
    EXPECT_EQ(first.getInt("best", 0), bestWritten);
  }
  a.reset();
  b.reset();
  auto file = open();
  EXPECT_EQ(file->getInt("total", 0), gained);
  EXPECT_EQ(file->getInt("best", 0), bestWritten);
  // The last round is 39, so the level left in the file is 4.
  EXPECT_EQ(file->getInt("level", -1), 39 % 5);
}

// The base of a change is the value the game last got from a read, not the one a flush brought in
// since. `a` read 10 and writes 15 while the file says 110, so its gain of 5 makes 115. For "best"
// it writes 4 against a stored 6, and the 6 stays.
TEST_F(TwoStoresTest, AValueReadAtTheStartAndWrittenAtTheEndIsBuiltOnWhatWasStoredBetween) {
  auto a = open(), b = open();
  a->setInt("best", 3);
  a->setInt("total", 10);
  b->flush();
  // A scene of the first game starts: it reads its level and the coins.
  const int level = a->getInt("best", 0), coins = a->getInt("total", 0);
  b->setInt("best", b->getInt("best", 0) + 3);
  b->setInt("total", b->getInt("total", 0) + 100);
  a->flush();  // the other game's commit is read in on a frame
  a->setInt("best", level + 1);
  a->setInt("total", coins + 5);
  EXPECT_EQ(a->getInt("best", 0), 6) << "a level never goes back";
  EXPECT_EQ(a->getInt("total", 0), 115) << "both gains are kept";
  // With nobody else writing, the setter stores what it is given.
  a->setInt("best", 1);
  // The 6 was read just above and is still stored, so the lower 1 counts as a plain change and
  // KeepHighest doesn't step in.
  EXPECT_EQ(a->getInt("best", 0), 1);
  b->flush();
  EXPECT_EQ(b->getInt("best", 0), 1);
}

// The wrapper's own read returns 6. If that became the base, the 4 would look like a deliberate
// change from 6 and be stored. The base has to stay the 3 the game read, so that KeepHighest keeps
// the 6.
TEST_F(TwoStoresTest, ABotRunsWatchingIsNotTheGameReading) {
  auto b = open();
  WatchedStore watched(open(), [](const std::string&, const MaybeSetting&, const MaybeSetting&) {});
  watched.setInt("best", 3);
  b->flush();
  const int level = watched.getInt("best", 0);
  b->setInt("best", 6);
  watched.flush();
  watched.setInt("best", level + 1);  // the watcher reads the value before passing the write on
  EXPECT_EQ(watched.getInt("best", 0), 6);
}

TEST_F(TwoStoresTest, AHeldBackWriteJoinsWhatTheOtherStoredWhileItWaited) {
  auto a = open(), b = open();
  a->setInt("total", 10);
  b->flush();
  {
    Locker locker(dir_.path() / kSettingsFileName);
    ASSERT_TRUE(locker.run("BEGIN IMMEDIATE"));
    // The write is kept as a change from 10 to 15, not as a bare 15. That is what lets the later
    // flush add 5 to the 110 stored meanwhile and reach 115.
    a->setInt("total", a->getInt("total", 0) + 5);  // held back over 10
    ASSERT_TRUE(locker.run("ROLLBACK"));
  }
  b->setInt("total", b->getInt("total", 0) + 100);  // 110 reaches the file first
  // Releasing the lock saves nothing by itself; the change waits for the next flush.
  EXPECT_TRUE(a->hasUnsaved());
  a->flush();
  EXPECT_FALSE(a->hasUnsaved());
  EXPECT_EQ(a->getInt("total", 0), 115);
  b->flush();
  EXPECT_EQ(b->getInt("total", 0), 115);
}

TEST_F(TwoStoresTest, TwoProcessesAddingCoinsLoseNone) {
  constexpr int kRounds = 60;
  // Creates the file and closes it again before the fork, so both processes start from an
  // existing, empty store.
  openStore(dir_.path().string());
  auto play = [&](int coinsPerRound) {
    auto store = openStore(dir_.path().string());
    for (int i = 0; i < kRounds; ++i) {
      store->flush();
      const int read = store->getInt("total", 0);
      usleep(200);  // a game reads its total a moment before it writes it
      store->setInt("total", read + coinsPerRound);
      int best = store->getInt("best", 0);
      if (i + coinsPerRound > best) store->setInt("best", i + coinsPerRound);
    }
  };
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(runBesideAChild(
      [&] {
        play(3);
        return 0;
      },
      [&] { play(1); }, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  auto file = openStore(dir_.path().string());
  EXPECT_EQ(file->getInt("total", 0), kRounds * (1 + 3));
  // The last round has i = 59 and the child adds 3, so the highest score offered is 62.
  EXPECT_EQ(file->getInt("best", 0), kRounds - 1 + 3);
}

// The stored values can't be read at launch, so the session begins empty and its changes are
// merged in once the file opens. The gain of 30 joins the stored 500 to make 530, the best of 12
// yields to the stored 40, and "mark", which has no rule, takes the session's "new".
TEST_F(StorageTest, AStoreLockedAtLaunchIsOpenedLaterAndTheSessionMergedIn) {
  Prefs::setMergeRule("total", MergeRule::Add);
  Prefs::setMergeRule("best", MergeRule::KeepHighest);
  struct Case {
    const char* name;
    bool frameAfterRelease;  // else the store closes right after the lock is gone
  } cases[] = {{"opened on a frame", true}, {"opened at close", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path caseDir = dir() / (c.frameAfterRelease ? "frame" : "close");
    {
      auto before = openStore(caseDir.string());
      before->setInt("total", 500);
      before->setInt("best", 40);
      before->setString("mark", "old");
    }
    auto locker = std::make_unique<Locker>(caseDir / kSettingsFileName);
    ASSERT_TRUE(locker->run("BEGIN EXCLUSIVE"));
    PlatformEvents::clear();
    auto store = openStore(caseDir.string(), 20);
    std::vector<std::string> log = takeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("saved as soon as"), std::string::npos) << log[0];
    ASSERT_NE(dynamic_cast<WaitingStore*>(store.get()), nullptr);
    store->setInt("total", store->getInt("total", 0) + 30);
    store->setInt("best", 12);
    // The result isn't needed; the read itself makes 12 the value the session has seen.
    store->getInt("best", 0);
    store->setString("mark", "new");
    store->flush();
    EXPECT_EQ(store->getInt("total", 0), 30) << "the session goes on in memory";
    EXPECT_TRUE(takeLogLines().empty()) << "one line while it waits";
    // Destroying the Locker closes its connection and so releases the lock.
    locker.reset();
    if (c.frameAfterRelease) {
      // The next try falls due a second after the last.
      for (int i = 0; i < 200 && !static_cast<WaitingStore&>(*store).opened(); ++i) {
        // Up to 200 steps of 10 ms give the retry at least two seconds, and the loop ends as soon
        // as the file is open.
        usleep(10000);
        store->flush();
      }
      store->setInt("best", 13);  // built on the 12 the session read before the file opened
      EXPECT_EQ(store->getInt("total", 0), 530);
      EXPECT_EQ(store->getInt("best", 0), 40);
      store->setInt("total", store->getInt("total", 0) + 1);
    }
    store.reset();
    // The frame case added 1 more after the merge, hence 531; the close case ends at 500 + 30.
    SettingEntries expected{{"best", 40}, {"mark", "new"s}, {"total", c.frameAfterRelease ? 531 : 530}};
    EXPECT_EQ(fileEntries(caseDir), expected);
    log = takeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("can be used now"), std::string::npos) << log[0];
  }
}

// Each addition leaves the settings table itself in order, yet the file is refused. The triggers
// show why that matters: the first would wipe the other keys on an insert, the second would drop
// updates without an error.
TEST_F(StorageTest, AStoreWithAnythingBesideOurTableIsMovedAside) {
  const char* additions[] = {
      "CREATE TRIGGER forget AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key <> new.key; END",
      "CREATE TRIGGER ignore BEFORE UPDATE ON settings BEGIN SELECT RAISE(IGNORE); END",
      "CREATE VIEW everything AS SELECT * FROM settings",
      "CREATE INDEX by_value ON settings(value)",
      "CREATE TABLE scores(player TEXT, points INTEGER)",
  };
  for (const char* addition : additions) {
    SCOPED_TRACE(addition);
    // The SQL text is a poor directory name, so its hash gives each case a directory of its own.
    const fs::path caseDir = dir() / std::to_string(std::hash<std::string>()(addition));
    openStore(caseDir.string())->setInt("NomviaCoins", 40);
    Locker(caseDir / kSettingsFileName).run(addition);
    PlatformEvents::clear();
    auto store = openStore(caseDir.string());
    std::vector<std::string> log = takeLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not a settings file"), std::string::npos) << log[0];
    EXPECT_EQ(asideCopies(caseDir).size(), 1u);
    EXPECT_TRUE(store->entries().empty());
  }
}

// Opening a named pipe for reading normally blocks until something opens it for writing, so a
// store that simply opened these names could hang at launch. A pipe under the journal's name is
// reported and the values stay readable; one under the settings file's name is moved aside like a
// damaged file.
TEST_F(StorageTest, ANamedPipeInPlaceOfTheFileOrItsJournalNeverStopsTheStore) {
  openStore(dir().string())->setInt("NomviaCoins", 40);
  const fs::path journal = dir() / (kSettingsFileName + "-journal"s);
  ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
  PlatformEvents::clear();
  auto store = openStore(dir().string());
  std::vector<std::string> log = takeLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("not a regular file"), std::string::npos) << log[0];
  EXPECT_EQ(store->getInt("NomviaCoins", 0), 40) << "a pipe holds no journal: the file is as it was";
  store->setInt("NomviaCoins", 45);
  store.reset();
  // Once the store has written and closed, the pipe must be gone from the journal's name, whether
  // or not an ordinary file took its place.
  EXPECT_TRUE(fs::is_regular_file(journal) || !fs::exists(journal));

  const fs::path pipeDir = dir() / "pipe";
  fs::create_directories(pipeDir);
  ASSERT_EQ(mkfifo((pipeDir / kSettingsFileName).c_str(), 0600), 0);
  PlatformEvents::clear();
  store = openStore(pipeDir.string());
  log = takeLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("moved to"), std::string::npos) << log[0];
  EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << "a fresh one was started";
}

}  // namespace
}  // namespace nv
