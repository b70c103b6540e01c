// The shipped made assets are what scripts/make-assets writes: a change to the banana builder,
// the synthesizer or the sign's drawing shows here until the script is run again and its files
// committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(MadeAssetsScript, TheCommittedFilesAreWhatTheScriptWrites) {
  const fs::path root = fs::path(BB_TESTS_DIR).parent_path();
  bbtest::TempDir dir;
  const fs::path out = dir.path() / "assets";
  bbtest::RunResult r =
      bbtest::Collect(bbtest::SpawnProgram("python3", {(root / "scripts/make-assets").string(), out.string()}, dir.path()),
                      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int files = 0;
  for (const char* folder : {"models", "sounds", "textures"})
    for (const auto& entry : fs::directory_iterator(out / folder)) {
      const fs::path shipped = root / "assets" / folder / entry.path().filename();
      SCOPED_TRACE(shipped.string());
      ++files;
      ASSERT_TRUE(fs::exists(shipped)) << "written but not committed";
      EXPECT_TRUE(bbtest::ReadFile(shipped) == bbtest::ReadFile(entry.path())) << "differs from what the script writes";
    }
  EXPECT_EQ(files, 4);
}

}  // namespace
