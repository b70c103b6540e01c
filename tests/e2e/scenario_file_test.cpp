// End-to-end: `sim` on a scenario path that is not a regular file of a sane size ends at once
// with exit 2 and one line naming the file, instead of waiting on a pipe or parsing gigabytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "support/process.h"

namespace {

using bbtest::TempDir;

/// Runs the binary with `args`; nothing when it has not ended within `patience` (it is then
/// killed, so a run that waits forever fails the test instead of hanging it).
std::optional<bbtest::RunResult> RunWithin(const std::vector<std::string>& args, const std::filesystem::path& dir,
                                           std::chrono::seconds patience) {
  const pid_t pid = bbtest::Spawn(args, dir);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    siginfo_t info{};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return bbtest::Collect(pid, dir);
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  bbtest::Collect(pid, dir);
  return std::nullopt;
}

TEST(ScenarioFile, APipeOrAHugeFileIsRefusedAtOnceWithOneLine) {
  TempDir dir;
  const std::filesystem::path pipe = dir.path() / "pipe.json";
  const std::filesystem::path huge = dir.path() / "huge.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  // Sparse: the size is there without the bytes being written.
  std::ofstream(huge) << R"({"steps": [)";
  std::filesystem::resize_file(huge, 1'000'000'000);
  struct Case {
    std::filesystem::path file;
    std::string says;
  };
  const Case cases[] = {
      {pipe, "is a named pipe (FIFO), not a regular file"},
      {huge, "is 1000000000 bytes, more than the limit of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Far beyond a start-up that refuses the file, even a sanitizer build's on a busy machine.
    auto r = RunWithin({"sim", c.file.string(), "--data-dir", (dir.path() / "data").string()}, dir.path(),
                       std::chrono::seconds(60));
    ASSERT_TRUE(r) << "still running after a minute";
    EXPECT_EQ(r->exitCode, 2) << r->err;
    EXPECT_EQ(r->err.rfind("scenario: " + c.file.string() + ": " + c.says, 0), 0u) << r->err;
    EXPECT_EQ(std::count(r->err.begin(), r->err.end(), '\n'), 1) << "one line: " << r->err;
  }
}

}  // namespace
