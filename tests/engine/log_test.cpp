// The diagnostic log: what reaches the terminal, the log file and the scenario record, and the
// log file's rotation, which must stay owner-only and never open or replace anything but a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log_file.h"
#include "engine/core/log_setup.h"
#include "engine/core/recorder.h"
#include "platform/log.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// Sends lines through the log and checks what arrives on standard error, in the Recorder and in
// the log file. LogSetup and Recorder hold state shared by the whole process, so a test configures
// them itself and TearDown resets them for the next one. The usual order is Configure, write,
// Shutdown and then read the file, since reading earlier could miss lines. Files live in a fresh
// temporary directory per test.
class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable string of our own.
    std::string pattern = (fs::temp_directory_path() / "bb-log-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    // The log is reconfigured before the directory goes, so it no longer uses a file in there. The
    // error_code overload keeps a failed removal from throwing.
    LogSetup::Configure({}, "off");
    Recorder::SetEnabled(false);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A file that cannot be opened reads as an empty string, so searches for a line in it simply
  // fail.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Masks out the set-id and sticky bits, leaving the nine permission bits.
  static fs::perms Perms(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }
  fs::path dir_;
};

TEST_F(LogTest, RoutineLinesStayOffTheTerminalUnlessEveryLineIsAskedForAndGoEverywhereElse) {
  enum class Kind { Info, Error, Event };
  const struct {
    Kind kind;
    const char* text;
    const char* level;    // --log-level ("" when not given)
    bool onTerminal;
    // An Event is recorded as "error" but is kept off the terminal unless the level is "info"; a
    // real Error shows at every level in this table.
    const char* recorded;  // the level in the record and the file
  } cases[] = {
      {Kind::Event, "Reward Loaded", "", false, "error"},
      {Kind::Error, "GameManager: no player in this arena", "", true, "error"},
      {Kind::Info, "Consent  0", "", false, "info"},
      {Kind::Event, "Reward Loaded", "info", true, "error"},
      {Kind::Error, "GameManager: no player in this arena", "info", true, "error"},
      {Kind::Info, "Consent  0", "info", true, "info"},
      {Kind::Event, "Reward Loaded", "error", false, "error"},
      {Kind::Error, "GameManager: no player in this arena", "error", true, "error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " with --log-level '" + c.level + "'");
    // The case's index, from the element's offset in the array, keeps cases with the same level
    // from sharing a file.
    const fs::path file = dir_ / (std::string("case-") + c.level + "-" + std::to_string(&c - cases) + ".log");
    LogSetup::Configure(file, c.level);
    Recorder::SetEnabled(true);
    // Drops records left from before, so that the count below is exactly this case's one line.
    Recorder::Drain();
    testing::internal::CaptureStderr();
    switch (c.kind) {
      case Kind::Info: Log::Info(c.text); break;
      case Kind::Error: Log::Error(c.text); break;
      case Kind::Event: Log::Event(c.text); break;
    }
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find(c.text) != std::string::npos, c.onTerminal) << terminal;
    const auto records = Recorder::Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["level"], c.recorded);
    EXPECT_EQ(records[0]["text"], c.text);
    LogSetup::Shutdown();
    const std::string logged = Read(file);
    // Info lines stay out of an errors-only file, as they always have.
    const bool inFile = std::string(c.level) != "error" || std::string(c.recorded) == "error";
    EXPECT_EQ(logged.find(std::string("[") + c.recorded + "] " + c.text) != std::string::npos, inFile) << logged;
  }
}

TEST_F(LogTest, ANoteOnTheRunGoesToTheFileButNeverIntoTheRecord) {
  const fs::path file = dir_ / "bananabrawl.log";
  LogSetup::Configure(file, "");
  Recorder::SetEnabled(true);
  Recorder::Drain();
  // The path differs between machines, which is why it may stand in the file but not in the
  // record.
  LogSetup::RunNote("Game data: /usr/share/games/bananabrawl");
  EXPECT_TRUE(Recorder::Drain().empty()) << "a scenario's report would differ from machine to machine";
  LogSetup::Shutdown();
  EXPECT_NE(Read(file).find("[info] Game data: /usr/share/games/bananabrawl"), std::string::npos);
}

TEST_F(LogTest, TheFileIsRotatedBySizeAndEveryFileStaysTheOwnersAlone) {
  const fs::path file = dir_ / "bananabrawl.log";
  constexpr std::size_t kLimit = 4096;
  LogSetup::Configure(file, "", kLimit);
  const std::string line(100, 'x');
  // 400 lines of over 100 bytes come to more than 40,000, about ten times the limit, so the file
  // has to rotate repeatedly.
  for (int i = 0; i < 400; ++i) Log::Info(line + std::to_string(i));
  LogSetup::Shutdown();
  // The bound is inclusive: n = 0 is the file being written, followed by kRotatedFiles older ones.
  for (std::size_t n = 0; n <= LogSetup::kRotatedFiles; ++n) {
    const fs::path f = LogFileSink::RotatedName(file, n);
    ASSERT_TRUE(fs::is_regular_file(f)) << f;
    EXPECT_EQ(Perms(f), fs::perms::owner_read | fs::perms::owner_write) << f;
    EXPECT_LE(fs::file_size(f), kLimit) << f;
  }
  EXPECT_FALSE(fs::exists(LogFileSink::RotatedName(file, LogSetup::kRotatedFiles + 1))) << "the oldest is dropped";
  EXPECT_NE(Read(file).find(line + "399"), std::string::npos) << "the newest lines are in the file itself";
  EXPECT_NE(Read(LogFileSink::RotatedName(file, 1)).find(line), std::string::npos);
}

TEST_F(LogTest, SomethingOtherThanAFileAtAnOlderNameIsOneLineAndTheLogIsNotRotated) {
  const fs::path file = dir_ / "bananabrawl.log";
  const fs::path older = LogFileSink::RotatedName(file, 2);
  ASSERT_EQ(dir_ / "bananabrawl.2.log", older);
  // Put in place before Configure so that the log meets it. Opening a FIFO for writing normally
  // blocks until a reader comes, so merely trying it could hang the program.
  ASSERT_EQ(mkfifo(older.c_str(), 0600), 0);
  // Capture starts before Configure, so the complaint is caught whether it comes at setup or at
  // the first rotation.
  testing::internal::CaptureStderr();
  LogSetup::Configure(file, "", 1024);
  for (int i = 0; i < 100; ++i) Log::Info(std::string(100, 'y'));
  LogSetup::Shutdown();
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find(older.string() + ": it is a FIFO; the log is not rotated"), std::string::npos) << terminal;
  fs::file_status status = fs::status(older);
  EXPECT_EQ(status.type(), fs::file_type::fifo) << "left as it was";
  // Not even the free first slot is used: one blocked name stops rotation altogether.
  EXPECT_FALSE(fs::exists(LogFileSink::RotatedName(file, 1)));
  // 100 lines of 100 characters are 10,000 bytes before prefixes and line ends, so a size above
  // that, far past the 1024 limit, means nothing was dropped.
  EXPECT_GT(fs::file_size(file), 10000u) << "every line is still in the one file";
}

}  // namespace
}  // namespace bb
