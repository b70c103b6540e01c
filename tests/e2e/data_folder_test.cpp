// End-to-end: the data folder as the game keeps it. One game at a time, the owner's alone,
// and nothing in it that is not a regular file can hang the start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "support/process.h"

namespace {

using bbtest::TempDir;
using nlohmann::json;
namespace fs = std::filesystem;

/// Runs `args` and gives up (killing it) after `patience`: a run that hangs fails the test.
bbtest::RunResult RunWithPatience(const std::vector<std::string>& args, const fs::path& dir,
                                  std::chrono::seconds patience = std::chrono::seconds(60)) {
  const pid_t pid = bbtest::Spawn(args, dir);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  siginfo_t info{};
  while (!(waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << "the run did not end within " << patience.count() << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return bbtest::Collect(pid, dir);
}

TEST(DataFolder, ASecondGameOnTheFolderSaysSoAndALockLeftByAKilledGameIsTakenOver) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const fs::path first = dir.path() / "first";
  fs::create_directories(first);
  std::ofstream(first / "s.json") << json{{"steps", {{{"mark", "running"}}, {{"wait", 36000}}}}}.dump();
  const pid_t running = bbtest::Spawn({"sim", (first / "s.json").string(), "--data-dir", data.string()}, first);
  ASSERT_TRUE(bbtest::WaitForLine(first / "stderr.txt", "scenario: mark running", running));

  const auto second = RunWithPatience({"--headless", "--seconds", "1", "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_NE(second.err.find("Another Banana Brawl is running with the data folder \"" + data.string() + "\""),
            std::string::npos)
      << second.err;
  std::ofstream(dir.path() / "sim.json") << json{{"steps", json::array()}}.dump();
  const auto secondSim = RunWithPatience({"sim", (dir.path() / "sim.json").string(), "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(secondSim.exitCode, 2) << secondSim.err;
  EXPECT_NE(secondSim.err.find("Another Banana Brawl is running"), std::string::npos) << secondSim.err;

  // Killed, the first game leaves its lock file behind, but not its lock.
  kill(running, SIGKILL);
  EXPECT_EQ(bbtest::Collect(running, first).exitCode, -SIGKILL);
  ASSERT_TRUE(fs::exists(data / "bananabrawl.lock"));
  const auto after = RunWithPatience({"--headless", "--seconds", "1", "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST(DataFolder, AFreshFolderAndItsFilesAreTheOwnersAlone) {
  TempDir dir;
  const fs::path data = dir.path() / "new" / "data";
  const auto r = RunWithPatience({"--headless", "--autoplay", "--scene", "0", "--seconds", "30", "--data-dir", data.string()},
                                 dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
  int files = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    ++files;
    EXPECT_EQ(e.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << e.path();
  }
  // The store, the log, the lock and the analytics and notification files at least.
  EXPECT_GE(files, 5);
}

TEST(DataFolder, SomethingOtherThanAFileInPlaceOfItsFilesDoesNotHangTheGame) {
  const struct {
    const char* name;
    bool fifo;  // else a folder
    const char* line;  // what the game says of it
  } cases[] = {
      {"prefs.sqlite", true, "\"prefs.sqlite\" is not a file of the store: it is a FIFO"},
      {"prefs.sqlite", false, "\"prefs.sqlite\" is not a file of the store: it is a folder"},
      {"bananabrawl.log", true, "bananabrawl.log: it is a FIFO; logging to the console only"},
      {"analytics.jsonl", true, "analytics.jsonl: it is a FIFO"},
      {"notifications.jsonl", true, "notifications.jsonl: it is a FIFO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a FIFO" : " as a folder"));
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    if (c.fifo)
      ASSERT_EQ(mkfifo((data / c.name).c_str(), 0600), 0);
    else
      fs::create_directories(data / c.name);
    // From the first scene through the menu (a claim schedules a notification) into a level.
    const auto r = RunWithPatience(
        {"--headless", "--autoplay", "--scene", "0", "--seconds", "40", "--data-dir", data.string()}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Autoplay: "), std::string::npos) << "the game played on:\n" << r.out;
  }
}

}  // namespace
