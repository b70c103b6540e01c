// Looking at it: the real window under a display (Xvfb in the test command) draws the shipped
// made statue (glTF) and the wooden sign (PNG) in their own colours; with their files gone, the
// generated stand-ins are drawn instead and the log names each missing file.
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

// The sign on the left, the statue on the right; a sphere and the checker stand in for them.
constexpr const char* kScene = R"({"format": 1, "index": 0, "name": "Made", "objects": [
  {"name": "Main Camera", "position": [0, 2.2, -7], "rotation": [8, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "background": "#8fd3f4"}}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "fields": {"intensity": 1.05}}]},
  {"name": "Ground", "scale": [30, 1, 30],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "plane", "color": "#5a8f3c", "castShadows": false}}]},
  {"name": "Statue", "position": [1.1, 0, 0], "rotation": [0, 200, 0],
   "components": [{"type": "MeshRenderer", "fields": {"shape": "sphere", "color": "#ffffff",
                                                       "model": "models/banana_statue.gltf"}}]},
  {"name": "Sign", "position": [-1.2, 1.3, 0], "rotation": [0, 180, 0], "scale": [1.6, 1.6, 0.1],
   "components": [{"type": "MeshRenderer", "fields": {"color": "#ffffff", "texture": "checker",
                                                       "textureFile": "textures/sign_wood.png"}}]}]})";

bool Yellow(Rgb c) { return c.r > 170 && c.g > 130 && c.b < 100; }
bool Wood(Rgb c) { return c.r > c.g + 25 && c.g > c.b + 15 && c.r < 235; }
bool Grey(Rgb c) { return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; }

class MadeAssetsOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (the test command runs these under Xvfb)";
    // The shipped assets with this scene in place of the first one.
    assets_ = dir_.path() / "assets";
    std::filesystem::copy(BB_ASSETS_DIR, assets_, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(assets_ / "scenes"))
      if (entry.path().filename().string().starts_with("00_")) std::filesystem::remove(entry.path());
    std::ofstream(assets_ / "scenes" / "00_made.json") << kScene;
  }

  /// A picture of the scene, and what the game wrote to its standard error.
  std::filesystem::path Shot(const std::string& name, std::string& err) {
    auto png = dir_.path() / (name + ".png");
    bbtest::ScopedEnv assets("BB_ASSETS", assets_.string());
    auto r = bbtest::RunWindowed({"--screenshot", png.string(), "--after", "0.5", "--data-dir", (dir_.path() / "data").string()},
                         dir_.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    err = r.err;
    return png;
  }

  bbtest::TempDir dir_;
  std::filesystem::path assets_;
};

// Where the banana on the column, the sign's wood and the banana painted on it are.
constexpr double kStatueBanana[2] = {0.685, 0.417};
constexpr double kSignWood[2] = {0.11, 0.552};
constexpr double kSignBanana[2] = {0.25, 0.5};

TEST_F(MadeAssetsOnScreen, TheMadeStatueAndSignShowTheirOwnColours) {
  std::string err;
  Picture shot(Shot("made", err));
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
  const Rgb banana = shot.At(kStatueBanana[0], kStatueBanana[1]);
  const Rgb wood = shot.At(kSignWood[0], kSignWood[1]);
  const Rgb painted = shot.At(kSignBanana[0], kSignBanana[1]);
  EXPECT_TRUE(Yellow(banana)) << banana.r << "," << banana.g << "," << banana.b;
  EXPECT_TRUE(Wood(wood)) << wood.r << "," << wood.g << "," << wood.b;
  EXPECT_TRUE(Yellow(painted)) << painted.r << "," << painted.g << "," << painted.b;
}

TEST_F(MadeAssetsOnScreen, WithoutTheirFilesTheGeneratedStandInsAreDrawn) {
  std::filesystem::remove_all(assets_ / "models");
  std::filesystem::remove_all(assets_ / "textures");
  std::string err;
  Picture shot(Shot("stand-ins", err));
  ASSERT_TRUE(shot.ok());
  EXPECT_NE(err.find("'models/banana_statue.gltf' cannot be opened"), std::string::npos) << err;
  EXPECT_NE(err.find("'textures/sign_wood.png' cannot be opened"), std::string::npos) << err;
  const Rgb above = shot.At(kStatueBanana[0], kStatueBanana[1]);
  const Rgb sign = shot.At(kSignBanana[0], kSignBanana[1]);
  EXPECT_FALSE(Yellow(above)) << "no statue stands there: " << above.r << "," << above.g << "," << above.b;
  EXPECT_TRUE(Grey(sign)) << "the checker stands in: " << sign.r << "," << sign.g << "," << sign.b;
}

}  // namespace
