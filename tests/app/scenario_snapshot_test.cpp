// What a snapshot reaches in an arena: objects by tag with their names, the objects reference
// fields point to, rotation and forward, pending delayed calls and running routines, and the
// time scale as a field.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/scenario.h"
#include "app/scenario_runner.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace bb {
namespace {

using nlohmann::json;

/// Starts a delayed call and a routine as it wakes, as the game's managers do.
class Timekeeper : public Component {
 public:
  // Both waits outlast the half second the test runs before its snapshot, so the call and the
  // routine are still pending when it is taken.
  void Awake() override {
    Invoke("Ding", 2.0f);
    StartRoutine(Countdown());
  }
  void Ding() {}
  Routine Countdown() { co_await WaitForSeconds{10.0f}; }
};

class ScenarioSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique suffix over the X's in place, so the path has to be a mutable
    // string and is copied to dir_ only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-snapshot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::copy(BB_ASSETS_DIR, dir_ / "assets", std::filesystem::copy_options::recursive);
    setenv("BB_ASSETS", (dir_ / "assets").c_str(), 1);
    // The scene JSON names the component by this string, and the operation name matches the one
    // Awake passes to Invoke.
    TypeRegistry::Global().Register<Timekeeper>("Timekeeper").Op("Ding", &Timekeeper::Ding);
  }
  void TearDown() override {
    unsetenv("BB_ASSETS");
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  json Run(const json& scene, const json& scenario) {
    // The temporary stream closes at the end of the statement, so the scene is written out before
    // RunScenario starts.
    std::ofstream(dir_ / "assets" / "scenes" / "05_test.json") << scene.dump();
    auto outcome = RunScenario(ParseScenario(scenario), dir_ / "data");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report.dump(2);
    // Dumping and parsing again makes the checks read what the serialized report holds, not the
    // in-memory values.
    return json::parse(outcome.report.dump());
  }
  std::filesystem::path dir_;
};

TEST_F(ScenarioSnapshotTest, TagsReferencesPosesDelayedCallsRoutinesAndTheTimeScale) {
  const json scene = json::parse(R"({"index": 5, "name": "Test", "objects": [
    {"name": "Banana", "tag": "Food", "position": [1, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Hidden", "tag": "Food", "active": false},
    {"name": "Bunch", "tag": "Food", "position": [0, 0, 2]},
    {"name": "Bar", "components": [{"type": "Slider", "fields": {"fillImage": "Bar/Fill"}}],
     "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
    {"name": "Clock", "components": [{"type": "Timekeeper"}]}]})");
  const json scenario = json::parse(R"({"scene": 5, "steps": [
    {"frames": 30},
    {"snapshot": "s", "objects": ["tag:Food", "tag:Nothing", "ref:Slider.fillImage", "ref:Slider.nope", "Banana"],
     "invokes": true, "routines": true},
    {"set": "Time.timeScale", "value": 0}, {"until": "Time.timeScale == 0", "timeout": 1},
    {"snapshot": "frozen", "get": ["Time.timeScale"]}]})");
  json report = Run(scene, scenario);
  const json& s = report["snapshots"][0];
  const json& food = s["objects"]["tag:Food"];
  ASSERT_EQ(food.size(), 2u) << "active ones only, in the engine's order";
  EXPECT_EQ(food[0]["name"], "Banana");
  EXPECT_EQ(food[1]["name"], "Bunch");
  EXPECT_EQ(s["objects"]["tag:Nothing"], json::array());
  // A reference that leads nowhere is reported as null, while a tag without objects gives an empty
  // array.
  EXPECT_EQ(s["objects"]["ref:Slider.nope"], nullptr);
  EXPECT_EQ(s["objects"]["ref:Slider.fillImage"]["active"], true);
  const json& banana = s["objects"]["Banana"];
  EXPECT_NEAR(banana["rotation"][1].get<double>(), 90, 1e-3);
  EXPECT_NEAR(banana["forward"][0].get<double>(), 1, 1e-5) << "turned 90 degrees about Y, +Z faces +X";
  ASSERT_EQ(s["invokes"].size(), 1u);
  EXPECT_EQ(s["invokes"][0]["component"], "Timekeeper");
  EXPECT_EQ(s["invokes"][0]["operation"], "Ding");
  // 30 frames of 1/60 s use up 0.5 s of the 2 s delay, leaving 1.5.
  EXPECT_NEAR(s["invokes"][0]["seconds_left"].get<double>(), 1.5, 1e-6);
  // Searches rather than counts, so other routines in the list do not matter.
  bool countdown = false;
  for (auto& r : s["routines"]) countdown = countdown || (r["component"] == "Timekeeper" && r["routine"] == "Countdown");
  EXPECT_TRUE(countdown) << s["routines"].dump();
  // The same zero shows up twice: under fields because the step asked for it with get, and in the
  // snapshot's own time_scale.
  EXPECT_EQ(report["snapshots"][1]["fields"]["Time.timeScale"], 0);
  EXPECT_EQ(report["snapshots"][1]["time_scale"], 0);
}

}  // namespace
}  // namespace bb
