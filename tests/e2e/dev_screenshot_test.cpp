// End-to-end: --dev in a window. A screenshot cannot press F12, so with --dev it shows the
// inspector open over the screen; without --dev the same picture has no inspector.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/screenshots.h"

namespace {

using bbtest::Rgb;

/// The colour at a fraction of the picture's width and height (-1s when it cannot be read).
Rgb PixelAt(const std::filesystem::path& png, double fx, double fy) { return bbtest::Picture(png).At(fx, fy); }

/// Runs a windowed screenshot of the menu.
bbtest::RunResult Screenshot(const std::filesystem::path& png, const std::filesystem::path& dir, bool dev) {
  std::vector<std::string> args = {"--scene", "1", "--screenshot", png.string(), "--after", "0.5",
                                   "--data-dir", (dir / "data").string()};
  if (dev) args.push_back("--dev");
  return bbtest::RunWindowed(args, dir);
}

TEST(Screenshot, DevShowsTheInspectorOpenAndWithoutItThereIsNone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
  // The inspector's title bar (ImGui's active title colour, a steel blue) sits along the top
  // left of the window, and its dark body under it.
  struct Probe {
    const char* what;
    double x, y;
    bool (*inspector)(Rgb);
  };
  const Probe probes[] = {
      {"title bar", 0.3, 0.019, [](Rgb c) { return c.b > c.r + 50 && c.b > c.g + 25 && c.b < 170; }},
      {"body", 0.4, 0.5, [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; }},
  };
  for (bool dev : {true, false}) {
    bbtest::TempDir dir;
    const auto png = dir.path() / "menu.png";
    auto r = Screenshot(png, dir.path(), dev);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const Probe& p : probes) {
      const Rgb c = PixelAt(png, p.x, p.y);
      ASSERT_GE(c.r, 0) << "unreadable " << png;
      EXPECT_EQ(p.inspector(c), dev) << (dev ? "--dev: " : "without --dev: ") << p.what << " at (" << p.x << ", "
                                      << p.y << ") is " << c.r << "," << c.g << "," << c.b;
    }
  }
}

}  // namespace
