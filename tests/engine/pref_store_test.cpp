/*
 * Tests the preference store against real files, folders, child processes and mounted disks rather
 * than fakes. The shared fixture gives a test a fresh temporary folder and turns on the recorder,
 * from which the error lines a store logged are drained and counted. A typical test writes through
 * one store, destroys it and opens a second on the same path, so the later reads come from the
 * file and not from memory. Other tests first put damaged files, FIFOs, a read-only or a full disk
 * in the way, then check what is kept, moved aside or reported. Draining empties the recorder, so
 * the order of those calls matters.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/recorder.h"
#include "platform/prefs.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is flushed and closed on return, so a store opened
// next sees all the bytes.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a database file with a plain connection, to build files the store meets.
void RunSql(const fs::path& file, const std::string& sql) {
  // The assertions here end only this helper, not the test that called it; the test runs on with
  // the failure recorded.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before sqlite3_free releases it, and the connection is closed before the
  // result is checked, so a failed statement does not leave the file open for the store under
  // test.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// "prefs.sqlite.corrupt-" + UTC time as YYYYMMDDTHHMMSSZ, maybe + "-" + counter.
bool IsAsideName(std::string_view name) {
  // After the timestamp, an ending of "-12" is accepted, while "-wal" is refused because 'w' is no
  // digit. That is how a moved journal is kept out of the count of moved stores.
  constexpr std::string_view prefix = "prefs.sqlite.corrupt-";
  constexpr std::string_view shape = "ddddddddTddddddZ";  // d: a digit
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  // Guards the indexing below; characters beyond the shape are left for the counter check.
  if (name.size() < shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !digit(name[i]) : name[i] != shape[i]) return false;
  name.remove_prefix(shape.size());
  if (name.empty()) return true;
  // The size check refuses a lone "-", which all_of would accept because it is true for an empty
  // range.
  return name.size() >= 2 && name[0] == '-' && std::all_of(name.begin() + 1, name.end(), digit);
}

// Each test gets its own folder and sees the error lines its store logs.
class PrefStoreTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string and holds the
  // real path afterwards. The "save" folder is deliberately not created: opening a store must be
  // able to make it. The drain drops records left by earlier tests in the same process.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bb-prefstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "save" / "prefs.sqlite";
    Recorder::SetEnabled(true);
    Recorder::Drain();
  }
  // Runs after the locals of the test body are destroyed, so stores are closed and scratch disks
  // unmounted before the folder is removed. The error code keeps remove_all from throwing.
  void TearDown() override {
    Recorder::SetEnabled(false);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Returns the error lines logged since the last drain and discards the other records with them.
  // A second call in a row therefore gives nothing, and tests call it without using the result to
  // start counting afresh.
  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const auto& r : Recorder::Drain())
      if (r.value("kind", "") == "log" && r.value("level", "") == "error")
        lines.push_back(r.value("text", ""));
    return lines;
  }

  // Names in the store's folder that look like a moved-aside store (without siblings).
  std::vector<fs::path> MovedAside() const {
    // The iterator throws when the folder does not exist, so call this only once the store's
    // folder has been made.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(file_.parent_path()))
      if (IsAsideName(e.path().filename().string())) found.push_back(e.path());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PrefStoreTest, AbsentKeysReadAsTheDefault) {
  auto store = PrefStore::Open(file_);
  // The type's own default is 0 or an empty text, and a default given by the caller comes back
  // unchanged, even INT_MIN. Asking for an absent key is no error and logs nothing.
  EXPECT_FALSE(store->HasKey("Missing"));
  EXPECT_EQ(store->GetInt("Missing"), 0);
  EXPECT_EQ(store->GetInt("Missing", 7), 7);
  EXPECT_EQ(store->GetInt("Missing", INT_MIN), INT_MIN);
  EXPECT_EQ(store->GetString("Missing"), "");
  EXPECT_EQ(store->GetString("Missing", "fallback"), "fallback");
  EXPECT_TRUE(store->All().empty());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreTest, ValuesRoundTripAndSurviveReopening) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"Zero", 0}, {"Negative", -1}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"", 42}};
  // The explicit lengths 7 and 3 keep the bytes after the embedded NUL, where construction from a
  // plain literal would stop. The quoted text would break a statement put together by joining
  // strings.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"Empty", ""},
      {"Date", "2026-12-23T01:55:00.0000000+00:00"},
      {"Unicode", "J\u00fcngle \u2013 \u30d0\u30ca\u30ca"},
      {"Quotes", "it's \"quoted\"; DROP TABLE prefs;"},
      {std::string("Nul\0Key", 7), std::string("a\0b", 3)},
      {"Long", std::string(100000, 'x')},
  };
  {
    auto store = PrefStore::Open(file_);
    ASSERT_FALSE(store->InMemory());
    EXPECT_EQ(store->File(), file_);
    // The integer keys are first written as texts, so SetInt has to replace the type as well as
    // the value. The empty key is an ordinary key here.
    for (const auto& [k, v] : ints) store->SetString(k, "to be overwritten");
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    for (const auto& [k, v] : texts) store->SetString(k, v);
    // The defaults 99 and "?" occur in neither list, so a lost entry cannot pass for a stored one.
    // This matters most for the stored 0 and the stored empty text.
    for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 99), v) << k;
    for (const auto& [k, v] : texts) EXPECT_EQ(store->GetString(k, "?"), v) << k;
  }
  auto reopened = PrefStore::Open(file_);
  for (const auto& [k, v] : ints) EXPECT_EQ(reopened->GetInt(k, 99), v) << k;
  for (const auto& [k, v] : texts) EXPECT_EQ(reopened->GetString(k, "?"), v) << k;
  // 5 integers and 6 texts make 11 entries, which also shows that overwriting a key leaves no
  // second row.
  EXPECT_EQ(reopened->All().size(), ints.size() + texts.size());
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreTest, IntegersAndTextsShareOneKeySpace) {
  auto store = PrefStore::Open(file_);
  store->SetInt("Key", 5);
  // Reading a key as the other type gives the caller's default, just as if the key were absent,
  // though HasKey still finds it. Nothing is converted in either direction.
  EXPECT_EQ(store->GetString("Key", "text default"), "text default");

  store->SetString("Key", "now a text");
  EXPECT_TRUE(store->HasKey("Key"));
  EXPECT_EQ(store->GetInt("Key", 9), 9);
  EXPECT_EQ(store->GetString("Key"), "now a text");

  // A text that looks like a number is still a text.
  store->SetString("Key", "12");
  EXPECT_EQ(store->GetInt("Key", -1), -1);

  store->SetInt("Key", 3);
  EXPECT_EQ(store->GetInt("Key"), 3);
  EXPECT_EQ(store->GetString("Key", "d"), "d");
  // Four writes of changing type have gone to one key, and one entry is left.
  EXPECT_EQ(store->All().size(), 1u);
}

TEST_F(PrefStoreTest, DeleteRemovesOnlyThatKey) {
  auto store = PrefStore::Open(file_);
  store->SetInt("A", 1);
  store->SetString("B", "two");
  store->DeleteKey("A");
  // Deleting a key that was never written is allowed and logs no error, as the last check of this
  // test confirms.
  store->DeleteKey("NeverWritten");
  EXPECT_FALSE(store->HasKey("A"));
  EXPECT_EQ(store->GetInt("A", 8), 8);
  EXPECT_EQ(store->GetString("B"), "two");

  // The first store is closed before the second opens, so the deletion has to be found in the
  // file.
  store.reset();
  auto reopened = PrefStore::Open(file_);
  EXPECT_FALSE(reopened->HasKey("A"));
  EXPECT_TRUE(reopened->HasKey("B"));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreTest, AllListsEveryEntrySortedByKeyBytes) {
  auto store = PrefStore::Open(file_);
  store->SetString("b", "lower");
  store->SetInt("TotalCoins", 150);
  store->SetInt("B", -4);
  store->SetString("LastRewardTime", "");
  // An entry holds the key, whether it is an integer, the integer and the text; the field that
  // does not apply stays 0 or empty. Order is by byte value, so "B" (0x42) comes first and "b"
  // (0x62) last, where an order ignoring case would put them side by side.
  const std::vector<PrefStore::Entry> want = {
      {"B", true, -4, ""},
      {"LastRewardTime", false, 0, ""},
      {"TotalCoins", true, 150, ""},
      {"b", false, 0, "lower"},
  };
  EXPECT_EQ(store->All(), want);
}

// Files the store cannot use as they are: each is moved aside untouched and replaced.
struct BadFileCase {
  const char* name;
  // Called with the store's path after its folder exists; it leaves the bad file there, and its
  // siblings if it has them.
  std::function<void(const fs::path&)> make;
};

void MakeGarbage(const fs::path& file) {
  std::string bytes;
  // A fixed formula gives the same bytes on each run. The first is 7 and the second 138, so the
  // file does not begin with the "SQLite format 3" header.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
  WriteFile(file, bytes);
  // The siblings are written too, to check that they move together with the main file.
  WriteFile(file.string() + "-wal", "not a wal");
  WriteFile(file.string() + "-shm", "not a shm");
}

void MakeDamagedPages(const fs::path& file) {
  // Builds a sound store first and then spoils part of it. The 300 rows of 500 bytes need about
  // 150,000 bytes, enough to spread over many pages.
  std::string sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                    "value NOT NULL) WITHOUT ROWID; BEGIN;";
  for (int i = 0; i < 300; ++i)
    sql += "INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 'text', '" +
           std::string(500, 'v') + "');";
  RunSql(file, sql + "COMMIT;");
  std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), 4u * 4096);
  // Overwrites bytes 8192 to 16383, which are pages 3 and 4 at 4096 bytes a page. The header and
  // schema on page 1 stay intact, so a check of the file's start alone would not notice the
  // damage.
  for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(file, bytes);
}

// The two cases with a wrong schema are valid databases that SQLite opens without complaint, so
// the store has to look at the tables and columns too.
const BadFileCase kBadFiles[] = {
    {"GarbageBytes", MakeGarbage},
    {"ForeignSchema",
     [](const fs::path& f) {
       RunSql(f, "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT);"
                 "INSERT INTO players (name) VALUES ('someone');");
     }},
    {"PrefsTableWithOtherColumns",
     [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs (name TEXT PRIMARY KEY, v INTEGER);"); }},
    {"DamagedPages", MakeDamagedPages},
};

// Adds the parameter to the existing fixture. WithParamInterface is used because the base is
// already a Test, which TestWithParam would bring in a second time.
class PrefStoreBadFileTest : public PrefStoreTest,
                             public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefStoreBadFileTest, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
  fs::create_directories(file_.parent_path());
  GetParam().make(file_);
  // Taken before the store opens, to prove later that the moved file is the same byte for byte.
  const std::string original = ReadFile(file_);
  const bool hadWal = fs::exists(file_.string() + "-wal");

  auto store = PrefStore::Open(file_);
  ASSERT_FALSE(store->InMemory());
  EXPECT_TRUE(store->All().empty());

  const auto aside = MovedAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), original);
  if (hadWal) {
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "not a wal");
    EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
  }
  const auto errors = ErrorLines();
  // One line covers the whole event and names both the store's path and the place the old file
  // went to, so the player's data can be found again.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

  store->SetInt("TotalCoins", 50);
  store.reset();
  auto reopened = PrefStore::Open(file_);
  EXPECT_EQ(reopened->GetInt("TotalCoins"), 50);
  // Still one: the replacement is a sound store, and reopening it must not move it aside as well.
  EXPECT_EQ(MovedAside().size(), 1u);
  EXPECT_TRUE(ErrorLines().empty());
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, PrefStoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
  fs::create_directories(file_.parent_path());
  WriteFile(file_, std::string(2048, 'a'));
  // The temporary store is destroyed at once, leaving a new empty store at the path, which the
  // next bad file overwrites.
  PrefStore::Open(file_).reset();
  WriteFile(file_, std::string(2048, 'b'));
  PrefStore::Open(file_).reset();

  const auto aside = MovedAside();
  ASSERT_EQ(aside.size(), 2u);
  // Contents are compared sorted, so the test does not depend on which name went to which file.
  // Both must survive: a second move onto the first name would have lost the 'a' file.
  std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(2048, 'a'), std::string(2048, 'b')}));
}

TEST_F(PrefStoreTest, UnusableLocationFallsBackToMemoryAndMovesNothing) {
  const struct {
    const char* name;
    fs::path blocker;  // what stands in the way
    bool isFolder;
  } cases[] = {
      // A file where the store's folder should be: nothing can be created below it.
      {"FileInPlaceOfTheFolder", file_.parent_path(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a clean folder, whatever the last one left there.
    fs::remove_all(dir_ / "save");
    fs::create_directories(c.blocker.parent_path());
    if (c.isFolder)
      fs::create_directories(c.blocker / "keep");
    else
      WriteFile(c.blocker, "in the way");

    auto store = PrefStore::Open(file_);
    EXPECT_TRUE(store->InMemory());
    // A store in memory reports an empty path, and still reads back what was written to it. The
    // single error line names the path that could not be used.
    EXPECT_TRUE(store->File().empty());
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];

    store->SetInt("Music", 1);
    store->SetString("SelectedMode", "Jungle");
    EXPECT_EQ(store->GetInt("Music"), 1);
    EXPECT_EQ(store->GetString("SelectedMode"), "Jungle");
    if (c.isFolder) {
      EXPECT_TRUE(fs::is_directory(c.blocker / "keep"));
      EXPECT_TRUE(MovedAside().empty());
    } else {
      EXPECT_EQ(ReadFile(c.blocker), "in the way");
    }
  }
}

// Something other than a file where the store or its journal belongs would block the start-up
// (a FIFO waits for a writer) or be read as endless bytes; it is moved aside as a damaged
// store is, whole, and the game starts with a store that saves.
TEST_F(PrefStoreTest, SpecialFilesWhereTheStoreBelongsAreMovedAside) {
  const struct {
    const char* name;
    const char* suffix;  // which of the store's names it takes
    bool fifo;           // else a folder, with a file inside that must be kept
  } cases[] = {
      {"FifoInPlaceOfTheStore", "", true},
      {"FolderInPlaceOfTheStore", "", false},
      {"FifoInPlaceOfTheWal", "-wal", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "save");
    fs::create_directories(file_.parent_path());
    // The suffix is appended to the store's path, so "" takes the place of the store itself and
    // "-wal" that of its journal.
    const fs::path special = file_.string() + c.suffix;
    if (c.fifo) {
      ASSERT_EQ(mkfifo(special.c_str(), 0600), 0);
    } else {
      fs::create_directories(special);
      WriteFile(special / "keep", "kept");
    }

    auto store = PrefStore::Open(file_);
    EXPECT_FALSE(store->InMemory());
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(special.filename().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.fifo ? "FIFO" : "folder"), std::string::npos) << errors[0];

    // Moved under the store's aside name (plus its own suffix), as it was.
    std::vector<fs::path> moved;
    // MovedAside cannot be used here because it refuses names ending in "-wal". With an empty
    // suffix ends_with is true for any name, so the first two cases count everything that was
    // moved.
    for (const auto& e : fs::directory_iterator(file_.parent_path())) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("prefs.sqlite.corrupt-") && name.ends_with(c.suffix)) moved.push_back(e.path());
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(fs::is_fifo(moved[0]), c.fifo);
    if (!c.fifo) {
      EXPECT_EQ(ReadFile(moved[0] / "keep"), "kept");
    }
    // An ordinary file must now stand at the store's path, even where a FIFO or folder stood
    // before.
    EXPECT_TRUE(fs::is_regular_file(file_));

    store->SetInt("TotalCoins", 50);
    store.reset();
    EXPECT_EQ(PrefStore::Open(file_)->GetInt("TotalCoins"), 50);
    EXPECT_TRUE(ErrorLines().empty());
  }
}

// The store and its journal hold the player's records: the owner's alone.
TEST_F(PrefStoreTest, ANewStoreIsReadableByItsOwnerOnly) {
  auto store = PrefStore::Open(file_);
  store->SetInt("TotalCoins", 1);
  // SQLite removes the journal when the last connection closes cleanly, so the store must still be
  // open, and written to, while the files are checked.
  for (const std::string& name : {file_.string(), file_.string() + "-wal"}) {
    ASSERT_TRUE(fs::exists(name)) << name;
    // Owner read and write and nothing else, which is mode 0600. The mask leaves only the nine
    // permission bits to compare.
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
}

// A step of several writes: all of it is saved, or none, however the step ends.
TEST_F(PrefStoreTest, AStepIsSavedWholeOrNotAtAll) {
  auto store = PrefStore::Open(file_);
  store->SetInt("TotalCoins", 10);

  // Reads inside see the step's own writes; a step inside a step joins it.
  EXPECT_TRUE(store->Atomically([&] {
    store->SetInt("TotalCoins", store->GetInt("TotalCoins") + 5);
    EXPECT_EQ(store->GetInt("TotalCoins"), 15);
    EXPECT_TRUE(store->Atomically([&] { store->SetInt("LastReward", 2); }));
    store->SetString("LastRewardTime", "t");
  }));
  // Reopening shows that the step, with the one inside it, reached the file: 10 + 5 = 15 coins and
  // a reward of 2.
  store.reset();
  store = PrefStore::Open(file_);
  EXPECT_EQ(store->GetInt("TotalCoins"), 15);
  EXPECT_EQ(store->GetInt("LastReward"), 2);

  // A step that throws half-way keeps nothing of itself.
  EXPECT_THROW(store->Atomically([&] {
    store->SetInt("TotalCoins", 99);
    // The inner step has already returned when the throw comes, yet its delete is undone as well:
    // LastReward is still 2 below. Only the outermost step decides what is saved.
    store->Atomically([&] { store->DeleteKey("LastReward"); });
    throw std::runtime_error("half-way");
  }),
               std::runtime_error);
  EXPECT_EQ(store->GetInt("TotalCoins"), 15);
  EXPECT_EQ(store->GetInt("LastReward"), 2);
  store->SetInt("CurrentLevel", 1);  // and the store goes on saving
  EXPECT_TRUE(ErrorLines().empty());
  // Closed before the fork, because an SQLite connection must not be carried into a child process.
  store.reset();

  // A kill in the middle of a step: the next start finds none of it.
  for (const bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "killed after the step" : "killed inside the step");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child opens its own connection. SIGKILL runs no destructors, so the store is never
      // closed properly and the parent has to recover from what is on disk.
      auto killed = PrefStore::Open(file_);
      killed->Atomically([&] {
        killed->SetInt("TotalCoins", 65);
        killed->SetInt("LastReward", 3);
        if (!finish) raise(SIGKILL);
      });
      raise(SIGKILL);
      _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    store = PrefStore::Open(file_);
    EXPECT_EQ(store->GetInt("TotalCoins"), finish ? 65 : 15);
    EXPECT_EQ(store->GetInt("LastReward"), finish ? 3 : 2);
    store.reset();
  }
}

// The game may be killed at any moment; a write that returned must be on disk.
TEST_F(PrefStoreTest, WritesSurviveTheProcessBeingKilled) {
  for (const int writes : {1, 7, 60}) {
    // Each count has its own file, so no entries of an earlier round are added to the total.
    const fs::path file = dir_ / ("killed-" + std::to_string(writes) + ".sqlite");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = PrefStore::Open(file);
      for (int i = 0; i < writes; ++i) {
        store->SetInt("Int" + std::to_string(i), i * 3);
        store->SetString("Text" + std::to_string(i), "t" + std::to_string(i));
      }
      raise(SIGKILL);
      _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = PrefStore::Open(file);
    ASSERT_FALSE(store->InMemory());
    // Each round of the child's loop makes two entries, so 7 writes give 14.
    EXPECT_EQ(store->All().size(), static_cast<size_t>(2 * writes));
    for (int i = 0; i < writes; ++i) {
      // The first integer stored is 0, so the default of -1 is what tells a lost entry from a
      // saved one.
      EXPECT_EQ(store->GetInt("Int" + std::to_string(i), -1), i * 3) << writes << " " << i;
      EXPECT_EQ(store->GetString("Text" + std::to_string(i)), "t" + std::to_string(i));
    }
  }
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreTest, PrefsFunctionsUseTheCurrentStore) {
  auto store = PrefStore::Open(file_);
  // Only a raw pointer is handed over; the test keeps ownership, and the Prefs calls below act on
  // this same store.
  SetCurrentPrefStore(store.get());
  EXPECT_EQ(CurrentPrefStore(), store.get());
  Prefs::SetInt("CurrentLevel", 3);
  Prefs::SetString("SelectedMode", "City");
  EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
  EXPECT_EQ(Prefs::GetString("SelectedMode"), "City");
  EXPECT_TRUE(Prefs::HasKey("CurrentLevel"));
  Prefs::DeleteKey("CurrentLevel");
  EXPECT_FALSE(store->HasKey("CurrentLevel"));

  // A destroyed store stops being current; calls then go to the in-memory stand-in.
  store.reset();
  PrefStore* fallback = CurrentPrefStore();
  ASSERT_NE(fallback, nullptr);
  EXPECT_TRUE(fallback->InMemory());
  Prefs::SetInt("FallbackKey", 11);
  EXPECT_EQ(Prefs::GetInt("FallbackKey"), 11);
  Prefs::DeleteKey("FallbackKey");
  SetCurrentPrefStore(nullptr);
  EXPECT_EQ(CurrentPrefStore(), fallback);
}

}  // namespace
}  // namespace bb

namespace bb {
namespace {

/// A small file system of the test's own (tmpfs), to make a read-only or a full disk for real.
/// Mounting needs the right to (root with the capability); without it the tests are skipped.
class ScratchDisk {
 public:
  // A failed mount is remembered rather than asserted, so that the test can ask mounted() and skip
  // itself.
  ScratchDisk(const fs::path& dir, const char* size) : dir_(dir) {
    fs::create_directories(dir_);
    mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~ScratchDisk() {
    // MNT_DETACH takes the mount out of the tree even while files on it are open, so the folder
    // can be removed afterwards.
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  void SetReadOnly(bool readOnly) {
    // Changes the flags of the existing mount and keeps its files. The kernel refuses to make a
    // disk read-only while a file on it is open for writing, so close the stores first.
    ASSERT_EQ(mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr), 0);
  }
  /// Fills the disk to the last byte with one file.
  void Fill() {
    // Writes until the stream fails for lack of room. Call it only when mounted() is true, since
    // otherwise the folder lies on the machine's real disk.
    std::ofstream out(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), block.size())) {
    }
  }
  void Empty() { fs::remove(dir_ / "filler"); }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

TEST_F(PrefStoreTest, AReadOnlyDiskStillShowsTheSavedProgress) {
  ScratchDisk disk(dir_ / "disk", "4m");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a scratch file system here";
  const fs::path file = dir_ / "disk" / "prefs.sqlite";
  {
    // The block closes the store before the disk is made read-only.
    auto store = PrefStore::Open(file);
    store->SetInt("TotalCoins", 42);
    store->SetString("SelectedMode", "x");
  }
  disk.SetReadOnly(true);
  ErrorLines();
  {
    auto store = PrefStore::Open(file);
    // Read-only is a state apart from the memory fallback: saved values are still read from the
    // file, while writes are dropped.
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->GetInt("TotalCoins"), 42) << "the progress is there to see";
    EXPECT_EQ(store->GetString("SelectedMode"), "x");
    EXPECT_EQ(ErrorLines().size(), 1u) << "one line says the file is read-only";
    store->SetInt("TotalCoins", 7);
    store->SetInt("CurrentLevel", 3);
    const auto lines = ErrorLines();
    EXPECT_EQ(lines.size(), 2u) << "each lost write is one line";
    // The lost write of 7 must not show up in reads either, or the game would display progress
    // that was never saved.
    EXPECT_EQ(store->GetInt("TotalCoins"), 42);
  }
  disk.SetReadOnly(false);
  auto store = PrefStore::Open(file);
  EXPECT_FALSE(store->ReadOnly());
  EXPECT_EQ(store->GetInt("TotalCoins"), 42) << "nothing committed was lost";
}

TEST_F(PrefStoreTest, AFullDiskFailsEachWriteWithALineAndKeepsWhatWasCommitted) {
  ScratchDisk disk(dir_ / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a scratch file system here";
  const fs::path file = dir_ / "disk" / "prefs.sqlite";
  auto store = PrefStore::Open(file);
  store->SetInt("TotalCoins", 42);
  disk.Fill();
  // Drops what was logged so far, so the count below covers only writes on the full disk.
  ErrorLines();
  const std::string big(256 * 1024, 'b');  // needs pages the disk no longer has
  int failed = 0;
  for (int i = 0; i < 3; ++i) {
    store->SetString("Big" + std::to_string(i), big);
    // A write reports no result here, so a missing key is how a lost one is recognised. The test
    // asks for at least one failure, not three, and for exactly as many lines as failures.
    if (!store->HasKey("Big" + std::to_string(i))) ++failed;
  }
  EXPECT_GT(failed, 0);
  EXPECT_EQ(static_cast<int>(ErrorLines().size()), failed) << "one line per lost write";
  EXPECT_EQ(store->GetInt("TotalCoins"), 42);
  // The store is closed before room is made and opened again after, so 42 is read from the file as
  // the full disk left it.
  store.reset();
  disk.Empty();
  store = PrefStore::Open(file);
  EXPECT_EQ(store->GetInt("TotalCoins"), 42);
  store->SetInt("TotalCoins", 43);
  EXPECT_EQ(store->GetInt("TotalCoins"), 43) << "writes work again once there is room";
}

// A write of a step that the disk refuses takes the whole step back with it: the coins of a
// claim are not kept without its day.
TEST_F(PrefStoreTest, AStepWithAFailedWriteIsRolledBackWhole) {
  ScratchDisk disk(dir_ / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a scratch file system here";
  const fs::path file = dir_ / "disk" / "prefs.sqlite";
  auto store = PrefStore::Open(file);
  store->SetInt("TotalCoins", 42);
  disk.Fill();
  ErrorLines();
  const std::string big(256 * 1024, 'b');  // needs pages the disk no longer has
  const bool saved = store->Atomically([&] {
    // This write is small and comes before the big one, so it may well succeed by itself; the 42
    // read back later shows it was undone with the rest.
    store->SetInt("TotalCoins", 92);
    store->SetString("LastRewardTime", big);
    store->SetInt("LastReward", 1);  // after the failure: not tried, the step is lost anyway
  });
  EXPECT_FALSE(saved);
  // The disk may refuse the write itself or only the commit; either way a line says so and the
  // last one says the step was lost whole.
  const auto lines = ErrorLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("none of its writes was kept"), std::string::npos) << lines.back();
  EXPECT_EQ(store->GetInt("TotalCoins"), 42);
  EXPECT_FALSE(store->HasKey("LastReward"));
  store.reset();
  disk.Empty();
  store = PrefStore::Open(file);
  EXPECT_EQ(store->GetInt("TotalCoins"), 42);
  EXPECT_TRUE(store->Atomically([&] { store->SetInt("TotalCoins", 43); }));
  EXPECT_EQ(store->GetInt("TotalCoins"), 43) << "steps are saved again once there is room";
}

TEST_F(PrefStoreTest, AWriteTheFileItselfRefusesIsReportedOnce) {
  { PrefStore::Open(file_)->SetInt("TotalCoins", 1); }
  // Makes the database refuse new rows while its table and columns stay as the store expects, so
  // it still opens normally.
  RunSql(file_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no new keys'); END");
  auto store = PrefStore::Open(file_);
  ErrorLines();
  // Five writes fail for the same reason and give one line in all, unlike the disk tests above,
  // where each lost write has its own. The line carries SQLite's message.
  for (int i = 0; i < 5; ++i) store->SetInt("Key" + std::to_string(i), i);
  const auto lines = ErrorLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no new keys"), std::string::npos) << lines[0];
  EXPECT_EQ(store->GetInt("TotalCoins"), 1) << "what was there stays";
}

// The commit listener is what makes a commit last in a browser (the page copies the store's
// folder to its storage then): it must hear every change the file took, once, and nothing else.
TEST_F(PrefStoreTest, TheCommitListenerHearsEachCommittedChangeOnce) {
  { PrefStore::Open(file_)->SetInt("TotalCoins", 1); }
  // Only the key "Refused" is turned away, so accepted and refused writes can be mixed in one
  // store.
  RunSql(file_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Refused' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto store = PrefStore::Open(file_);
  int heard = 0;
  store->SetCommitListener([&] { ++heard; });
  // The cases run in order on one store and build on each other: the reads expect the 3 coins left
  // by the step before them, and the one entry that remains after its delete.
  const struct {
    const char* what;
    std::function<void(PrefStore&)> change;
    int commits;
  } cases[] = {
      {"a write", [](PrefStore& s) { s.SetInt("TotalCoins", 2); }, 1},
      {"a text", [](PrefStore& s) { s.SetString("LastRewardTime", "t"); }, 1},
      {"a delete", [](PrefStore& s) { s.DeleteKey("LastRewardTime"); }, 1},
      {"a step of writes with a step inside",
       [](PrefStore& s) {
         // Three writes and a delete, one of the writes in an inner step, make a single commit, so
         // the listener is called once, when the outer step is saved.
         EXPECT_TRUE(s.Atomically([&] {
           s.SetInt("TotalCoins", 3);
           s.Atomically([&] { s.SetInt("LastReward", 1); });
           s.DeleteKey("LastReward");
         }));
       },
       1},
      {"reads",
       [](PrefStore& s) {
         EXPECT_EQ(s.GetInt("TotalCoins"), 3);
         EXPECT_FALSE(s.HasKey("LastReward"));
         EXPECT_EQ(s.GetString("LastRewardTime"), "");
         EXPECT_EQ(s.All().size(), 1u);
       },
       0},
      {"a refused write", [](PrefStore& s) { s.SetInt("Refused", 1); }, 0},
      {"a step with a refused write",
       [](PrefStore& s) {
         EXPECT_FALSE(s.Atomically([&] {
           s.SetInt("TotalCoins", 4);
           s.SetInt("Refused", 1);
         }));
       },
       0},
      {"a step that throws",
       [](PrefStore& s) {
         EXPECT_THROW(s.Atomically([&] {
           s.SetInt("TotalCoins", 5);
           throw std::runtime_error("half-way");
         }),
                      std::runtime_error);
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter runs on through the cases, so each is judged by the difference it makes.
    const int before = heard;
    c.change(*store);
    EXPECT_EQ(heard - before, c.commits);
  }
  // The 4 and the 5 were set in steps that failed, so neither may remain.
  EXPECT_EQ(store->GetInt("TotalCoins"), 3) << "only the saved changes are in the file";

  // A store in memory has nothing to make last.
  auto memory = PrefStore::OpenInMemory();
  memory->SetCommitListener([&] { ++heard; });
  const int before = heard;
  memory->SetInt("TotalCoins", 1);
  memory->Atomically([&] { memory->SetInt("TotalCoins", 2); });
  // Neither a plain write nor a step calls the listener of a store in memory.
  EXPECT_EQ(heard, before);
}

}  // namespace
}  // namespace bb
