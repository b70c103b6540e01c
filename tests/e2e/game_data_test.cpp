// End-to-end: where the game finds its scenes, prefabs and settings. An installed copy finds
// them next to itself; a folder the player names is used or refused, never passed over; and
// without data the game says so in one line before anything opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using bbtest::TempDir;

/// The game's binary at `to` alone: a hard link where the file system allows one (the binary
/// is large), else a copy. /proc/self/exe then names `to`, as for an installed program.
void PlaceBinary(const fs::path& to) {
  fs::create_directories(to.parent_path());
  std::error_code ec;
  fs::create_hard_link(BB_BINARY, to, ec);
  if (ec) fs::copy_file(BB_BINARY, to);
}

/// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(GameData, WithoutItTheGameSaysSoInOneLineAndExits2InEveryMode) {
  TempDir dir;
  const fs::path program = dir.path() / "bin" / "bananabrawl";
  PlaceBinary(program);
  const fs::path empty = dir.path() / "empty";
  fs::create_directories(empty);
  const fs::path broken = dir.path() / "broken";
  fs::create_directories(broken / "scenes");  // no scene in it, no settings.toml
  std::ofstream(dir.path() / "s.json") << R"({"steps": []})";
  // Where a saved game or a log would go: nothing may be made there.
  ScopedEnv data("XDG_DATA_HOME", (dir.path() / "xdg-data").string());
  ScopedEnv state("XDG_STATE_HOME", (dir.path() / "xdg-state").string());

  const struct {
    const char* how;
    std::vector<std::string> args;
    std::string assetsEnv;  // $BB_ASSETS ("" unset)
    fs::path named;         // the folder the line must name
  } cases[] = {
      {"window, --data empty", {"--data", empty.string()}, "", empty},
      {"headless, --data empty", {"--headless", "--data", empty.string()}, "", empty},
      {"sim, --data empty", {"sim", (dir.path() / "s.json").string(), "--data", empty.string()}, "", empty},
      {"sim, --data before sim", {"--data", empty.string(), "sim", (dir.path() / "s.json").string()}, "", empty},
      {"window, $BB_ASSETS broken", {}, broken.string(), broken},
      {"headless, $BB_ASSETS broken", {"--headless", "--autoplay"}, broken.string(), broken},
      {"sim, $BB_ASSETS broken", {"sim", (dir.path() / "s.json").string()}, broken.string(), broken},
      {"--data a file", {"--headless", "--data", (dir.path() / "s.json").string()}, "", dir.path() / "s.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ScopedEnv assets("BB_ASSETS", c.assetsEnv);
    const auto r = bbtest::Collect(bbtest::SpawnProgram(program.string(), c.args, dir.path()), dir.path());
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err.rfind("bananabrawl: no game data found; tried ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find("\"" + c.named.string() + "\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pass --data PATH"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir.path() / "xdg-data")) << "nothing is made before the data is found";
  EXPECT_FALSE(fs::exists(dir.path() / "xdg-state"));
}

TEST(GameData, AnInstalledCopyFindsItsDataNextToItselfAndANamedFolderComesFirst) {
  TempDir dir;
  // The layout `cmake --install` makes: games/bananabrawl and share/games/bananabrawl.
  const fs::path program = dir.path() / "games" / "bananabrawl";
  const fs::path installed = dir.path() / "share" / "games" / "bananabrawl";
  PlaceBinary(program);
  fs::create_directories(installed.parent_path());
  fs::copy(BB_ASSETS_DIR, installed, fs::copy_options::recursive);
  const fs::path source = BB_ASSETS_DIR;

  const struct {
    const char* how;
    std::string assetsEnv;
    std::vector<std::string> extra;
    fs::path used;
  } cases[] = {
      {"nothing named: next to the program, before the build tree", "", {}, installed},
      {"$BB_ASSETS before the installed data", source.string(), {}, source},
      {"--data before $BB_ASSETS", source.string(), {"--data", installed.string()}, installed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ScopedEnv assets("BB_ASSETS", c.assetsEnv);
    const fs::path data = dir.path() / ("data-" + std::to_string(&c - cases));
    std::vector<std::string> args = {"--headless", "--seconds", "0.1", "--data-dir", data.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = bbtest::Collect(bbtest::SpawnProgram(program.string(), args, dir.path()), dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Headless run: "), std::string::npos) << r.out;
    const std::string log = bbtest::ReadFile(data / "bananabrawl.log");
    EXPECT_NE(log.find("] [info] Game data: " + c.used.string() + "\n"), std::string::npos) << log;
  }
}

TEST(GameData, AFolderWithoutTheFirstSceneIsBlamedAndNotTheCommandLine) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::copy(BB_ASSETS_DIR, data, fs::copy_options::recursive);
  fs::remove(data / "scenes" / "00_splash.json");
  const auto unasked = bbtest::Run({"--headless", "--data", data.string(), "--data-dir", (dir.path() / "d").string()},
                                   dir.path());
  EXPECT_EQ(unasked.exitCode, 2);
  EXPECT_NE(unasked.err.find("bananabrawl: the game data in \"" + data.string() +
                             "\" has no scene with build index 0 to start in (its scenes are 1, 2, 3, 4)\n"),
            std::string::npos)
      << unasked.err;
  EXPECT_EQ(unasked.err.find("--scene"), std::string::npos) << unasked.err;
  // Asked for, a missing scene is the command line's.
  const auto asked = bbtest::Run(
      {"--headless", "--scene", "7", "--data", data.string(), "--data-dir", (dir.path() / "d").string()}, dir.path());
  EXPECT_EQ(asked.exitCode, 2);
  EXPECT_NE(asked.err.find("--scene: no scene with build index 7"), std::string::npos) << asked.err;
}

}  // namespace
