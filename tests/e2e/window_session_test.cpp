// End-to-end: a player's session in a window. Its log is kept with the user's program state
// (XDG_STATE_HOME), and a display that cannot give the game an OpenGL ES 3 window is a run
// that failed, said in one line, never the headless demo.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/process.h"
#include "support/screenshots.h"

namespace {

namespace fs = std::filesystem;

/// Runs in a folder of its own with the XDG folders inside it, and gives the environment back.
/// (The suite's name puts its tests among those that take turns on the display.)
class WindowSessionOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
    Set("XDG_DATA_HOME", (dir_.path() / "xdg-data").string());
    Set("XDG_STATE_HOME", (dir_.path() / "xdg-state").string());
    Set("XDG_CONFIG_HOME", (dir_.path() / "xdg-config").string());
    Set("ASAN_OPTIONS", bbtest::WindowedAsanOptions());
  }
  void TearDown() override {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  /// Waits until `file` holds `text`, or the child has ended, or a minute has passed.
  static bool WaitForText(const fs::path& file, const std::string& text, pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      siginfo_t info{};
      const bool ended = waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
      if (bbtest::ReadFile(file).find(text) != std::string::npos) return true;
      if (ended) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static fs::perms Perms(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

  bbtest::TempDir dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(WindowSessionOnScreen, APlayersSessionLogsUnderTheStateFolderAndAGivenDataFolderKeepsItsOwn) {
  const fs::path saved = dir_.path() / "xdg-data" / "bananabrawl";
  const fs::path state = dir_.path() / "xdg-state" / "bananabrawl";
  const fs::path given = dir_.path() / "given";
  const struct {
    const char* how;
    std::vector<std::string> args;
    fs::path log;
    fs::path noLog;  // where no log may be
  } cases[] = {
      // First, so that the state folder is still to be made.
      {"--data-dir", {"--data-dir", given.string()}, given / "bananabrawl.log", state},
      {"the saved game", {}, state / "bananabrawl.log", saved / "bananabrawl.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const pid_t pid = bbtest::Spawn(c.args, dir_.path());
    // The frame loop runs once the log says where the game's data came from.
    const bool started = WaitForText(c.log, "] [info] Game data: ", pid);
    kill(pid, SIGTERM);  // a window takes it as the player closing it
    const auto r = bbtest::Collect(pid, dir_.path());
    ASSERT_TRUE(started) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Perms(c.log.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(Perms(c.log), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(c.noLog)) << c.noLog;
  }
  EXPECT_TRUE(fs::exists(saved / "prefs.sqlite")) << "the player's session plays the saved game";
}

TEST_F(WindowSessionOnScreen, ADisplayWithoutOpenGlEs3IsOneLineAndAFailedRunNotTheDemo) {
  // The message box would wait for a click on an X server without a window manager.
  Set("BB_NO_MESSAGE_BOX", "1");
  const struct {
    const char* how;
    const char* variable;
    const char* value;
    const char* says;
  } cases[] = {
      // Mesa offers no context above the version it is told to have.
      {"OpenGL ES 2 only", "MESA_GLES_VERSION_OVERRIDE", "2.0", "Could not create GL context"},
      {"a video driver without OpenGL", "SDL_VIDEODRIVER", "dummy", "OpenGL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    setenv(c.variable, c.value, 1);
    const auto r = bbtest::Run({}, dir_.path());
    unsetenv(c.variable);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err.rfind("bananabrawl: Banana Brawl cannot open its window: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("headless demo"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir_.path() / "xdg-data" / "bananabrawl" / "prefs.sqlite")) << "nothing was played";
  }
}

}  // namespace
