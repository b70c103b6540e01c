// The command line: what it takes, and what it refuses with a clear line and a non-zero exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace bb {
namespace {

// Runs ParseCommandLine on made-up argument lists and checks its two kinds of result: options to
// run with, or no options and an exit code. Parse puts a program name in front, where argv[0]
// holds it by convention, and points argv into its own copy of the strings. That copy dies when
// Parse returns, and the tests read the options after that. Tests that check messages capture the
// output before the call and collect it before the first check.
ParsedCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "bananabrawl");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Every refusal is bad usage, exit code 2, whatever the parser's own code for it.
TEST(CommandLine, RefusesWhatWouldRunForeverNeverOrSomewhereElse) {
  // 86401 is one past the longest run, 86400, which a later test sees accepted. Empty folder names
  // are tried both alone and after sim, and sim is refused with no file as well as with two.
  const std::vector<std::vector<std::string>> refused = {
      {"--headless", "--seconds", "-1"},    {"--headless", "--seconds", "0"},
      {"--headless", "--seconds", "nan"},   {"--headless", "--seconds", "inf"},
      {"--headless", "--seconds", "1e308"}, {"--headless", "--seconds", "86401"},
      {"--headless", "--seconds", "2x"},    {"--screenshot", "s.png", "--after", "1e308"},
      {"--screenshot", "s.png", "--after", "-0.5"}, {"--data-dir", ""},
      {"--screenshot", ""},                 {"sim", "s.json", "--data-dir", ""},
      {"--scene", "-1"},                    {"--config", "/no/such/settings.toml"},
      {"--no-such-option"},                 {"--log-level", "loud"},
      {"sim"},                              {"sim", "a.json", "b.json"},
      {"--data", ""},                       {"sim", "s.json", "--data", ""},
      {"--seed", "-1"},                     {"--level", "x"},
  };
  for (const auto& args : refused) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto parsed = Parse(args);
    // gtest allows one capture per stream at a time, so both end in each round, before a failed
    // check can print. Joining them accepts a message on either stream.
    const std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    std::string joined;
    for (auto& a : args) joined += a + " ";
    EXPECT_FALSE(parsed.options) << joined;
    EXPECT_EQ(parsed.exitCode, 2) << joined;
    EXPECT_FALSE(said.empty()) << joined << ": refused without a word";
    EXPECT_LT(said.size(), 400u) << joined << ": " << said;  // one clear line, not a 300-digit bound
  }
}

TEST(CommandLine, HelpAndVersionEndWellAndTheHelpGivesTheExitCodesAndTheDataFolder) {
  const struct {
    const char* arg;
    const char* says;
  } cases[] = {{"--help", "Exit codes: 0 success; 1 a run that failed; 2 bad usage"},
               {"--help", "BB_ASSETS"},
               {"--help", "--data"},
               {"--version", "bananabrawl "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    // Only stdout is captured, so help or version text sent to stderr would not be found.
    testing::internal::CaptureStdout();
    auto parsed = Parse({c.arg});
    const std::string said = testing::internal::GetCapturedStdout();
    // No options together with exit code 0: there is nothing to run, yet nothing went wrong.
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

TEST(CommandLine, TakesBoundsAndTheSettingsFileOnEitherSideOfSim) {
  const std::string settings = std::string(BB_ASSETS_DIR) + "/settings.toml";
  auto day = Parse({"--headless", "--seconds", "86400"});
  ASSERT_TRUE(day.options);
  EXPECT_EQ(day.options->seconds, 86400);
  auto before = Parse({"--config", settings, "sim", "s.json"});
  auto after = Parse({"sim", "s.json", "--config", settings});
  // Has to end the test on failure, because the lines below dereference both optionals.
  ASSERT_TRUE(before.options && after.options);
  EXPECT_EQ(before.options->configFile, settings);
  EXPECT_EQ(after.options->configFile, settings);
  EXPECT_EQ(after.options->mode, RunMode::Sim);
  // The data folder, too.
  auto dataBefore = Parse({"--data", "/d", "sim", "s.json"});
  auto dataAfter = Parse({"sim", "s.json", "--data", "/d"});
  ASSERT_TRUE(dataBefore.options && dataAfter.options);
  EXPECT_EQ(dataBefore.options->gameData, "/d");
  EXPECT_EQ(dataAfter.options->gameData, "/d");
}

TEST(CommandLine, LevelsCountFromOneAsOnTheScreensAndZeroIsRefusedInOneLine) {
  struct Case {
    const char* level;
    int exitCode;  // 0: taken
  };
  // Both ends of the range with their neighbours: 1 and 1000000 are taken, 0 and 1000001 refused.
  const Case cases[] = {{"1", 0}, {"6", 0}, {"1000000", 0}, {"0", 2}, {"-1", 2}, {"1000001", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("--level ") + c.level);
    testing::internal::CaptureStderr();
    auto parsed = Parse({"--headless", "--level", c.level});
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.exitCode == 0) {
      ASSERT_TRUE(parsed.options);
      EXPECT_EQ(parsed.options->level, std::stoi(c.level)) << "the level the player sees";
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, c.exitCode);
    // Has to end the test: on an empty string find gives npos and size() - 1 wraps round to npos
    // as well, so the one-line check below would pass.
    ASSERT_FALSE(said.empty());
    // The first newline must be the last character: "ab\n" gives 2 and 2, but "a\nb\n" gives 1 and
    // 3.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_NE(said.find("--level"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace bb
