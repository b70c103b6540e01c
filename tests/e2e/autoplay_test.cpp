// The autoplay bot through the real binary: the command line's one-level run and its summary,
// and the scenario step that hands it the controls, after which it wins, presses the complete
// panel's next button and the next level is stored.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "state/object_paths.h"
#include "support/process.h"

namespace {

using nlohmann::json;
namespace paths = bb::paths;

// Each case starts the binary afresh on its own temporary data folder, so nothing one run stores
// can reach the next.
TEST(Autoplay, PlaysOneLevelOfEachSetAndSumsItUp) {
  struct Case {
    std::vector<std::string> args;
    const char* set;
  };
  // The set name is pasted into a regular expression, which is why its parentheses carry escapes.
  const Case cases[] = {{{"--level", "1"}, "level 1 \\(jungle\\)"}, {{"--scene", "4", "--level", "2"}, "level 2 \\(city\\)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    bbtest::TempDir dir;
    std::vector<std::string> args = {"--headless", "--autoplay", "--seed", "1", "--data-dir", (dir.path() / "d").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = bbtest::Run(args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Times, blows and bananas may vary, but the win and the 50 coins are fixed. The search lets
    // other output stand around the line.
    const std::regex line(std::string("Autoplay: ") + c.set +
                          ": won in [0-9.]+ s of play; [0-9]+ blows dealt, [0-9]+ taken; [0-9]+ bananas eaten; 50 coins\n");
    EXPECT_TRUE(std::regex_search(run.out, line)) << run.out;
  }
}

TEST(Autoplay, TheScenarioStepWinsPressesNextAndThePlayerCanTakeBack) {
  bbtest::TempDir dir;
  const std::string secondLayout = std::string(paths::kJungleLevels) + "/Level2";
  // The two waits on the kill count depend on their order. The count can be 0 before the first
  // blow, so waiting for 0 alone could end at once; only after it has reached 1 does a return to 0
  // show that the arena was loaded again. The bot is then switched off before the snapshot.
  const json scenario = {
      {"seed", 1},
      {"scene", 2},
      {"prefs", {{"CurrentLevel", 0}, {"UnlockedLevels", 0}}},
      {"steps",
       {{{"frames", 2}},
        {{"autoplay", true}},
        {{"until", "GameManager.EnemyKilled >= 1"}, {"timeout", 300}},
        // The victory, the complete panel 4.3 s later, the next button, the loading screen.
        {{"until", "GameManager.EnemyKilled == 0"}, {"timeout", 60}},
        {{"autoplay", false}},
        {{"frames", 2}},
        {{"snapshot", "next"}, {"get", {"GameManager.EnemyKilled"}}, {"objects", {secondLayout}}}}}};
  // The unnamed stream is closed at the end of this statement, so the whole scenario is on disk
  // before the run reads it.
  std::ofstream(dir.path() / "scenario.json") << scenario.dump();
  const auto run = bbtest::Run({"sim", (dir.path() / "scenario.json").string(), "--out",
                                (dir.path() / "report.json").string(), "--data-dir", (dir.path() / "d").string()},
                               dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json report = json::parse(bbtest::ReadFile(dir.path() / "report.json"));
  const json& next = report["snapshots"][0];
  // Stored levels count from 0: the run starts with 0, which the summary calls level 1, so 1 here
  // is the second level and matches the Level2 layout.
  EXPECT_EQ(next["prefs"]["CurrentLevel"], 1) << "the next button stored the next level";
  EXPECT_EQ(next["prefs"]["UnlockedLevels"], 1) << "the complete panel's hook unlocked it";
  EXPECT_EQ(next["prefs"]["TotalCoins"], 50);
  EXPECT_EQ(next["objects"][secondLayout]["active"], true) << "the arena came back with the next layout";
  bool summary = false;
  // Only the start of the text is compared, as the figures after it vary. The kind is tested
  // first, so the text is read from log events only.
  for (const json& e : next["events"])
    summary = summary || (e["kind"] == "log" && e["text"].get<std::string>().rfind("Autoplay: level 1 (jungle): won", 0) == 0);
  EXPECT_TRUE(summary);
}

TEST(Autoplay, FromTheMenuItTakesTheDaysRewardAndTheLevelTheGlowMarks) {
  struct Case {
    const char* name;
    int currentLevel;
    int startedLevel;
  };
  // A returning player with levels 0..3 open. With no glow (a current level past the list) the
  // bot takes the highest open level.
  const Case cases[] = {{"glow on level 2", 2, 2}, {"no glow", 25, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bbtest::TempDir dir;
    // TutorialComplete is set because a new player's first level would be the tutorial instead.
    const json scenario = {
        {"seed", 1},
        {"scene", 1},
        {"prefs", {{"TutorialComplete", 1}, {"UnlockedLevels", 3}, {"CurrentLevel", c.currentLevel}}},
        {"steps", {{{"autoplay", true}}, {{"wait", 10}}, {{"autoplay", false}}, {{"snapshot", "arena"}}}}};
    std::ofstream(dir.path() / "scenario.json") << scenario.dump();
    const auto run = bbtest::Run({"sim", (dir.path() / "scenario.json").string(), "--out",
                                  (dir.path() / "report.json").string()},
                                 dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json report = json::parse(bbtest::ReadFile(dir.path() / "report.json"));
    const json& arena = report["snapshots"][0];
    EXPECT_EQ(arena["scene"]["index"], 2);
    // With the glow this value was already 2 at the start, so the log count below is what shows
    // that level 2 really began. Without it, the stored 25 must have become 3.
    EXPECT_EQ(arena["prefs"]["CurrentLevel"], c.startedLevel);
    EXPECT_EQ(arena["prefs"]["TotalCoins"], 50) << "the first day's reward was claimed";
    int started = 0;
    for (const json& e : arena["events"])
      if (e["kind"] == "log" && e["text"] == "Level Started " + std::to_string(c.startedLevel)) ++started;
    EXPECT_EQ(started, 1);
  }
}

}  // namespace
