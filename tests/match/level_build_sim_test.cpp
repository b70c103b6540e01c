// Building a jungle level when the arena starts, through the real binary: which layout and
// character come on, the cameras, the countdown label and the start events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::match::JungleArena;
using bbtest::match::Scenario;

// Names the layouts that are on, in index order, so a test can tell none, one and several apart.
// The snapshot must have asked for at least this many layouts, as LayoutObjects does when given
// the same number.
std::vector<std::string> ActiveLayouts(const json& snapshot, int layouts) {
  std::vector<std::string> on;
  for (int i = 0; i < layouts; ++i) {
    const std::string name = "Level" + std::to_string(i);
    if (snapshot["objects"][name]["active_self"] == true) on.push_back(name);
  }
  return on;
}

// The object list for a build snapshot: LayoutObjects(3) names Level0 to Level2, the arena's four
// characters and the end camera.
json LayoutObjects(int layouts) {
  json names = json::array();
  for (int i = 0; i < layouts; ++i) names.push_back("Level" + std::to_string(i));
  for (int k = 0; k < 4; ++k) names.push_back("Character" + std::to_string(k));
  names.push_back("EndCamera");
  return names;
}

// Runs the binary once per stored level. What the build leaves in the scene is read from "built",
// and the events it sent while the arena was entered from "entered".
TEST(LevelBuildSim, StoredLevelPicksItsLayoutAndTheStartEvents) {
  struct Case {
    const char* what;
    int level;
    std::string layout;  // "" for a random one of the first nine
    int lvl2;
  };
  const Case cases[] = {
      {"level 0", 0, "Level0", 0},
      {"level 1 marks the rate-us level", 1, "Level1", 1},
      {"level 12", 12, "Level12", 0},
      {"level 23: a random one of the first nine", 23, "", 0},
  };
  // With twenty layouts, level 12 has one of its own, while level 23 lies past the last, Level19.
  constexpr int kLayouts = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json steps = {{{"snapshot", "built"},
                         {"get", {"GameManager.lvl2", "GameManager.gameplayCamera.Priority", "GameManager.endCamera.Priority",
                                  "GameManager.RewardedTimer.text", "GameManager.Enemy", "Time.timeScale"}},
                         {"objects", LayoutObjects(kLayouts)}}};
    // Two rivals per layout, so a rival list of 2 shows that the layouts left off were not
    // collected. Character 1 is stored because character 0 is also the fallback and would prove
    // nothing.
    const bbtest::SimRun run = bbtest::RunSim({JungleArena(kLayouts, 2), bbtest::match::Hub()},
                                              Scenario({{"CurrentLevel", c.level}, {"SelectedPlayer", 1}}, steps));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& entered = run.Snap("entered");
    const json& built = run.Snap("built");
    const std::vector<std::string> on = ActiveLayouts(built, kLayouts);
    ASSERT_EQ(on.size(), 1u);
    if (!c.layout.empty()) {
      EXPECT_EQ(on[0], c.layout);
    } else {
      // "Level" has 5 letters, so "Level7" gives 7; 0 to 8 pass.
      const int index = std::stoi(on[0].substr(5));
      EXPECT_LT(index, 9);
    }
    EXPECT_EQ(built["fields"]["GameManager.lvl2"], c.lvl2);
    EXPECT_EQ(built["fields"]["GameManager.Enemy"].size(), 2u) << "the rivals of that layout";
    EXPECT_EQ(built["fields"]["GameManager.gameplayCamera.Priority"], 10);
    EXPECT_EQ(built["fields"]["GameManager.endCamera.Priority"], 0);
    EXPECT_EQ(built["fields"]["GameManager.RewardedTimer.text"], "5");
    EXPECT_EQ(built["objects"]["EndCamera"]["active_self"], false);
    EXPECT_EQ(built["objects"]["Character1"]["active_self"], true);
    EXPECT_EQ(built["objects"]["Character0"]["active_self"], false);

    const std::string started = "Level Started " + std::to_string(c.level);
    EXPECT_EQ(bbtest::match::AnalyticsNames(entered), std::vector<std::string>{started});
    const auto progression = bbtest::match::OfKind(entered, "progression");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0]["status"], "started");
    EXPECT_EQ(progression[0]["environment"], "Level");
    // The stage counts from 1 and is sent as text, while the analytics name keeps the stored
    // number: level 0 is "Level Started 0" with stage "1".
    EXPECT_EQ(progression[0]["stage"], std::to_string(c.level + 1));
  }
}

TEST(LevelBuildSim, StoredCharacterOutsideTheListFallsBackToTheFirstWithAnErrorLine) {
  struct Case {
    const char* what;
    int stored;
    int active;  // the character that comes on
    bool error;
  };
  // The arena has characters 0 to 3, so 3 and 4 lie on either side of the limit. The negative
  // value needs its own case, as a check against the upper end alone would let it through.
  const Case cases[] = {
      {"the last one", 3, 3, false},
      {"one past the list", 4, 0, true},
      {"far past the list", 1000, 0, true},
      {"negative", -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json steps = {{{"snapshot", "built"}, {"objects", LayoutObjects(1)}}};
    const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()},
                                              Scenario({{"CurrentLevel", 0}, {"SelectedPlayer", c.stored}}, steps));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& built = run.Snap("built");
    // All four are checked, so the fallback must turn on the first character and no other.
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(built["objects"]["Character" + std::to_string(k)]["active_self"], k == c.active) << k;
    bool errorLine = false;
    // The character is chosen during the build, so its log line is in "entered". It is matched by
    // the key's name, which leaves the rest of the wording free.
    for (const json& e : bbtest::match::OfKind(run.Snap("entered"), "log"))
      errorLine = errorLine || (e["level"] == "error" && e["text"].get<std::string>().find("SelectedPlayer") != std::string::npos);
    EXPECT_EQ(errorLine, c.error);
  }
}

TEST(LevelBuildSim, TutorialBuildsLayoutZeroAndLeavesCharacterAndVictoryCameraAsPlaced) {
  const json steps = {{{"snapshot", "built"}, {"objects", LayoutObjects(3)}}};
  // The arena is placed as scene 3 and the hub is given the same number; the scene index checked
  // below confirms where the run went. Level 2 has a layout here, so building Level0 shows that
  // the stored level was passed over, not that it was missing.
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(3, 1, json::object(), {}, 3), bbtest::match::Hub(3)},
                                            Scenario({{"CurrentLevel", 2}, {"SelectedPlayer", 1}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& built = run.Snap("built");
  EXPECT_EQ(built["scene"]["index"], 3);
  EXPECT_EQ(ActiveLayouts(built, 3), std::vector<std::string>{"Level0"});
  // Character 1 is stored, but none comes on. The end camera stays on as well, though the build in
  // an ordinary arena turns it off.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(built["objects"]["Character" + std::to_string(k)]["active_self"], false) << k;
  EXPECT_EQ(built["objects"]["EndCamera"]["active_self"], true);
  // The event still carries the stored level, not the layout that was built.
  EXPECT_EQ(bbtest::match::AnalyticsNames(run.Snap("entered")), std::vector<std::string>{"Level Started 2"});
}

// Level 7 is past the three layouts but gets no random one, unlike level 23 above. The run must
// still end normally, with its start event sent.
TEST(LevelBuildSim, StoredLevelWithoutALayoutBuildsNothingAndSaysSo) {
  const json steps = {{{"snapshot", "built"}, {"get", {"GameManager.Enemy"}}, {"objects", LayoutObjects(3)}}};
  const bbtest::SimRun run =
      bbtest::RunSim({JungleArena(3, 1), bbtest::match::Hub()}, Scenario({{"CurrentLevel", 7}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& built = run.Snap("built");
  EXPECT_TRUE(ActiveLayouts(built, 3).empty());
  // An empty array is not equal to null, so the rival list must exist and hold nothing.
  EXPECT_EQ(built["fields"]["GameManager.Enemy"], json::array());
  EXPECT_EQ(bbtest::match::AnalyticsNames(run.Snap("entered")), std::vector<std::string>{"Level Started 7"});
}

}  // namespace
