// Looking at it: the real window under a display (Xvfb in the test command) draws a small scene
// on a grass ground with a scrolling pond and a bark trunk. Each texture shows its own colours,
// and the pond's water moves between two pictures while the ground stays as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"
#include "support/screenshots.h"

namespace {

using bbtest::Picture;
using bbtest::Rgb;

// Camera above and behind; the ground fills the lower two thirds, the pond its nearest part and
// the trunk stands on the right.
constexpr const char* kScene = R"({"format": 1, "index": 0, "name": "Textures", "objects": [
  {"name": "Main Camera", "position": [0, 5, -10], "rotation": [22, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "background": "#8fd3f4"}}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"intensity": 1.05}}]},
  {"name": "Ground", "scale": [30, 1, 30],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "plane", "texture": "grass", "castShadows": false}}]},
  {"name": "Pond", "position": [0, 0.02, -4], "scale": [8, 1, 3],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "plane", "texture": "water", "castShadows": false}},
                  {"type": "UVscroll", "fields": {"scrollSpeedX": 0.1, "scrollSpeedY": 0.05}}]},
  {"name": "Trunk", "position": [2.5, 1.5, 0], "scale": [1.2, 1.5, 1.2],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "cylinder", "texture": "bark"}}]}]})";

class TexturesOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
    // The shipped assets with this scene in place of the first one.
    assets_ = dir_.path() / "assets";
    std::filesystem::copy(BB_ASSETS_DIR, assets_, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(assets_ / "scenes"))
      if (entry.path().filename().string().starts_with("00_")) std::filesystem::remove(entry.path());
    std::ofstream(assets_ / "scenes" / "00_textures.json") << kScene;
  }

  /// A picture of the scene after `seconds` of play.
  std::filesystem::path Shot(const std::string& name, const std::string& seconds) {
    auto png = dir_.path() / (name + ".png");
    bbtest::ScopedEnv assets("BB_ASSETS", assets_.string());
    auto r = bbtest::RunWindowed({"--screenshot", png.string(), "--after", seconds, "--data-dir",
                          (dir_.path() / "data").string()},
                         dir_.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    return png;
  }

  bbtest::TempDir dir_;
  std::filesystem::path assets_;
};

TEST_F(TexturesOnScreen, EachTextureShowsItsColoursAndOnlyTheWaterMoves) {
  Picture early(Shot("early", "0.5"));
  Picture late(Shot("late", "1.5"));
  ASSERT_TRUE(early.ok());
  ASSERT_TRUE(late.ok());

  // Loose colour tests, for any renderer's shading: "mostly green", "mostly blue", "brown".
  struct Place {
    const char* what;
    double x, y;
    bool (*looks)(Rgb);
  };
  const Place places[] = {
      {"grass", 0.5, 0.6, [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 60; }},
      {"grass, far", 0.3, 0.4, [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 60; }},
      {"water", 0.5, 0.8, [](Rgb c) { return c.b > c.r + 60 && c.b > c.g; }},
      {"water, left", 0.15, 0.75, [](Rgb c) { return c.b > c.r + 60 && c.b > c.g; }},
      {"bark", 0.86, 0.5, [](Rgb c) { return c.r > c.g && c.g > c.b && c.r < 170; }},
  };
  for (const Place& p : places) {
    Rgb c = early.At(p.x, p.y);
    EXPECT_TRUE(p.looks(c)) << p.what << " at (" << p.x << ", " << p.y << ") is " << c.r << "," << c.g << "," << c.b;
  }

  // Along a row across the pond most pixels change as the waves scroll by; along one across the
  // grass none do.
  int waterChanged = 0, grassChanged = 0;
  const int samples = 100;
  for (int i = 0; i < samples; ++i) {
    double x = 0.02 + 0.96 * i / samples;
    if (!(early.At(x, 0.78) == late.At(x, 0.78))) ++waterChanged;
    if (!(early.At(x * 0.4 + 0.3, 0.62) == late.At(x * 0.4 + 0.3, 0.62))) ++grassChanged;
  }
  EXPECT_GT(waterChanged, samples / 2);
  EXPECT_EQ(grassChanged, 0);
}

}  // namespace
