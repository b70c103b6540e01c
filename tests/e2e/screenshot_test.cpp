// End-to-end: the real window under a display (Xvfb in the test command) draws the first
// scene: on a first launch, the consent screen's card with its two buttons over a lit 3D view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/process.h"
#include "support/screenshots.h"

namespace {

using bbtest::Picture;
using bbtest::Rgb;
using bbtest::RunWindowed;

TEST(Screenshot, FirstLaunchShowsTheConsentScreenOverTheLitView) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
  bbtest::TempDir dir;
  auto png = dir.path() / "shot.png";
  // Half a second: well past the first drawn frame, so the picture is the settled scene. A
  // fresh data folder is a first launch, which waits on the consent screen.
  auto r = RunWindowed({"--screenshot", png.string(), "--after", "0.5", "--data-dir", (dir.path() / "data").string()},
                       dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture pic(png);
  ASSERT_TRUE(pic.ok());
  EXPECT_EQ(pic.width(), 540);  // the default portrait window, 9:16
  EXPECT_EQ(pic.height(), 960);

  // Where the first scene's layout puts each thing, as fractions of the window, and colour
  // tests loose enough for any renderer's shading and smoothing: "mostly blue", "bright
  // white", "green over the others" rather than exact values.
  struct Probe {
    const char* what;
    double x, y;
    bool (*looks)(Rgb);
  };
  const Probe probes[] = {
      {"sky", 0.5, 0.02, [](Rgb c) { return c.b > 200 && c.b > c.r + 40; }},
      {"lit ground", 0.95, 0.25, [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }},
      {"monkey head over the card", 0.5, 0.2, [](Rgb c) { return c.r > c.g && c.g > c.b && c.r > 100 && c.r < 240; }},
      {"card", 0.12, 0.62, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 200; }},
      {"privacy policy link", 0.3, 0.79, [](Rgb c) { return c.b > c.r + 10 && c.b >= c.g && c.r > 80 && c.r < 220; }},
      {"accept button", 0.3, 0.9, [](Rgb c) { return c.g > 130 && c.r < 100 && c.b < 100; }},
  };
  for (const Probe& p : probes) {
    Rgb c = pic.At(p.x, p.y);
    EXPECT_TRUE(p.looks(c)) << p.what << " at (" << p.x << ", " << p.y << ") is " << c.r << "," << c.g << "," << c.b;
  }
  // Text: white letters somewhere across the accept button's middle (a row sampled every 0.2%
  // of the width; a label covers a good many of those, a stray bright pixel of the edge a few
  // at most), and dark letters across the card's message.
  int white = 0, dark = 0;
  for (double x = 0.35; x < 0.65; x += 0.002) {
    Rgb c = pic.At(x, 0.9);
    if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
  }
  for (double x = 0.2; x < 0.8; x += 0.002) {
    Rgb c = pic.At(x, 0.5725);
    if (c.r < 160 && c.g < 120 && c.b < 100) ++dark;
  }
  EXPECT_GT(white, 5) << "no label on the accept button";
  EXPECT_GT(dark, 5) << "no message on the card";
}

TEST(Screenshot, JungleArenaShowsThePlayerOnGrassWithItsControls) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
  bbtest::TempDir dir;
  auto png = dir.path() / "arena.png";
  auto r = RunWindowed({"--scene", "2", "--screenshot", png.string(), "--after", "1", "--data-dir",
                        (dir.path() / "data").string()},
                       dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Picture pic(png);
  ASSERT_TRUE(pic.ok());
  // The camera keeps the player in the upper middle of the view, above the controls; the
  // joystick sits bottom left and the punch button bottom right, clear of it.
  struct Probe {
    const char* what;
    double x, y;
    bool (*looks)(Rgb);
  };
  const Probe probes[] = {
      {"player's fur", 0.5, 0.285, [](Rgb c) { return c.r > c.g + 20 && c.g > c.b && c.r > 90 && c.r < 220; }},
      {"grass", 0.5, 0.62, [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 40; }},
      {"joystick knob", 0.244, 0.836, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 190; }},
      // A dark rim round the pad, so the stick reads on a pale floor too.
      {"joystick rim", 0.06, 0.836, [](Rgb c) { return c.r < 100 && c.g < 120 && c.b < 100; }},
      {"punch button", 0.70, 0.863, [](Rgb c) { return c.r > 200 && c.g > 70 && c.g < 150 && c.b < 110; }},
  };
  for (const Probe& p : probes) {
    Rgb c = pic.At(p.x, p.y);
    EXPECT_TRUE(p.looks(c)) << p.what << " at (" << p.x << ", " << p.y << ") is " << c.r << "," << c.g << "," << c.b;
  }
}

TEST(Screenshot, IsTakenOfAFreshInstallOfItsOwnAndLeavesTheSavedGameAlone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
  bbtest::TempDir dir;
  const std::filesystem::path tmp = dir.path() / "tmp";
  std::filesystem::create_directories(tmp);
  setenv("XDG_DATA_HOME", (dir.path() / "xdg-data").c_str(), 1);
  setenv("XDG_STATE_HOME", (dir.path() / "xdg-state").c_str(), 1);
  setenv("TMPDIR", tmp.c_str(), 1);
  auto r = RunWindowed({"--screenshot", (dir.path() / "shot.png").string(), "--after", "0.2"}, dir.path());
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_STATE_HOME");
  unsetenv("TMPDIR");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "xdg-data")) << "the screenshot touched the saved game";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "xdg-state"));
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "its own folder was left behind";
}

TEST(Screenshot, WithoutADisplayItSaysSoAndFails) {
  bbtest::TempDir dir;
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  auto r = bbtest::Run({"--screenshot", (dir.path() / "x.png").string(), "--data-dir", (dir.path() / "d").string()},
                       dir.path());
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
}

TEST(Play, WithoutADisplayTheDemoGoesTheNewPlayersWayInAFolderOfItsOwn) {
  bbtest::TempDir dir;
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Where the saved game would be: the demo must leave it alone.
  const std::filesystem::path home = dir.path() / "xdg";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  // Every line on the terminal, so the demo's own lines show where it started.
  auto demo = bbtest::Run({"--log-level", "info"}, dir.path());
  // With --data-dir the demo plays in that folder and leaves its progress there.
  auto kept = bbtest::Run({"--data-dir", (dir.path() / "d").string()}, dir.path());
  unsetenv("XDG_DATA_HOME");
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);

  for (const auto* r : {&demo, &kept}) {
    EXPECT_EQ(r->exitCode, 0) << r->err;
    EXPECT_EQ(r->out.rfind("No display", 0), 0u) << r->out;
    // Consent, splash and menu lead to the tutorial, and the tutorial to the first jungle level,
    // where the demo ends.
    const auto tutorial = r->out.find("Autoplay: tutorial: won in ");
    const auto first = r->out.find("Autoplay: level 1 (jungle): ");
    EXPECT_NE(tutorial, std::string::npos) << r->out;
    EXPECT_NE(first, std::string::npos) << r->out;
    EXPECT_LT(tutorial, first) << r->out;
    EXPECT_EQ(r->out.find("Autoplay: level 2"), std::string::npos) << r->out;
  }
  EXPECT_NE(demo.err.find("Consent  0"), std::string::npos) << "a fresh install starts at the consent screen";
  // Without --log-level the terminal shows no routine line, at either level.
  EXPECT_EQ(kept.err.find("Consent  0"), std::string::npos) << kept.err;
  EXPECT_EQ(kept.err.find("MainMenu Opened"), std::string::npos) << kept.err;
  EXPECT_NE(demo.err.find("MainMenu Opened"), std::string::npos) << demo.err;
  EXPECT_FALSE(std::filesystem::exists(home / "bananabrawl")) << "the demo touched the saved game";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "d" / "prefs.sqlite"));
}

}  // namespace
