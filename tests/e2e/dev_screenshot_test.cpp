// End-to-end: --dev in a window. A screenshot cannot press F12, so with --dev it shows the
// inspector open over the screen; without --dev the same picture has no inspector.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace {

struct Rgb {
  int r, g, b;
};

/// The colour at a fraction of the picture's width and height.
Rgb PixelAt(const std::filesystem::path& png, double fx, double fy) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!data) return {-1, -1, -1};
  const int x = static_cast<int>(fx * (w - 1)), y = static_cast<int>(fy * (h - 1));
  const unsigned char* p = data + (y * w + x) * 3;
  Rgb c{p[0], p[1], p[2]};
  stbi_image_free(data);
  return c;
}

/// Runs a windowed screenshot of the menu; the GL drivers' leftovers at exit are not ours, so
/// the leak check is off for the child.
bbtest::RunResult Screenshot(const std::filesystem::path& png, const std::filesystem::path& dir, bool dev) {
  std::vector<std::string> args = {"--scene", "1", "--screenshot", png.string(), "--after", "0.5",
                                   "--data-dir", (dir / "data").string()};
  if (dev) args.push_back("--dev");
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string saved = asan ? asan : "";
  setenv("ASAN_OPTIONS", (saved.empty() ? std::string("detect_leaks=0") : saved + ":detect_leaks=0").c_str(), 1);
  auto r = bbtest::Run(args, dir);
  if (asan)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  return r;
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
