// The README's example scenario is a real one: the indented block that follows its
// "A scenario that" paragraph runs to the end with every step done.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "support/process.h"

namespace {

/// The indented lines after the paragraph that starts with `lead`, up to the next blank line.
std::string IndentedBlockAfter(const std::string& text, const std::string& lead) {
  std::istringstream lines(text);
  std::string line, block;
  bool inLead = false, inBlock = false;
  while (std::getline(lines, line)) {
    if (!inLead && line.rfind(lead, 0) == 0) inLead = true;
    if (!inLead) continue;
    if (line.rfind("    ", 0) == 0) {
      inBlock = true;
      block += line.substr(4) + "\n";
    } else if (inBlock) {
      break;
    }
  }
  return block;
}

TEST(ReadmeExample, TheScenarioRunsEveryStep) {
  std::ifstream readme(std::string(BB_TESTS_DIR) + "/../README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::stringstream text;
  text << readme.rdbuf();
  const std::string scenario = IndentedBlockAfter(text.str(), "A scenario that");
  ASSERT_FALSE(scenario.empty()) << "no example scenario in the README";

  bbtest::TempDir dir;
  std::ofstream(dir.path() / "claim.json") << scenario;
  auto run = bbtest::Run({"sim", (dir.path() / "claim.json").string(), "--out", (dir.path() / "report.json").string()},
                         dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(dir.path() / "report.json");
  const auto report = nlohmann::json::parse(in);
  EXPECT_EQ(report["ok"], true) << report["error"];
  ASSERT_EQ(report["snapshots"].size(), 2u);
  // The day's 50 coins were claimed over the 5 the scenario started with, and a day later the
  // second day's reward waits.
  EXPECT_EQ(report["snapshots"][1]["fields"]["MainMenu.TotalCoinsText.text"], "55");
}

}  // namespace
