// End-to-end: runs without a person at a window (headless, with the bot or without) play a
// fresh install in a temporary folder of their own, which goes when they end: a player's saved
// game, log and temporary folder are left as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(BotRuns, HeadlessRunsNeverTouchThePlayersSavedGame) {
  bbtest::TempDir dir;
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  const struct {
    const char* how;
    std::vector<std::string> args;
    const char* says;  // on standard output
  } cases[] = {
      {"headless", {"--headless", "--seconds", "0.5"}, "Headless run: "},
      {"headless from the first scene", {"--headless", "--scene", "0", "--seconds", "2"}, "Headless run: "},
      {"the bot", {"--headless", "--autoplay", "--seconds", "3"}, "Autoplay: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    setenv("XDG_DATA_HOME", (dir.path() / "xdg-data").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir.path() / "xdg-state").c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    const auto r = bbtest::Run(c.args, dir.path());
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_STATE_HOME");
    unsetenv("TMPDIR");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.path() / "xdg-data")) << "the run touched the saved game";
    EXPECT_FALSE(fs::exists(dir.path() / "xdg-state")) << "the run wrote the player's log";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the run's own folder was left behind";
  }
}

}  // namespace
