// The settings file's [video] msaa key: the values it takes, and a wrong one costing one error
// line and the shipped "auto", never the rest of the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings_file.h"
#include "engine/core/recorder.h"

namespace bb {
namespace {

/// A settings file with `video` as its [video] table, beside an address that must survive.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::SetEnabled(true);
    Recorder::Drain();
  }
  void TearDown() override {
    Recorder::Drain();
    Recorder::SetEnabled(false);
    std::filesystem::remove(file_);
  }
  GameSettings Load(const std::string& video) {
    std::ofstream(file_) << "[addresses]\nstore_page = \"https://store.example/bb\"\n\n" << video << "\n";
    return LoadSettings(file_);
  }
  /// The error lines logged since the last call.
  std::vector<std::string> Errors() {
    std::vector<std::string> lines;
    for (const auto& r : Recorder::Drain())
      if (r.value("kind", "") == "log" && r.value("level", "") == "error") lines.push_back(r.value("text", ""));
    return lines;
  }
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("bb_settings_test_" + std::to_string(getpid()) + ".toml");
};

TEST_F(SettingsFileTest, MsaaTakesAutoOrASampleCount) {
  const std::pair<const char*, int> cases[] = {
      {"", GameSettings::kAutoMsaa},
      {"[video]", GameSettings::kAutoMsaa},
      {"[video]\nmsaa = \"auto\"", GameSettings::kAutoMsaa},
      {"[video]\nmsaa = 0", 0},
      {"[video]\nmsaa = 2", 2},
      {"[video]\nmsaa = 4", 4},
  };
  for (auto [video, samples] : cases) {
    SCOPED_TRACE(video);
    GameSettings s = Load(video);
    EXPECT_EQ(s.msaa, samples);
    EXPECT_EQ(s.storePage, "https://store.example/bb");
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(SettingsFileTest, WrongMsaaIsOneErrorAndAuto) {
  const char* cases[] = {"3", "8", "-1", "2.0", "\"4\"", "\"none\"", "true", "[4]"};
  for (const char* value : cases) {
    SCOPED_TRACE(value);
    GameSettings s;
    ASSERT_NO_THROW(s = Load(std::string("[video]\nmsaa = ") + value));
    EXPECT_EQ(s.msaa, GameSettings::kAutoMsaa);
    EXPECT_EQ(s.storePage, "https://store.example/bb");  // the rest of the file still counts
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("video.msaa"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"auto\""), std::string::npos) << errors[0];
  }
}

TEST_F(SettingsFileTest, ShippedFileAsksForAuto) {
  GameSettings s = LoadSettings(DefaultSettingsFile());
  EXPECT_EQ(s.msaa, GameSettings::kAutoMsaa);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace bb
