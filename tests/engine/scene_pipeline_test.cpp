// The scene pipeline: background loads built hidden over frames with a switch that only swaps,
// prefab files with their overrides and placements, the format version, and the cheap catalog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_format.h"
#include "engine/scenes/scene_prepare.h"
#include "support/engine_fixture.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using nlohmann::json;

// Tolerance for positions and scales; angles read back through a rotation are compared with the
// wider 0.01 degrees.
constexpr float kNear = 1e-4f;

/// A scenes folder with a menu to start in, and a prefab folder beside it.
class PrefabTest : public EngineTest {
 protected:
  // The base SetUp comes first because the files go below its dir_. The scenes folder is read when
  // the engine is first used, so a test writes its scene files before it calls StartInMenu.
  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directories(dir_ / "prefabs");
    WriteScene("menu.json", json::parse(R"({"format": 1, "index": 0, "name": "Menu", "objects": [
      {"name": "MenuRoot", "components": [{"type": "Probe"}]}]})"));
    // A box: the simplest prefab.
    WritePrefab("box.json", R"({"format": 1, "name": "Box", "components": [{"type": "Holder", "fields": {"count": 1}}]})");
  }
  void WritePrefab(const std::string& file, const std::string& text) {
    // Makes the subfolder of a name such as "fighters/monkey.json". The stream below is a
    // temporary, so the file is flushed and closed by the end of its statement.
    std::filesystem::create_directories((dir_ / "prefabs" / file).parent_path());
    std::ofstream(dir_ / "prefabs" / file) << text;
  }
  /// Writes a scene of these objects under `index`, named "S<index>".
  void WriteObjects(int index, const json& objects) {
    WriteScene("s" + std::to_string(index) + ".json",
               {{"format", 1}, {"index", index}, {"name", "S" + std::to_string(index)}, {"objects", objects}});
  }
  void StartInMenu() {
    // The prefab folder is set before the first load. Calls and records are cleared last, so a
    // test sees just what it causes itself and not the traces of the menu starting.
    scenes().SetPrefabsDir(dir_ / "prefabs");
    ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
    Frames(1);
    ClearCalls();
    Records().clear();
  }
  /// Loads scene `index` at once and runs the frame it switches in.
  void LoadNow(int index) {
    // The request is carried out by the frame that follows. A failed load leaves the old scene
    // active, so tests check ActiveIndex or the errors afterwards.
    Scenes::Load(index);
    Frames(1);
  }
  /// Loads scene `index` in the background and runs frames until it is over.
  void LoadInBackground(int index) {
    auto load = Scenes::LoadAsync(index);
    // Frames here pass faster than real time, so the short sleep gives the worker thread a chance
    // to get on. The cap ends the wait if the load never finishes. A load that fails also becomes
    // done, which the tests of bad files rely on.
    for (int i = 0; i < 5000 && !load->isDone(); ++i) {
      Frames(1);
      if (!load->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(load->isDone());
  }
  Holder* HolderOf(const std::string& path) {
    GameObject* o = engine().FindAny(path);
    return o ? o->GetComponent<Holder>() : nullptr;
  }
};

// --- Instances and overrides ------------------------------------------------------------------

TEST_F(PrefabTest, InstanceCreatesThePrefabTreeWithItsOverrides) {
  WritePrefab("hat.json", R"({"format": 1, "name": "Hat", "components": [{"type": "Holder", "fields": {"label": "hat", "count": 9}}]})");
  // The target "Monkey/ArmL" is a path that begins with the prefab root's own name. The nested hat
  // is overridden here, so its label has a value at two levels, and an instance in a scene can add
  // a third.
  WritePrefab("fighters/monkey.json", R"({"format": 1, "name": "Monkey", "tag": "Fighter", "layer": 3,
    "position": [1, 0, 0],
    "components": [{"type": "Holder", "fields": {"count": 1, "label": "monkey"}}],
    "children": [
      {"name": "ArmL", "components": [{"type": "Holder", "fields": {"count": 2}}],
       "children": [{"name": "Fist", "components": [{"type": "Holder", "fields": {"count": 3, "target": "Monkey/ArmL"}}]}]},
      {"prefab": "hat.json", "override": {"Holder": {"label": "from monkey"}}}]})");
  struct Case {
    const char* what;
    const char* entry;
    std::function<void(GameObject& root)> check;
  };
  const Case cases[] = {
      {"as the prefab is", R"({"prefab": "fighters/monkey.json"})",
       [](GameObject& root) {
         EXPECT_EQ(root.name(), "Monkey");
         EXPECT_EQ(root.tag(), "Fighter");
         EXPECT_EQ(root.layer(), 3);
         EXPECT_NEAR(root.transform().localPosition().x, 1, kNear);
         EXPECT_EQ(root.GetComponent<Holder>()->label, "monkey");
         EXPECT_EQ(root.transform().Find("ArmL/Fist")->GetComponent<Holder>()->count, 3);
         // Two files set this label: hat.json says "hat" and the monkey's override says "from
         // monkey". The count of 9, which the override leaves out, must still come from hat.json.
         EXPECT_EQ(root.transform().Find("Hat")->GetComponent<Holder>()->label, "from monkey")
             << "an override in the using prefab wins over the used prefab's own value";
         EXPECT_EQ(root.transform().Find("Hat")->GetComponent<Holder>()->count, 9);
       }},
      {"own name, tag, layer, pose and active flag",
       R"({"prefab": "fighters/monkey.json", "name": "Rival", "tag": "Enemy", "layer": 7, "active": false,
           "position": [4, 5, 6], "rotation": [0, 90, 0], "scale": [2, 2, 2]})",
       [](GameObject& root) {
         EXPECT_EQ(root.name(), "Rival");
         EXPECT_EQ(root.tag(), "Enemy");
         EXPECT_EQ(root.layer(), 7);
         EXPECT_FALSE(root.activeSelf());
         EXPECT_NEAR(root.transform().localPosition().z, 6, kNear);
         EXPECT_NEAR(root.transform().localEulerAngles().y, 90, 0.01f);
         EXPECT_NEAR(root.transform().localScale().y, 2, kNear);
         EXPECT_EQ(root.transform().Find("ArmL")->tag(), "Untagged") << "the tag is the root's only";
       }},
      {"field of the root, the others kept", R"({"prefab": "fighters/monkey.json", "override": {"Holder": {"count": 7}}})",
       [](GameObject& root) {
         EXPECT_EQ(root.GetComponent<Holder>()->count, 7);
         EXPECT_EQ(root.GetComponent<Holder>()->label, "monkey");
       }},
      {"field of a descendant by path",
       R"({"prefab": "fighters/monkey.json", "override": {"ArmL/Fist:Holder": {"count": 30}, "ArmL:Holder": {"label": "arm"}}})",
       [](GameObject& root) {
         EXPECT_EQ(root.transform().Find("ArmL/Fist")->GetComponent<Holder>()->count, 30);
         EXPECT_EQ(root.transform().Find("ArmL")->GetComponent<Holder>()->label, "arm");
         // An override replaces single fields: the label is new, while the count of 2 from the
         // prefab stays.
         EXPECT_EQ(root.transform().Find("ArmL")->GetComponent<Holder>()->count, 2);
       }},
      {"field of a nested prefab, from the outermost file",
       R"({"prefab": "fighters/monkey.json", "override": {"Hat:Holder": {"label": "outer"}}})",
       [](GameObject& root) { EXPECT_EQ(root.transform().Find("Hat")->GetComponent<Holder>()->label, "outer"); }},
      {"reference inside the prefab points into the same copy, whatever its name",
       R"({"prefab": "fighters/monkey.json", "name": "Renamed"})",
       [](GameObject& root) {
         // The file says "Monkey/ArmL" but this root is called "Renamed", so looking the path up
         // by name in the scene would miss it, or find the arm of another case's Monkey.
         EXPECT_EQ(root.transform().Find("ArmL/Fist")->GetComponent<Holder>()->target.get(), root.transform().Find("ArmL"));
       }},
      {"extra children after the prefab's own",
       R"({"prefab": "fighters/monkey.json", "children": [{"name": "Badge"}]})",
       [](GameObject& root) {
         // ArmL and Hat take places 0 and 1, so the added child is third.
         ASSERT_EQ(root.transform().childCount(), 3u);
         EXPECT_EQ(root.transform().GetChild(2)->name(), "Badge");
       }},
  };
  json objects = json::array();
  // Each entry gets a parent of its own, "Case0", "Case1" and so on, because several instances
  // share the name Monkey and could not be told apart by path.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    objects.push_back({{"name", "Case" + std::to_string(i)}, {"children", {json::parse(cases[i].entry)}}});
  WriteObjects(1, objects);
  StartInMenu();
  LoadNow(1);
  // Stops here if the load failed; otherwise each lookup below would fail in turn and hide the
  // cause.
  ASSERT_EQ(Scenes::ActiveIndex(), 1) << ErrorText();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    GameObject* holder = engine().FindAny("Case" + std::to_string(i));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->transform().childCount(), 1u);
    cases[i].check(*holder->transform().GetChild(0));
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(PrefabTest, PlacementsMakeNamedCopiesAtEachPlace) {
  // The 70 degree roll makes it visible in which order a placement's yaw is combined with it. Peel
  // refers to "Banana", a name that all the copies share, so a lookup by name could not tell them
  // apart.
  WritePrefab("banana.json", R"({"format": 1, "name": "Banana", "tag": "Banana", "rotation": [0, 0, 70],
    "components": [{"type": "Probe"}],
    "children": [{"name": "Peel", "components": [{"type": "Holder", "fields": {"target": "Banana"}}]}]})");
  // A place is x, y, z with an optional yaw in degrees as the fourth number. The second group uses
  // the same prefab with another tag and an override, to show that neither leaks into the first
  // group.
  WriteObjects(1, json::parse(R"([
    {"name": "Level", "children": [
      {"placements": {"prefab": "banana.json", "at": [[1, 0, 2], [3, 0, 4, 90], [5, 1, 6]]}},
      {"placements": {"prefab": "banana.json", "tag": "Bunch", "override": {"Peel:Holder": {"count": 4}},
                      "at": [[7, 0, 8]]}}]}])"));
  StartInMenu();
  LoadNow(1);
  ASSERT_EQ(Scenes::ActiveIndex(), 1) << ErrorText();
  // The loop below pairs the i-th result with the i-th place, so it also relies on the objects
  // being found in the order of "at".
  std::vector<GameObject*> bananas = GameObject::FindGameObjectsWithTag("Banana");
  ASSERT_EQ(bananas.size(), 3u);
  const Vec3 places[] = {{1, 0, 2}, {3, 0, 4}, {5, 1, 6}};
  for (std::size_t i = 0; i < bananas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bananas[i]->name(), "Banana") << "copies keep the prefab's name";
    EXPECT_EQ(bananas[i]->transform().parent(), GameObject::Find("Level"));
    EXPECT_NEAR((bananas[i]->transform().localPosition() - places[i]).Length(), 0, kNear);
    GameObject* peel = bananas[i]->transform().Find("Peel");
    ASSERT_NE(peel, nullptr);
    EXPECT_EQ(peel->GetComponent<Holder>()->target.get(), bananas[i]) << "each copy's reference is its own";
  }
  // No yaw keeps the prefab's rotation; a yaw turns it about the world's up on top of it.
  EXPECT_NEAR(bananas[0]->transform().localEulerAngles().z, 70, 0.01f);
  // Compares where a vector ends up rather than Euler angles, since different angles can describe
  // one rotation. Rolled by 70 degrees first, Right gets a height of about 0.94, which the yaw
  // keeps. In the opposite order the yaw would turn Right onto the roll's own axis and the height
  // would be 0.
  Vec3 turned = bananas[1]->transform().localRotation() * Vec3::Right();
  Vec3 expected = Quat::Euler(0, 90, 0) * (Quat::Euler(0, 0, 70) * Vec3::Right());
  EXPECT_NEAR((turned - expected).Length(), 0, kNear);
  std::vector<GameObject*> bunch = GameObject::FindGameObjectsWithTag("Bunch");
  ASSERT_EQ(bunch.size(), 1u);
  EXPECT_EQ(bunch[0]->transform().Find("Peel")->GetComponent<Holder>()->count, 4);
  // The override of the other group must not change the prefab's data that this group was built
  // from.
  EXPECT_EQ(bananas[0]->transform().Find("Peel")->GetComponent<Holder>()->count, 0);
  // Three copies of the first group and one of the second.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Banana.Probe:Awake"), 4);
}

// --- Background loads ------------------------------------------------------------------------

/// The highest id of any object in the world (hidden ones included).
std::uint64_t NewestId(Engine& engine) {
  // Ids start above this, or the world is empty; the test below takes a higher id as the sign of a
  // newly created object.
  std::uint64_t newest = 0;
  for (GameObject* o : engine.Objects()) newest = std::max(newest, o->id());
  return newest;
}

// Goes through the load in three phases: held in a prepare step with no object created, built
// hidden over many frames while the menu plays on, then switched in one frame. What each frame
// shows is checked as it happens, since the state is gone afterwards.
TEST_F(PrefabTest, BackgroundLoadIsPreparedAndBuiltHiddenAndItsSwitchFrameOnlySwaps) {
  constexpr int kBananas = 300;
  WritePrefab("banana.json", R"({"format": 1, "name": "Banana", "tag": "Banana", "components": [{"type": "Probe"}],
    "children": [{"name": "Peel", "components": [{"type": "Holder", "fields": {"target": "Banana"}}]}]})");
  json at = json::array();
  // Lays the copies out in rows of 20: number 45 gets x 5 and z 2.
  for (int i = 0; i < kBananas; ++i) at.push_back({i % 20, 0, i / 20});
  WriteObjects(1, {{{"name", "Judge"}, {"components", {{{"type", "Probe"}}}}},
                   {{"placements", {{"prefab", "banana.json"}, {"at", at}}}}});
  // A step held on a gate, to see the load wait in it; it reads the prepared scene.
  std::atomic<bool> gateOpen{false};
  std::atomic<int> bananasSeen{-1};
  PrepareStep step;
  step.name = "gate";
  step.prepare = [&](PreparedScene& scene) {
    // Gives up after 10000 sleeps of a millisecond, so a gate that is never opened ends in failed
    // checks and not in a hang.
    for (int i = 0; i < 10000 && !gateOpen; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int n = 0;
    // Adds 1 for each object with the root's name; the Peel children do not count, so the sum
    // equals the number of placements.
    for (const PreparedObject& o : scene.objects) n += o.name == "Banana";
    bananasSeen = n;
    // Stored as an int inside std::any; apply has to cast to exactly that type, or any_cast
    // throws.
    scene.results["gate"] = n;
  };
  step.apply = [](const PreparedScene& scene) {
    // Noted among the probes' calls, so its place between the old scene's end and the new scene's
    // Awake can be checked.
    Calls().push_back("gate:apply " + std::to_string(std::any_cast<int>(scene.results.at("gate"))));
  };
  StartInMenu();
  scenes().AddPrepareStep(step);
  scenes().SetBuildBudget(std::chrono::microseconds(0));  // the fewest objects per frame
  // Baseline for the hidden objects: whatever exists beyond it before the switch belongs to the
  // new scene.
  const std::size_t menuObjects = engine().ObjectCount();

  auto load = Scenes::LoadAsync("S1");
  std::vector<float> seen;
  // Records the progress after each frame. The checks at the end need the whole sequence, above
  // all its last two values.
  auto frame = [&] {
    Frames(1);
    seen.push_back(load->progress());
  };
  // Runs until the worker has resolved the prefabs, which must happen with the gate still closed.
  for (int i = 0; i < 5000 && load->progress() < LoadProgress::kResolved; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Resolved and held in this test's step; other subsystems' steps (the navigation bake) may
  // have finished and taken their share of the span.
  EXPECT_GE(load->progress(), LoadProgress::kResolved) << "resolved";
  EXPECT_LT(load->progress(), LoadProgress::kStepsDone) << "held in the step";
  EXPECT_EQ(engine().ObjectCount(), menuObjects) << "preparing touches no object";
  // The worker may now finish the step; building starts in the frames after that.
  gateOpen = true;

  std::size_t mostHidden = 0;
  std::uint64_t newestBeforeSwitch = 0;
  while (!load->isDone() && seen.size() < 20000) {
    // Taken before each frame because nobody knows beforehand which one will switch. When the loop
    // ends, it holds the newest id from just before the switch.
    newestBeforeSwitch = NewestId(engine());
    frame();
    // In the switch frame the new scene becomes visible, so the checks below no longer apply to
    // it.
    if (load->isDone()) break;
    // Whatever exists of the new scene is out of the game's sight, and the old scene plays on.
    mostHidden = std::max(mostHidden, engine().ObjectCount() - menuObjects);
    ASSERT_EQ(GameObject::Find("Banana"), nullptr);
    ASSERT_EQ(GameObject::Find("Judge"), nullptr);
    ASSERT_EQ(engine().FindAny("Banana"), nullptr);
    ASSERT_EQ(engine().FindAny("Banana/Peel"), nullptr);
    ASSERT_TRUE(GameObject::FindGameObjectsWithTag("Banana").empty());
    for (GameObject* o : engine().Objects()) {
      // The menu's object is the one exception; anything else in the world at this point is a
      // hidden part of the new scene.
      if (o->name() != "MenuRoot") {
        ASSERT_FALSE(o->activeInHierarchy()) << o->name();
      }
    }
    // Each call so far must start with "MenuRoot": a hidden object's Awake or Update would show up
    // here.
    for (const std::string& call : Calls()) ASSERT_EQ(call.rfind("MenuRoot", 0), 0u) << call;
    // Sleeping helps only while the worker has something to finish; after that the building is
    // done by the frames themselves.
    if (load->progress() < LoadProgress::kStepsDone) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(bananasSeen, kBananas) << "the step got the resolved scene";
  // One Judge plus 300 bananas with a Peel each makes 601 objects.
  EXPECT_EQ(mostHidden, static_cast<std::size_t>(1 + 2 * kBananas)) << "the whole scene was built before its switch";
  // At most the same, not exactly the same: the old scene's objects leave in that frame, so the
  // highest id may even drop.
  EXPECT_LE(NewestId(engine()), newestBeforeSwitch) << "the switch frame creates no object";

  // Progress rose in steps: resolved, through the build, built; never back.
  for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << i;
  // Collects the different values strictly between the end of the steps and the finished build. A
  // build done in one go would leave this set nearly empty.
  std::set<float> building;
  for (float p : seen)
    if (p > LoadProgress::kStepsDone && p < LoadProgress::kBuilt) building.insert(p);
  EXPECT_GE(building.size(), 5u) << "the build shows its progress over frames";
  ASSERT_GE(seen.size(), 2u);
  // The last value is from the switch frame, so the one before it must be from a frame that ended
  // with the build complete but not yet shown.
  EXPECT_EQ(seen[seen.size() - 2], LoadProgress::kBuilt) << "built, then switched on a later frame";
  EXPECT_EQ(seen.back(), 1.0f);

  // The swap: the old scene went, the step's result was put in place, then the new scene woke.
  EXPECT_EQ(Scenes::ActiveName(), "S1");
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  std::vector<GameObject*> bananas = GameObject::FindGameObjectsWithTag("Banana");
  ASSERT_EQ(bananas.size(), static_cast<std::size_t>(kBananas));
  // A copy from the middle of the list: its reference must lead to its own root although the
  // copies were built over many frames.
  EXPECT_EQ(bananas[7]->transform().Find("Peel")->GetComponent<Holder>()->target.get(), bananas[7]);
  auto position = [&](const std::string& call) { return std::find(Calls().begin(), Calls().end(), call) - Calls().begin(); };
  EXPECT_LT(position("MenuRoot.Probe:OnDestroy"), position("gate:apply 300"));
  EXPECT_LT(position("gate:apply 300"), position("Judge.Probe:Awake"));
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Banana.Probe:Awake"), kBananas);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(PrefabTest, InLockstepABackgroundLoadSwitchesOnTheSecondFrameWhateverTheWorkerTakes) {
  json at = json::array();
  for (int i = 0; i < 300; ++i) at.push_back({i % 20, 0, i / 20});
  WriteObjects(1, {{{"placements", {{"prefab", "box.json"}, {"at", at}}}}});
  PrepareStep slow;
  slow.name = "slow";
  // Far longer than a test frame takes, so a first frame that did not wait for the worker would
  // end with the load unprepared, and the second could not switch.
  slow.prepare = [](PreparedScene&) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
  slow.apply = [](const PreparedScene&) {};
  StartInMenu();
  scenes().AddPrepareStep(slow);
  scenes().SetBuildBudget(std::chrono::microseconds(0));  // lockstep builds it all regardless
  scenes().SetLockstep(true);
  auto load = Scenes::LoadAsync("S1");
  // This frame has to wait for the worker and then build all 300 boxes in spite of the zero
  // budget; the next one only switches.
  Frames(1);
  EXPECT_FALSE(load->isDone()) << "prepared and built, hidden";
  EXPECT_EQ(scenes().activeSceneName(), "Menu");
  Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(scenes().activeSceneName(), "S1");
  EXPECT_NE(GameObject::Find("Box"), nullptr);
  // A box has no children, so 300 placements give 300 objects.
  EXPECT_GE(engine().ObjectCount(), 300u);
}

TEST_F(PrefabTest, WithoutAWorkerThreadABackgroundLoadIsPreparedOnTheFrameLoopAndBuiltOverFrames) {
  json at = json::array();
  for (int i = 0; i < 300; ++i) at.push_back({i % 20, 0, i / 20});
  WriteObjects(1, {{{"placements", {{"prefab", "box.json"}, {"at", at}}}}});
  // A default thread id equals that of no running thread, so it stands for "not prepared yet".
  std::thread::id preparedOn;
  PrepareStep step;
  step.name = "where";
  step.prepare = [&](PreparedScene&) { preparedOn = std::this_thread::get_id(); };
  step.apply = [](const PreparedScene&) {};
  StartInMenu();
  scenes().AddPrepareStep(step);
  scenes().SetBuildBudget(std::chrono::microseconds(0));  // a few objects a frame
  scenes().SetWorkerThread(false);
  auto load = Scenes::LoadAsync("S1");
  EXPECT_EQ(preparedOn, std::thread::id()) << "nothing runs before the frame";
  Frames(1);
  EXPECT_EQ(preparedOn, std::this_thread::get_id()) << "prepared in the frame, on its thread";
  // Starts at 1 for the frame already run above, in which the load was prepared.
  int frames = 1;
  while (!load->isDone() && frames < 1000) {
    // Checked before each further frame, as the menu must stay the active scene for as long as the
    // load is not done.
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(load->isDone());
  // With a zero budget the 300 boxes need many frames; a build in a single slice would be over
  // within three.
  EXPECT_GT(frames, 3) << "built a slice per frame, not in one";
  EXPECT_EQ(scenes().activeSceneName(), "S1");
  EXPECT_NE(GameObject::Find("Box"), nullptr);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(PrefabTest, WithoutAWorkerThreadALoadStillPendingAtShutdownIsNeverPrepared) {
  WriteObjects(1, json::parse(R"([{"name": "Judge"}])"));
  bool prepared = false;
  PrepareStep step;
  step.name = "never";
  // No apply is set, since a load that is never prepared has nothing to put in place.
  step.prepare = [&](PreparedScene&) { prepared = true; };
  StartInMenu();
  scenes().AddPrepareStep(step);
  scenes().SetWorkerThread(false);
  // The handle is dropped at once and no frame runs, so the load is still waiting when Shutdown
  // comes.
  Scenes::LoadAsync("S1");
  scenes().Shutdown();
  EXPECT_FALSE(prepared) << "a load nobody waited for is dropped, not run";
}

TEST_F(PrefabTest, FailingPrepareStepLeavesTheRunningScene) {
  WriteObjects(1, json::parse(R"([{"name": "Judge", "components": [{"type": "Probe"}]}])"));
  PrepareStep step;
  step.name = "navigation";
  step.prepare = [](PreparedScene&) { throw std::runtime_error("no walkable ground"); };
  StartInMenu();
  // Added after the menu has started, because the step takes part in loads at once as well as in
  // background ones and would get in the way of the menu's own load.
  scenes().AddPrepareStep(step);
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at once");
    // Without this, the error from the first pass would satisfy the check of the second.
    Records().clear();
    if (background)
      LoadInBackground(1);
    else
      LoadNow(1);
    EXPECT_TRUE(HasError({"s1.json", "prepare step 'navigation'", "no walkable ground"})) << ErrorText();
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    // The prepare step fails before anything is built, so not even a hidden Judge may exist.
    EXPECT_EQ(engine().FindAny("Judge"), nullptr);
  }
}

// --- Bad prefabs ------------------------------------------------------------------------------

struct BadPrefab {
  const char* what;
  const char* entry;   // one entry of the scene's objects
  Strings errorParts;  // besides the scene file
};

// The place in this table decides the scene: entry i becomes s<10+i>.json. The error parts must
// appear together in one message, in any order. In the cycle, the scene uses a.json, whose child
// uses b.json, whose child uses a.json again, and the message spells out that chain.
const BadPrefab kBadPrefabs[] = {
    {"missing prefab file", R"({"prefab": "nope.json"})", {"nope.json", "cannot be opened"}},
    {"prefab name that is not a text", R"({"prefab": 3})", {"prefab", "file name"}},
    {"prefab outside the prefab folder", R"({"prefab": "../menu.json"})", {"../menu.json", "prefab folder"}},
    {"cycle through two files", R"({"prefab": "a.json"})", {"a.json > b.json > a.json", "cycle"}},
    {"prefab that holds itself", R"({"prefab": "self.json"})", {"self.json > self.json", "cycle"}},
    {"prefab of a newer format", R"({"prefab": "future.json"})", {"future.json", "\"format\" 2", "newer"}},
    {"prefab without a format", R"({"prefab": "unversioned.json"})", {"unversioned.json", "no \"format\""}},
    {"bad member deep in a chain", R"({"name": "Outer", "prefab": "outer.json"})",
     {"object 'Outer' uses prefab outer.json", "uses prefab inner.json", "colour"}},
    {"unknown instance member", R"({"prefab": "box.json", "colour": "red"})", {"box.json", "colour"}},
    {"override of an object the prefab lacks", R"({"prefab": "box.json", "override": {"Lid:Holder": {"count": 1}}})",
     {"Box", "Lid:Holder", "no object 'Lid'", "box.json"}},
    {"override of a component the object lacks", R"({"prefab": "box.json", "override": {"Probe": {"added": 1}}})",
     {"Box", "no component 'Probe'", "box.json"}},
    {"override with a wrong value", R"({"prefab": "box.json", "override": {"Holder": {"count": "many"}}})",
     {"Box", "Holder", "count", "whole number", "set in the scene file"}},
    {"override of an unknown field", R"({"prefab": "box.json", "override": {"Holder": {"bogus": 1}}})",
     {"Box", "bogus", "no such field"}},
    {"override that names no type", R"({"prefab": "box.json", "override": {"Lid:": {"count": 1}}})", {"Lid:", "type"}},
    {"placement too short", R"({"placements": {"prefab": "box.json", "at": [[1, 2, 3], [1, 2]]}})",
     {"box.json", "\"at\" item 1", "[x, y, z]"}},
    {"placements without a prefab", R"({"placements": {"at": [[1, 2, 3]]}})", {"placements", "\"prefab\""}},
    {"placements with an unknown member", R"({"placements": {"prefab": "box.json", "at": [], "spin": 1}})",
     {"placements", "spin"}},
    {"placements as a prefab file", R"({"prefab": "group.json"})", {"group.json", "one object"}},
};

TEST_F(PrefabTest, BadPrefabIsAnErrorNamingTheFileChainAndTheRunningSceneGoesOn) {
  // These two use each other and self.json uses itself, so resolving them without noticing the
  // repeat would never end.
  WritePrefab("a.json", R"({"format": 1, "name": "A", "children": [{"prefab": "b.json"}]})");
  WritePrefab("b.json", R"({"format": 1, "name": "B", "children": [{"prefab": "a.json"}]})");
  WritePrefab("self.json", R"({"format": 1, "name": "Self", "children": [{"prefab": "self.json"}]})");
  WritePrefab("future.json", R"({"format": 2, "name": "Future"})");
  WritePrefab("unversioned.json", R"({"name": "Old"})");
  // The bad member sits in inner.json, below a child of this prefab, so a useful message has to
  // name the files on the way down to it.
  WritePrefab("outer.json", R"({"format": 1, "name": "Outer", "children": [{"name": "Slot", "children": [{"prefab": "inner.json"}]}]})");
  WritePrefab("inner.json", R"({"format": 1, "name": "Inner", "colour": "red"})");
  // Placements can make any number of objects, while a prefab file has to describe a single one.
  WritePrefab("group.json", R"({"format": 1, "placements": {"prefab": "box.json", "at": [[0, 0, 0]]}})");
  constexpr int kFirst = 10;
  // A good object stands before the bad entry in each scene, to show that the valid part of a
  // failed scene is not kept either.
  for (std::size_t i = 0; i < std::size(kBadPrefabs); ++i)
    WriteObjects(kFirst + static_cast<int>(i),
                 {json::parse(R"({"name": "Bystander", "components": [{"type": "Probe"}]})"), json::parse(kBadPrefabs[i].entry)});
  StartInMenu();
  for (bool background : {false, true}) {
    for (std::size_t i = 0; i < std::size(kBadPrefabs); ++i) {
      const BadPrefab& c = kBadPrefabs[i];
      SCOPED_TRACE(std::string(c.what) + (background ? ", in the background" : ", at once"));
      // Needed for the count below, which expects one error from this load alone.
      Records().clear();
      const int index = kFirst + static_cast<int>(i);
      if (background)
        LoadInBackground(index);
      else
        LoadNow(index);
      Strings parts = c.errorParts;
      // Whichever file the fault is in, the message must also name the scene that led there.
      parts.push_back("s" + std::to_string(index) + ".json");
      bool found = false;
      for (const std::string& line : Errors()) {
        bool all = true;
        // A line counts only if it holds every part; parts spread over several errors do not.
        for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
        found = found || all;
      }
      EXPECT_TRUE(found) << ErrorText();
      // A single fault must give a single message, with no follow-up errors.
      EXPECT_EQ(Errors().size(), 1u) << ErrorText();
      EXPECT_EQ(Scenes::ActiveIndex(), 0) << "the scene that was running goes on";
      EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
      EXPECT_EQ(engine().FindAny("Bystander"), nullptr) << "nothing of the failed scene is kept";
      for (GameObject* o : engine().Objects()) EXPECT_EQ(o->name(), "MenuRoot");
      // Takes the calls away so that the next round starts empty. No OnDisable may be among them:
      // the menu must not be switched off and on again around a failed load.
      for (const std::string& call : TakeCalls()) {
        EXPECT_EQ(call.rfind("Bystander", 0), std::string::npos) << call;
        EXPECT_EQ(call.find(":OnDisable"), std::string::npos) << call;
      }
    }
  }
}

// --- Format version and the catalog -----------------------------------------------------------

TEST_F(PrefabTest, SceneOfAnotherFormatIsRefusedNamingTheFile) {
  struct Case {
    const char* file;
    const char* text;
    Strings errorParts;
  };
  // A version above the known one, one below it, and a text where a number belongs, since "1" in
  // quotes must not pass as 1.
  const Case cases[] = {
      {"newer.json", R"({"format": 2, "index": 5, "name": "Newer", "objects": []})", {"newer.json", "\"format\" 2", "newer"}},
      {"zero.json", R"({"format": 0, "index": 6, "name": "Zero", "objects": []})", {"zero.json", "\"format\" 0", "unknown"}},
      {"text.json", R"({"format": "1", "index": 7, "name": "Text", "objects": []})",
       {"text.json", "\"format\" must be", "whole number"}},
  };
  for (const Case& c : cases) WriteRaw(c.file, c.text);
  WriteRaw("legacy.json", R"({"index": 8, "name": "Legacy", "objects": [{"name": "Old"}]})");
  engine();  // reads the folder
  // Checked before StartInMenu, which clears the records.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Reads three parts, so each case has to list exactly three.
    EXPECT_TRUE(HasError({c.errorParts[0], c.errorParts[1], c.errorParts[2]})) << ErrorText();
  }
  for (int index : {5, 6, 7}) EXPECT_EQ(scenes().FindScene(index), nullptr) << index;
  StartInMenu();
  ASSERT_NE(scenes().FindScene(8), nullptr) << "a file from before the format version reads as format 1";
  LoadNow(8);
  EXPECT_NE(GameObject::Find("Old"), nullptr) << ErrorText();

  // A file that turns newer after the folder was read is refused when it loads.
  WriteRaw("legacy.json", R"({"format": 3, "index": 8, "name": "Legacy", "objects": [{"name": "New"}]})");
  Records().clear();
  // The list still holds this scene from the first reading, so the load gets as far as opening the
  // file and must check the version again itself.
  LoadInBackground(8);
  EXPECT_TRUE(HasError({"legacy.json", "\"format\" 3", "newer"})) << ErrorText();
  // "Old" belongs to the scene that was loaded above, so the refused load must have left it
  // running.
  EXPECT_NE(GameObject::Find("Old"), nullptr);
  EXPECT_EQ(engine().FindAny("New"), nullptr);
}

TEST_F(PrefabTest, CatalogReadsOnlyTheHeadSoABrokenBodyIsListedAndFailsToLoad) {
  // Past the head, nothing is read: not even this garbage.
  WriteRaw("broken_body.json", R"({"format": 1, "index": 3, "name": "Jungle", "objects": [{"name": "Tree", ]]] oops)");
  // Has no version and breaks off inside its objects, yet its index and name can be read before
  // that point.
  WriteRaw("no_format.json", R"({"index": 4, "name": "Old", "objects": [{"name": "Rock"}, )");
  engine();  // reads the folder
  // Neither file may be reported yet, as the damage lies behind the part that the list needs.
  // StartInMenu would clear the records, so this comes first.
  EXPECT_TRUE(Errors().empty()) << ErrorText();
  StartInMenu();
  ASSERT_NE(scenes().FindScene("Jungle"), nullptr);
  EXPECT_EQ(scenes().FindScene("Jungle")->index, 3);
  ASSERT_NE(scenes().FindScene(4), nullptr);
  EXPECT_EQ(scenes().FindScene(4)->name, "Old");
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "at once");
    Records().clear();
    if (background)
      LoadInBackground(3);
    else
      LoadNow(3);
    // The damage shows only now, when the whole file is parsed.
    EXPECT_TRUE(HasError({"broken_body.json", "not valid JSON"})) << ErrorText();
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  }
}

TEST(ShippedScenes, EveryFileCarriesTheFormatAndItsHeadComesFirst) {
  const std::filesystem::path assets = std::filesystem::path(BB_TESTS_DIR) / ".." / "assets";
  int files = 0;
  for (const char* folder : {"scenes", "prefabs"}) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(assets / folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      std::ifstream in(entry.path());
      // The extra parentheses around the first argument keep the line from being read as the
      // declaration of a function.
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      json doc = json::parse(text);
      // A file without the member yields 0 and so fails here.
      EXPECT_EQ(doc.value("format", 0), kSceneFormat);
      if (std::string(folder) == "scenes") {
        EXPECT_NO_THROW(ReadSceneHead(entry.path()));
        // Compares first occurrences in the raw text, because the parsed document does not keep
        // the order of members. If "index" is missing, find returns the largest possible value and
        // the check fails.
        EXPECT_LT(text.find("\"index\""), text.find("\"objects\"")) << "the head comes before the objects";
        EXPECT_LT(text.find("\"name\""), text.find("\"objects\""));
      }
    }
  }
  // Without this, a wrong path or empty folders would let the test pass without having looked at a
  // file.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bb::test
