// What counts as the game's data folder, and where an installed program looks for it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/game_data.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// Builds small folder trees in a temporary directory and compares the reason NotGameData gives for
// each with the one expected, where an empty reason means the folder is accepted. Each row's
// function makes the tree and its name becomes the path under the root. The second test checks
// only how InstalledGameData derives a path from the program's own.
TEST(GameDataFolder, NeedsAScenesFolderWithASceneAndTheSettingsFile) {
  std::string pattern = (fs::temp_directory_path() / "bb-data-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's, so it needs a writable string.
  const fs::path root = mkdtemp(pattern.data());
  const struct {
    const char* name;
    void (*make)(const fs::path&);
    const char* why;  // "" when it is a data folder
  } cases[] = {
      {"absent", [](const fs::path&) {}, "no such folder"},
      {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, "not a folder"},
      {"empty", [](const fs::path& f) { fs::create_directories(f); }, "it has no scenes/ folder"},
      {"scenes/ a file",
       [](const fs::path& f) {
         // This row's name has a slash in it, so its folder lies two levels down and
         // create_directories makes both.
         fs::create_directories(f);
         std::ofstream(f / "scenes") << "x";
       },
       "it has no scenes/ folder"},
      {"scenes/ without a scene file",
       [](const fs::path& f) {
         // A folder with a .json name and a file of another type: neither counts as a scene. The
         // settings file is present, so only the scene is wanting.
         fs::create_directories(f / "scenes" / "00_folder.json");
         std::ofstream(f / "scenes" / "notes.txt") << "x";
         std::ofstream(f / "settings.toml") << "";
       },
       "no scene in its scenes/ folder"},
      {"no settings",
       [](const fs::path& f) {
         fs::create_directories(f / "scenes");
         std::ofstream(f / "scenes" / "00_splash.json") << "{}";
       },
       "it has no settings.toml"},
      {"complete",
       [](const fs::path& f) {
         fs::create_directories(f / "scenes");
         std::ofstream(f / "scenes" / "00_splash.json") << "{}";
         std::ofstream(f / "settings.toml") << "";
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root / c.name;
    c.make(folder);
    EXPECT_EQ(NotGameData(folder), c.why);
  }
  EXPECT_EQ(NotGameData(BB_ASSETS_DIR), "") << "the shipped assets are a data folder";
  fs::remove_all(root);
}

TEST(GameDataFolder, AnInstalledProgramLooksInShareGamesBesideItsOwnFolder) {
  // The last two parts go and share/games/bananabrawl is added to what remains, here /usr.
  EXPECT_EQ(InstalledGameData("/usr/games/bananabrawl"), fs::path("/usr/share/games/bananabrawl"));
  EXPECT_EQ(InstalledGameData("/opt/bb/games/bananabrawl"), fs::path("/opt/bb/share/games/bananabrawl"));
}

}  // namespace
}  // namespace bb
