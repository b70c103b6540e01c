// The settings file's [video] msaa key: the values it takes, and a wrong one costing one error
// line and the shipped "auto", never the rest of the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/run_options.h"
#include "app/settings_file.h"
#include "engine/core/recorder.h"
#include "support/fifo.h"

namespace bb {
namespace {

/// A settings file with `video` as its [video] table, beside an address that must survive.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Error lines reach the tests through the recorder, so it is switched on and then emptied of
  // anything an earlier test left.
  void SetUp() override {
    Recorder::SetEnabled(true);
    Recorder::Drain();
  }
  void TearDown() override {
    Recorder::Drain();
    Recorder::SetEnabled(false);
    std::filesystem::remove(file_);
  }
  // The address comes first because a TOML key belongs to the last header above it: written after
  // `video`, it could land under [video]. The unnamed stream closes at the end of its statement,
  // so the file is complete when LoadSettings opens it.
  GameSettings Load(const std::string& video) {
    std::ofstream(file_) << "[addresses]\nstore_page = \"https://store.example/bb\"\n\n" << video << "\n";
    return LoadSettings(file_);
  }
  /// A settings file of exactly `text`.
  GameSettings LoadRaw(const std::string& text) {
    std::ofstream(file_) << text << "\n";
    return LoadSettings(file_);
  }
  /// The error lines logged since the last call.
  std::vector<std::string> Errors() {
    // Draining empties the recorder, so a second call straight after returns nothing. Tests that
    // look at the lines more than once keep the result in a variable.
    std::vector<std::string> lines;
    for (const auto& r : Recorder::Drain())
      if (r.value("kind", "") == "log" && r.value("level", "") == "error") lines.push_back(r.value("text", ""));
    return lines;
  }
  // The process id keeps test processes running side by side from writing to the same file. Tests
  // within one process reuse the path, and TearDown removes it.
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("bb_settings_test_" + std::to_string(getpid()) + ".toml");
};

// No [video] table, an empty one and an explicit "auto" must all read the same; 0, 2 and 4 are
// kept as given.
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
  // 3, 8 and -1 have the right type but are not accepted counts; the others have the wrong type,
  // including 2.0, which is a float in TOML, and "4", which is a text.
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

// Each case is a whole settings file with one fault. It must give exactly one error line naming
// the key, and leave the compared settings as the shipped file has them.
TEST_F(SettingsFileTest, EveryWrongKeyIsOneLineNamingItAndTheShippedValueStands) {
  // The expected values are read from the shipped file and not written out here, so changing a
  // shipped value does not break the test.
  const GameSettings shipped = LoadSettings(DefaultSettingsFile());
  // Proves that the shipped file loads without errors and also empties the recorder; a line left
  // over would be counted in the first case.
  ASSERT_TRUE(Errors().empty());
  struct Case {
    const char* file;
    const char* names;  // in the one error line
  };
  // nan and inf are valid TOML floats and 1e308 is a finite double, so the TOML parser lets them
  // through and the range checks have to refuse them. Only the last case fails in the parser
  // itself, which is why its line gives a position and not a key.
  const Case cases[] = {
      {"services = 5", "services"},
      {"[nope]\nx = 1", "nope: unknown section"},
      {"[addresses]\nnope = \"x\"", "addresses.nope: unknown key"},
      {"[addresses]\nprivacy_policy = 5", "addresses.privacy_policy"},
      {"[ad_keys]\ntest_devices = [1, 2]", "ad_keys.test_devices"},
      {"[services.ads]\nvideo_seconds = 1e308", "services.ads.video_seconds"},
      {"[services.ads]\nfill = nan", "nan"},
      {"[services.ads]\ncolour = \"red\"", "services.ads.colour: unknown member"},
      {"[services.supervisor]\nstall_limit = 1e308", "services.supervisor.stall_limit"},
      {"[services.supervisor]\nstall_limit = inf", "inf"},
      {"[services.extra]\nx = 1", "services.extra: unknown member"},
      {"[services.review]\nok = \"yes\"", "services.review.ok"},
      {"[services.review]\ndelay = -1", "services.review.delay"},
      {"[services.review]\nclose_after = 1e308", "services.review.close_after"},
      {"[services]\nclock = \"2026-12-32T09:00:00\"", "services.clock"},
      {"[services]\nclock = 2026-12-23T09:00:00", "services.clock"},  // a TOML date, not a text
      {"[[[ not toml", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    GameSettings s = LoadRaw(c.file);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.names), std::string::npos) << errors[0];
    EXPECT_EQ(s.adSdkKey, shipped.adSdkKey) << "the shipped key stands";
    EXPECT_EQ(s.privacyPolicy, shipped.privacyPolicy);
    EXPECT_EQ(s.services.ads.videoSeconds, shipped.services.ads.videoSeconds);
    EXPECT_EQ(s.services.supervisor.stallLimitSeconds, shipped.services.supervisor.stallLimitSeconds);
    EXPECT_EQ(s.services.ads.fillRate, shipped.services.ads.fillRate);
  }
  // A good key beside a bad one in the same table still counts.
  GameSettings mixed = LoadRaw("[services.ads]\nwatch = \"close\"\nfill = 2");
  EXPECT_EQ(mixed.services.ads.watch, outside::WatchOutcome::Close);
  EXPECT_EQ(mixed.services.ads.fillRate, shipped.services.ads.fillRate);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SettingsFileTest, TheReviewStandInAndTheDeviceClockAreSetInTheirSections) {
  const GameSettings shipped = LoadSettings(DefaultSettingsFile());
  EXPECT_TRUE(shipped.services.review.ok);
  EXPECT_EQ(shipped.services.clock, "") << "the shipped file keeps the real clock";
  // The file's names differ from the fields': delay becomes requestSeconds and close_after becomes
  // closeSeconds. A close_after of 0 is accepted, and the clock is kept as text with its offset.
  GameSettings s = LoadRaw(
      "[services]\nclock = \"2026-12-23T09:00:00+05:00\"\n\n"
      "[services.review]\nok = false\ndelay = 1.5\nclose_after = 0");
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(s.services.review.ok);
  EXPECT_EQ(s.services.review.requestSeconds, 1.5);
  EXPECT_EQ(s.services.review.closeSeconds, 0.0);
  EXPECT_EQ(s.services.clock, "2026-12-23T09:00:00+05:00");
  EXPECT_EQ(s.services.ads.videoSeconds, shipped.services.ads.videoSeconds) << "the rest stands";
}

TEST_F(SettingsFileTest, WhatIsNotARegularFileOrIsTooLargeIsOneLineAndTheShippedSettingsStand) {
  const GameSettings shipped = LoadSettings(DefaultSettingsFile());
  struct Case {
    const char* what;
    // Called inside the loop and not while the table is built, because all the cases put their
    // object at the same path.
    std::function<void()> make;  // at file_
    const char* says;
  };
  const Case cases[] = {
      {"pipe", [&] { ASSERT_TRUE(test::MakeFifo(file_)); }, "is a named pipe (FIFO), not a regular file"},
      {"folder", [&] { std::filesystem::create_directory(file_); }, "is a folder, not a regular file"},
      // Sparse: the size is there without the bytes being written.
      {"huge file", [&] { std::ofstream(file_) << "[addresses]\nstore_page = \"https://elsewhere\"\n";
                          std::filesystem::resize_file(file_, 1'000'000'000); },
       "is 1000000000 bytes, more than the limit of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    GameSettings s;
    // Opening a pipe for reading normally blocks until a writer appears, so the load runs inside a
    // helper that reports whether it ended without waiting.
    EXPECT_TRUE(test::EndsWithoutWaitingOn(file_, [&] { s = LoadSettings(file_); })) << "the settings reader waited";
    // Removed before the fatal check below, so the path is free for the next case and a folder or
    // pipe does not outlive a failure.
    std::filesystem::remove(file_);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the path and the reason.
    EXPECT_EQ(errors[0].rfind(file_.string() + ": " + c.says, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("keeping the shipped settings"), std::string::npos) << errors[0];
    // The huge file starts with a valid store_page, so getting the shipped address shows that its
    // content was not used.
    EXPECT_EQ(s.storePage, shipped.storePage);
    EXPECT_EQ(s.adSdkKey, shipped.adSdkKey);
  }
}

// A player's own settings file lies between the shipped one and --config: each layer changes
// only what it holds, and a fault in the player's file costs what it costs in any other.
TEST_F(SettingsFileTest, APlayersOwnFileIsReadOverTheShippedOneAndTheAskedFileOverBoth) {
  const GameSettings shipped = LoadSettings(DefaultSettingsFile());
  const std::filesystem::path player = file_.string() + ".player";
  // A nullptr in storePage or privacyPolicy means that no layer changed it and the shipped value
  // is expected. In the last case the player's broken file is dropped whole, yet the asked file
  // still sets the store page to "c".
  const struct {
    const char* what;
    const char* playerText;  // nullptr: the player has no file
    const char* configText;  // nullptr: no --config
    const char* storePage;   // what each layer leaves
    const char* privacyPolicy;
    const char* error;  // in the one error line ("" none)
  } cases[] = {
      {"no file of the player's", nullptr, nullptr, nullptr, nullptr, ""},
      {"the player's alone", "[addresses]\nstore_page = \"p\"\nprivacy_policy = \"pp\"", nullptr, "p", "pp", ""},
      {"--config over the player's",
       "[addresses]\nstore_page = \"p\"\nprivacy_policy = \"pp\"", "[addresses]\nstore_page = \"c\"", "c", "pp", ""},
      {"a bad key of the player's",
       "[addresses]\nstore_page = \"p\"\nnope = 1", "[addresses]\nprivacy_policy = \"c\"", "p", "c",
       "addresses.nope: unknown key"},
      {"the player's file not TOML", "[[[ not toml", "[addresses]\nstore_page = \"c\"", "c", nullptr,
       "keeping the shipped settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files go first, since a case without one of them would otherwise read what the case
    // before it left.
    std::filesystem::remove(player);
    std::filesystem::remove(file_);
    if (c.playerText) std::ofstream(player) << c.playerText << "\n";
    if (c.configText) std::ofstream(file_) << c.configText << "\n";
    // An empty first path stands for a run without --config.
    const GameSettings s = LoadSettings(c.configText ? file_ : std::filesystem::path(), player);
    EXPECT_EQ(s.storePage, c.storePage ? c.storePage : shipped.storePage);
    EXPECT_EQ(s.privacyPolicy, c.privacyPolicy ? c.privacyPolicy : shipped.privacyPolicy);
    EXPECT_EQ(s.adSdkKey, shipped.adSdkKey) << "what no layer holds is the shipped value";
    auto errors = Errors();
    if (*c.error == 0) {
      // gtest evaluates the streamed message only when the check fails, so errors[0] is not
      // touched while the list is empty.
      EXPECT_TRUE(errors.empty()) << errors[0];
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(player.string() + ": ", 0), 0u) << "names the player's file: " << errors[0];
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  // A pipe in the player file's place is one line, and never waited on.
  std::filesystem::remove(player);
  ASSERT_TRUE(test::MakeFifo(player));
  EXPECT_TRUE(test::EndsWithoutWaitingOn(player, [&] { LoadSettings({}, player); }));
  std::filesystem::remove(player);
  EXPECT_EQ(Errors().size(), 1u);
}

// An absolute XDG value is used as the base folder; when the variable is unset or holds a relative
// path, the folder under HOME is used. With HOME as /h and XDG_STATE_HOME as "relative", the log
// goes to /h/.local/state.
TEST(PlayerFolders, FollowTheXdgVariablesAndTheHomeFolderWithout) {
  const struct {
    const char* variable;
    std::filesystem::path (*where)();
    const char* set;      // the variable's value ("" unset)
    const char* expected;
  } cases[] = {
      {"XDG_STATE_HOME", DefaultLogFile, "/s", "/s/bananabrawl/bananabrawl.log"},
      {"XDG_STATE_HOME", DefaultLogFile, "", "/h/.local/state/bananabrawl/bananabrawl.log"},
      {"XDG_STATE_HOME", DefaultLogFile, "relative", "/h/.local/state/bananabrawl/bananabrawl.log"},
      {"XDG_CONFIG_HOME", PlayerSettingsFile, "/c", "/c/bananabrawl/settings.toml"},
      {"XDG_CONFIG_HOME", PlayerSettingsFile, "", "/h/.config/bananabrawl/settings.toml"},
      {"XDG_DATA_HOME", DefaultDataDir, "/d", "/d/bananabrawl"},
      {"XDG_DATA_HOME", DefaultDataDir, "", "/h/.local/share/bananabrawl"},
  };
  const char* home = std::getenv("HOME");
  // The value is copied before setenv, because the text getenv points to may change or go away
  // when the environment is modified. The old pointer then serves only to tell whether the
  // variable was set.
  const std::string savedHome = home ? home : "";
  setenv("HOME", "/h", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.set);
    const char* old = std::getenv(c.variable);
    const std::string saved = old ? old : "";
    if (*c.set)
      setenv(c.variable, c.set, 1);
    else
      unsetenv(c.variable);
    // Not fatal on purpose: an early return would skip the lines that put this variable and HOME
    // back, and later tests in the process would see the changed environment.
    EXPECT_EQ(c.where(), std::filesystem::path(c.expected));
    if (old)
      setenv(c.variable, saved.c_str(), 1);
    else
      unsetenv(c.variable);
  }
  if (home)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(SettingsFileTest, ShippedFileAsksForAuto) {
  GameSettings s = LoadSettings(DefaultSettingsFile());
  EXPECT_EQ(s.msaa, GameSettings::kAutoMsaa);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace bb
