// End-to-end: a player's own settings file ($XDG_CONFIG_HOME/bananabrawl/settings.toml) is read
// by the game's runs, and left out of scenarios, whose results must not hang on who runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerSettings, AreReadByTheGamesRunsAndNotByScenarios) {
  bbtest::TempDir dir;
  const fs::path file = dir.path() / "config" / "bananabrawl" / "settings.toml";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "[addresses]\nnot_a_key = \"x\"\n";
  std::ofstream(dir.path() / "s.json") << R"({"steps": [{"frames": 1}]})";
  const struct {
    const char* how;
    std::vector<std::string> args;
    bool read;
  } cases[] = {
      {"headless", {"--headless", "--seconds", "0.1"}, true},
      {"a scenario", {"sim", (dir.path() / "s.json").string(), "--out", (dir.path() / "r.json").string()}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    const auto r = bbtest::Run(c.args, dir.path());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One line naming the file and the key; the run goes on with the shipped value.
    const std::string line = file.string() + ": addresses.not_a_key: unknown key";
    EXPECT_EQ(r.err.find(line) != std::string::npos, c.read) << r.err;
  }
}

}  // namespace
