// Scene files, switching scenes at once and in the background, objects kept across loads, and
// the errors of bad scene files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_prepare.h"
#include "engine/scenes/scene_reader.h"
#include "support/engine_fixture.h"
#include "support/fifo.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using nlohmann::json;

// Runs the real engine against small JSON scene files that each test writes into a scene folder,
// then checks the log of component hooks, the error records and the live objects. The folder is
// read when a test first reaches the engine, so files meant for the catalog must be written before
// that, while later writes show what happens when a file changes behind the catalog. Most tests
// start in a menu scene, ask for another one, and run frames until the switch shows. Background
// loads depend on a worker thread, so those tests poll frame by frame under a fixed cap.
class SceneTest : public EngineTest {
 protected:
  // Three scenes with gaps between their indexes (0, 2 and 4), so a lookup by position in the list
  // would differ from one by index. The last has neither a name nor objects, and the text file
  // checks that only scene files are listed.
  void SetUp() override {
    EngineTest::SetUp();
    WriteScene("menu.json", json::parse(R"({"index": 0, "name": "Menu", "objects": [
      {"name": "MenuRoot", "components": [{"type": "Probe"}],
       "children": [{"name": "MenuKid", "components": [{"type": "Probe"}]}]},
      {"name": "Music", "survive": true, "components": [{"type": "Holder", "fields": {"label": "theme"}}]}]})"));
    WriteScene("gameplay.json", json::parse(R"({"index": 2, "name": "Gameplay", "objects": [
      {"name": "Arena", "components": [{"type": "Probe"}, {"type": "Holder", "fields": {"count": 3}}]}]})"));
    WriteScene("empty.json", json::parse(R"({"index": 4})"));
    WriteRaw("notes.txt", "not a scene");
  }
  // The extra frame lets the menu objects run their first-frame hooks, and clearing the log
  // afterwards means tests see only what follows. An ASSERT that fails here returns from this
  // helper only; the calling test goes on.
  void StartInMenu() {
    ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
    Frames(1);
    ClearCalls();
  }
  // Counts completed switches since the records were last cleared. A record without a "kind" reads
  // as an empty string and is not counted.
  int SceneLoadRecords() {
    int n = 0;
    for (auto& r : Records())
      if (r.value("kind", "") == "scene_load") ++n;
    return n;
  }
  // Walks all the engine's objects because Find returns a single match and would not show that a
  // scene had been built twice.
  int Count(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine().Objects())
      if (o->name() == name) ++n;
    return n;
  }
  /// Runs frames until `load` is done (the worker thread may need a moment), noting progress
  /// after each frame.
  std::vector<float> RunUntilDone(const SceneLoad& load) {
    // One value is stored per frame, so the size of the result is also the number of frames run.
    // The loop gives up after 5000 frames, so callers must still check isDone themselves.
    std::vector<float> seen;
    for (int i = 0; i < 5000 && !load.isDone(); ++i) {
      Frames(1);
      seen.push_back(load.progress());
      if (!load.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
  }
};

TEST_F(SceneTest, CatalogHoldsEverySceneFileByIndexAndName) {
  const auto& catalog = scenes().sceneCatalog();
  ASSERT_EQ(catalog.size(), 3u);
  ASSERT_NE(scenes().FindScene(2), nullptr);
  EXPECT_EQ(scenes().FindScene(2)->name, "Gameplay");
  EXPECT_EQ(scenes().FindScene("Menu")->index, 0);
  EXPECT_EQ(scenes().FindScene(4)->name, "");
  // Scene 4 has an empty name, yet an empty name finds nothing: an unnamed scene can be reached
  // only by its index.
  EXPECT_EQ(scenes().FindScene(""), nullptr);
  EXPECT_EQ(scenes().FindScene(3), nullptr);
  // Before the first load no scene is active, which reads as -1; 0 would be a real scene.
  EXPECT_EQ(Scenes::ActiveIndex(), -1);
  StartInMenu();
  EXPECT_EQ(Scenes::ActiveIndex(), 0);
  EXPECT_EQ(Scenes::ActiveName(), "Menu");
}

// The request is made from inside an Update hook, the point where an immediate switch would
// destroy the object whose hook is still running. The exact call list pins the order down.
TEST_F(SceneTest, LoadSwitchesAtTheEndOfTheFrame) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"by index", [] { Scenes::Load(2); }},
      {"by name", [] { Scenes::Load("Gameplay"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartInMenu();
    auto* root = GameObject::Find("MenuRoot")->GetComponent<Probe>();
    // The action runs in the first object's Update, so the child's Update and both LateUpdate
    // calls that follow prove that the request was only noted. The lambda holds the case by
    // reference and is used only within this pass of the loop.
    root->actions["Update"] = [&](Probe&) { c.load(); };
    Frames(1);
    // The frame finishes in the old scene, then the old objects go, then the new ones wake.
    EXPECT_EQ(TakeCalls(), (Strings{"MenuRoot.Probe:Update", "MenuKid.Probe:Update", "MenuRoot.Probe:LateUpdate",
                                    "MenuKid.Probe:LateUpdate", "MenuRoot.Probe:OnDisable", "MenuKid.Probe:OnDisable",
                                    "MenuRoot.Probe:OnDestroy", "MenuKid.Probe:OnDestroy", "Arena.Probe:Awake",
                                    "Arena.Probe:OnEnable"}));
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    EXPECT_EQ(Scenes::ActiveName(), "Gameplay");
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    ASSERT_NE(GameObject::Find("Arena"), nullptr);
    EXPECT_EQ(GameObject::Find("Arena")->GetComponent<Holder>()->count, 3);
    // Awake and OnEnable ran during the switch, at the end of the previous frame. Start waits for
    // the new object's first full frame, just before its Update.
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Strings{"Arena.Probe:Start", "Arena.Probe:Update", "Arena.Probe:LateUpdate"}));
  }
}

// Covers both ways to keep an object: a call made in code, for the Keeper tree, and the "survive"
// member in the scene file, for Music.
TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveWithTheirState) {
  StartInMenu();
  GameObject* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<Probe>();
  Holder* held = keeper->AddComponent<Holder>();
  held->count = 5;
  GameObject* keeperKid = GameObject::Create("KeeperKid", keeper);
  keeperKid->AddComponent<Probe>();
  GameObject::DontDestroyOnLoad(keeperKid);  // keeping a child keeps its whole tree
  GameObject* music = GameObject::Find("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->survivesSceneLoads());
  // Uses up the Start hooks of the two new probes, which would otherwise show up after the load
  // and look like lifecycle calls on kept objects.
  Frames(1);
  ClearCalls();

  Scenes::Load("Gameplay");
  Frames(1);
  for (const std::string& call : Calls()) {
    // rfind with position 0 is a starts-with test, so it matches both Keeper and KeeperKid.
    // "KeeperKid.Probe:Update" passes the check below, while "Keeper.Probe:OnDisable" would fail
    // it.
    bool kept = call.rfind("Keeper", 0) == 0;
    bool frameStep = call.find(":Update") != std::string::npos || call.find(":LateUpdate") != std::string::npos;
    EXPECT_FALSE(kept && !frameStep) << "no lifecycle hook for a kept object: " << call;
  }
  // Comparing pointers shows that the very same objects live on, not copies rebuilt with equal
  // contents.
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(GameObject::Find("Keeper/KeeperKid"), keeperKid);
  EXPECT_EQ(held->count, 5);
  EXPECT_EQ(GameObject::Find("Music"), music);
  EXPECT_EQ(music->GetComponent<Holder>()->label, "theme");
  EXPECT_NE(GameObject::Find("Arena"), nullptr);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  Frames(1);
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "KeeperKid.Probe:Update"), Calls().end());
}

// The first request names the target by index and the second by name, so requests are matched by
// the scene they resolve to and not by the argument given. The four cases cover each order of
// immediate and background loading.
TEST_F(SceneTest, SecondRequestForAPendingTargetIsTheSameLoad) {
  struct Case {
    const char* what;
    bool firstInBackground, secondInBackground;
  };
  const Case cases[] = {
      {"at once, twice", false, false},
      {"at once, then in the background", false, true},
      {"in the background, then at once", true, false},
      {"in the background, twice", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartInMenu();
    Records().clear();
    std::shared_ptr<const SceneLoad> first, second;
    if (c.firstInBackground)
      first = Scenes::LoadAsync(2);
    else
      Scenes::Load(2);
    if (c.secondInBackground)
      second = Scenes::LoadAsync("Gameplay");
    else
      Scenes::Load("Gameplay");
    // Only LoadAsync returns a handle, so there are two to compare only when both requests ran in
    // the background.
    if (first && second) {
      EXPECT_EQ(first, second);
    }
    // Waits on the active index because some cases have no handle to ask. The short sleep gives
    // the worker time to read and parse.
    for (int i = 0; i < 5000 && Scenes::ActiveIndex() != 2; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Extra frames after the switch, so that a second load left in the queue would have a chance
    // to run and raise the counts below.
    Frames(3);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    EXPECT_EQ(Count("Arena"), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Arena.Probe:Awake"), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "MenuRoot.Probe:OnDestroy"), 1);
    EXPECT_EQ(SceneLoadRecords(), 1);
  }
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndSwitchesWhenReady) {
  StartInMenu();
  auto load = Scenes::LoadAsync("Gameplay");
  ASSERT_NE(load, nullptr);
  // The worker may already be reading or parsing; nothing is built before a frame runs.
  EXPECT_LE(load->progress(), LoadProgress::kStepsDone);
  EXPECT_FALSE(load->isDone());
  // The frame that switches still runs the old scene's Update before its end, so it counts too: if
  // this returns 5 values, MenuRoot must have been updated 5 times, as the last check of the test
  // demands.
  std::vector<float> seen = RunUntilDone(*load);
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(Scenes::ActiveName(), "Gameplay");
  ASSERT_FALSE(seen.empty());
  // Progress rises through the stages (scene_prepare.h), never falls, and shows 0.9 (built,
  // waiting for its switch) for at least a frame.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i] >= 0.0f && seen[i] <= 1.0f) << seen[i];
    if (i > 0) {
      EXPECT_GE(seen[i], seen[i - 1]);
    }
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0.9f), seen.end()) << "0.9 shows for a frame before the switch";
  // The old scene kept running while the new one was prepared.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "MenuRoot.Probe:Update"),
            static_cast<long>(seen.size()));
}

// The target is looked up when the request is made, so a bad one must leave the running scene
// untouched: no hook of a teardown, no load record, and exactly one error that quotes what was
// asked for.
TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<const SceneLoad>()> load;
    Strings errorParts;
  };
  // Load returns nothing, so its lambdas return a null handle to fit the common signature.
  // "Gameplay " with a trailing space shows that names must match exactly, and the empty name must
  // appear in the error as a pair of quotes.
  const Case cases[] = {
      {"index", [] { Scenes::Load(7); return nullptr; }, {"7"}},
      {"name", [] { Scenes::Load("Nowhere"); return nullptr; }, {"Nowhere"}},
      {"index in the background", [] { return Scenes::LoadAsync(-1); }, {"-1"}},
      {"name in the background", [] { return Scenes::LoadAsync("Gameplay "); }, {"Gameplay "}},
      {"empty name", [] { return Scenes::LoadAsync(""); }, {"''"}},
  };
  StartInMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Records().clear();
    auto load = c.load();
    Frames(3);
    EXPECT_EQ(Errors().size(), 1u) << ErrorText();
    // The count check above does not stop the test, so this guards the access to the first error
    // when there is none.
    bool named = !Errors().empty();
    for (const std::string& part : c.errorParts) named = named && Errors()[0].find(part) != std::string::npos;
    EXPECT_TRUE(named) << ErrorText();
    if (load) {
      // A request that was refused never starts, so its handle stays at zero and not done. That
      // differs from a load that starts and then fails on its file, which does end: see the
      // nesting test below.
      EXPECT_FALSE(load->isDone());
      EXPECT_EQ(load->progress(), 0.0f);
    }
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneLoadRecords(), 0);
    for (const std::string& call : TakeCalls())
      EXPECT_EQ(call.find("OnDisable"), std::string::npos) << call;
  }
}

// LoadSceneNow accepts an index that no file has and treats it as a scene without objects, whereas
// Scenes::Load reports such an index as an error. Scene 4 does have a file, so Scenes::Load takes
// it although it lists no objects.
TEST_F(SceneTest, SceneWithoutAFileIsEmpty) {
  StartInMenu();
  EXPECT_TRUE(scenes().LoadSceneNow(9));
  EXPECT_EQ(Scenes::ActiveIndex(), 9);
  EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_NE(GameObject::Find("Music"), nullptr) << "kept objects stay";
  Scenes::Load(4);
  Frames(1);
  EXPECT_EQ(Scenes::ActiveIndex(), 4);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

// --- Bad scene files --------------------------------------------------------------------------

struct BadScene {
  const char* what;
  const char* objects;  // the "objects" list of the file
  Strings errorParts;   // besides the file name
};

// Each row holds one mistake and the words its error must contain. List items are counted from
// zero: in [1, "x"] the text is "item 1". For a child the error gives the path from the root, as
// in "Crate/Lid".
const BadScene kBadScenes[] = {
    {"unknown component type", R"([{"name": "Crate", "components": [{"type": "Nope"}]}])", {"Crate", "Nope"}},
    {"unknown field", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"bogus": 1}}]}])",
     {"Crate", "Holder", "bogus", "no such field"}},
    {"text for a whole number", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"count": "three"}}]}])",
     {"Crate", "count", "whole number"}},
    {"fraction for a whole number", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"count": 2.5}}]}])",
     {"Crate", "count"}},
    {"number for a flag", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"flag": 1}}]}])",
     {"Crate", "flag"}},
    {"short vector", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"offset": [1, 2]}}]}])",
     {"Crate", "offset", "[x, y, z]"}},
    {"bad colour", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"tint": "#12345"}}]}])",
     {"Crate", "tint", "#rrggbb"}},
    {"bad list item", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"numbers": [1, "x"]}}]}])",
     {"Crate", "numbers", "item 1"}},
    {"reference to nothing", R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"target": "Nowhere"}}]}])",
     {"Crate", "target", "Nowhere"}},
    {"component reference to an object without it",
     R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"probe": "Crate"}}]}])", {"Crate", "probe"}},
    {"event call to an unknown operation",
     R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"onFire": [{"component": "Probe", "op": "Dance"}]}}]}])",
     {"Crate", "onFire", "Dance"}},
    {"event call with the wrong argument count",
     R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"onFire": [{"component": "Probe", "op": "Add"}]}}]}])",
     {"Crate", "onFire", "Add"}},
    {"event call with an unknown member",
     R"([{"name": "Crate", "components": [{"type": "Holder", "fields": {"onFire": [{"component": "Probe", "op": "Ping", "arg": 1}]}}]}])",
     {"Crate", "onFire", "arg"}},
    {"unknown object member", R"([{"name": "Crate", "colour": "red"}])", {"Crate", "colour"}},
    {"unknown component member", R"([{"name": "Crate", "components": [{"type": "Holder", "feilds": {}}]}])",
     {"Crate", "Holder", "feilds"}},
    {"component without a type", R"([{"name": "Crate", "components": [{"fields": {}}]}])", {"Crate", "type"}},
    {"bad field in a child", R"([{"name": "Crate", "children": [{"name": "Lid",
       "components": [{"type": "Holder", "fields": {"speed": "fast"}}]}]}])",
     {"Crate/Lid", "speed"}},
    {"bad position", R"([{"name": "Crate", "position": "up"}])", {"Crate", "position"}},
    {"bad tag", R"([{"name": "Crate", "tag": 3}])", {"Crate", "tag"}},
    {"layer out of range", R"([{"name": "Crate", "layer": 40}])", {"Crate", "layer"}},
    {"text for the active flag", R"([{"name": "Crate", "active": "yes"}])", {"Crate", "active"}},
    {"number for a name", R"([{"name": 5}])", {"name"}},
    {"objects not a list", R"({"name": "Crate"})", {"objects"}},
};

// Adds nothing to the fixture; it groups these tests under a name of their own while keeping the
// good scenes to start from and return to.
class BadSceneTest : public SceneTest {};

// Works in two passes over the table, because all files must exist before the engine first reads
// the folder. Row n becomes scene 10 + n in both passes, clear of the indexes 0, 2 and 4 that the
// fixture uses.
TEST_F(BadSceneTest, WrongFieldIsAnErrorNamingFileObjectAndFieldAndNothingOfTheSceneIsLeft) {
  constexpr int kFirst = 10;
  int index = kFirst;
  for (const BadScene& c : kBadScenes) {
    json doc = {{"index", index}, {"name", std::string("Bad") + std::to_string(index)},
                {"objects", json::parse(c.objects)}};
    // Adds a valid object after the faulty one, so a builder that skipped the bad object and kept
    // the rest would be caught. The row whose "objects" is not a list must stay as it is, or its
    // mistake would be lost.
    if (doc["objects"].is_array())
      doc["objects"].push_back(json::parse(R"({"name": "Bystander", "components": [{"type": "Probe"}]})"));
    WriteScene("bad" + std::to_string(index) + ".json", doc);
    ++index;
  }
  StartInMenu();
  index = kFirst;
  for (const BadScene& c : kBadScenes) {
    SCOPED_TRACE(c.what);
    // Must be formed before the index is advanced in the Load call below, or it would name the
    // next row's file.
    std::string file = "bad" + std::to_string(index) + ".json";
    Records().clear();
    Scenes::Load(index++);
    Frames(2);
    Strings parts = c.errorParts;
    parts.push_back(file);
    bool found = false;
    // All the parts must stand in the same line. For the first row one error has to hold "Crate",
    // "Nope" and "bad10.json"; finding them spread over several errors is not enough.
    for (const std::string& line : Errors()) {
      bool all = true;
      for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << ErrorText();
    EXPECT_EQ(GameObject::Find("Crate"), nullptr);
    EXPECT_EQ(engine().FindAny("Crate"), nullptr);
    EXPECT_EQ(GameObject::Find("Bystander"), nullptr) << "a half-built scene is not kept";
    EXPECT_EQ(Scenes::ActiveIndex(), 0) << "the scene that was running goes on";
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    // Taking the calls also empties the log, so each row is judged on its own hooks only.
    for (const std::string& call : TakeCalls()) {
      EXPECT_EQ(call.rfind("Bystander", 0), std::string::npos) << "no hook of a scene that failed: " << call;
      EXPECT_EQ(call.find(":OnDestroy"), std::string::npos) << "nothing of the running scene is torn down: " << call;
    }
  }
  // The engine goes on: a good scene still loads.
  Scenes::Load("Gameplay");
  Frames(1);
  EXPECT_NE(GameObject::Find("Arena"), nullptr);
}

TEST_F(BadSceneTest, UnreadableFilesAreNamedWhenTheFolderIsRead) {
  // Broken inside its head (a broken body is listed: see the catalog tests).
  WriteRaw("broken.json", "{ \"index\": 5, \"name\": ");
  WriteRaw("noindex.json", R"({"name": "Lost", "objects": []})");
  // Claims index 2, which gameplay.json already has. "gameplay.json" sorts before "twin.json", so
  // the twin is the one reported and dropped.
  WriteScene("twin.json", json{{"index", 2}, {"name", "Twin"}});
  // Starting the engine is enough to read the folder and raise the errors; no scene has to be
  // loaded.
  engine();
  EXPECT_TRUE(HasError({"broken.json"})) << ErrorText();
  EXPECT_TRUE(HasError({"noindex.json"})) << ErrorText();
  EXPECT_TRUE(HasError({"twin.json", "2"})) << ErrorText();
  EXPECT_EQ(scenes().FindScene(5), nullptr);
  EXPECT_EQ(scenes().FindScene("Lost"), nullptr);
  EXPECT_EQ(scenes().FindScene(2)->name, "Gameplay") << "the first file (by file name) keeps the index";
}

// Opening a named pipe for reading normally blocks until something opens it for writing, so the
// scan must find out what kind of file it has before opening it. The scan runs under a helper that
// reports such a wait as a failure.
TEST_F(BadSceneTest, WhatIsNotARegularSceneFileIsLeftOutOfTheCatalogAndNamed) {
  ASSERT_TRUE(MakeFifo(dir_ / "x.json"));
  std::filesystem::create_directory(dir_ / "folder.json");
  std::filesystem::resize_file(dir_ / "empty.json", kMaxSceneFileBytes + 1);  // sparse: nothing big is written
  std::vector<SceneEntry> catalog;
  ASSERT_TRUE(EndsWithoutWaitingOn(dir_ / "x.json", [&] { catalog = ScanSceneFolder(dir_); }))
      << "reading the scene folder waited on the pipe x.json";
  // Of the fixture's three scenes, menu and gameplay remain; empty.json is now one byte over the
  // size limit.
  EXPECT_EQ(catalog.size(), 2u);
  EXPECT_TRUE(HasError({"x.json", "is a named pipe (FIFO), not a regular file", "left out of the scenes"})) << ErrorText();
  EXPECT_TRUE(HasError({"folder.json", "is a folder, not a regular file"})) << ErrorText();
  EXPECT_TRUE(HasError({"empty.json", std::to_string(kMaxSceneFileBytes + 1) + " bytes, more than the limit of " +
                                          std::to_string(kMaxSceneFileBytes)}))
      << ErrorText();
  EXPECT_EQ(scenes().FindScene(4), nullptr);
  StartInMenu();
  Scenes::Load("Gameplay");
  Frames(1);
  EXPECT_NE(GameObject::Find("Arena"), nullptr) << "the regular scenes load as before";
}

TEST_F(BadSceneTest, ASceneSwappedForAPipeAfterTheFolderWasReadIsRefusedWithoutWaiting) {
  // The entry is copied by value, so the test keeps the path and index whatever happens to the
  // file afterwards.
  const SceneEntry gameplay = *scenes().FindScene(2);
  // A pipe cannot be created at a path that already exists, so the regular file has to go first.
  std::filesystem::remove(gameplay.file);
  ASSERT_TRUE(MakeFifo(gameplay.file));
  // Both ways a scene file is read: at once on the frame loop, and on a background worker.
  const std::function<void()> readers[] = {
      [&] { SceneReader::ReadJsonFile(gameplay.file, "Scene file", kMaxSceneFileBytes); },
      [&] {
        // These stand in for the state a background load shares with its worker. The cancel flag
        // stays false, so the preparation can end early only because of the file itself.
        std::atomic<float> progress{0};
        std::atomic<bool> cancelled{false};
        PrepareScene(gameplay, {}, {}, progress, cancelled);
      },
  };
  for (const auto& read : readers) {
    // If the reader returns without throwing, this text stays and the check below fails, printing
    // it.
    std::string error = "(read)";
    ASSERT_TRUE(EndsWithoutWaitingOn(gameplay.file, [&] {
      // The exception is caught inside the callback, so it does not pass through the helper and
      // its text can be checked afterwards.
      try {
        read();
      } catch (const std::exception& e) {
        error = e.what();
      }
    })) << "the scene reader waited on the pipe";
    EXPECT_NE(error.find("Scene file " + gameplay.file.string() + " is a named pipe"), std::string::npos) << error;
  }
}

// The catalog entry was made while the file was good, so the request itself is accepted. The file
// is read afresh when the load runs, and the failure comes then, before anything of the old scene
// is removed.
TEST_F(BadSceneTest, FileBrokenAfterTheFolderWasReadKeepsTheOldScene) {
  StartInMenu();
  WriteRaw("gameplay.json", "{ broken");
  Scenes::Load("Gameplay");
  Frames(1);
  EXPECT_TRUE(HasError({"gameplay.json"})) << ErrorText();
  EXPECT_EQ(Scenes::ActiveIndex(), 0);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  auto load = Scenes::LoadAsync("Gameplay");
  // The error from the immediate load is still in the records, so the wait is for a second one,
  // from the worker. Exactly two are expected in the end, one per attempt.
  for (int i = 0; i < 2000 && Errors().size() < 2; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Errors().size(), 2u) << ErrorText();
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// Built directly on the engine fixture, without the menu scene, so that the deep file can take
// index 0 for itself.
class SceneNestingTest : public EngineTest {};

TEST_F(SceneNestingTest, ObjectsNestedThousandsDeepAreRefusedNamingTheFile) {
  // 8,000 levels of children: a builder walking them would run out of stack long before.
  std::string objects = R"({"name": "Leaf"})";
  // Wraps the text from the inside out: after two rounds it is N holding N holding Leaf.
  for (int i = 0; i < 8000; ++i) objects = R"({"name": "N", "children": [)" + objects + "]}";
  WriteRaw("deep.json", R"({"index": 0, "name": "Deep", "objects": [)" + objects + "]}");
  EXPECT_FALSE(scenes().LoadSceneNow(0));
  EXPECT_TRUE(HasError({"deep.json", "nested deeper than"})) << ErrorText();
  EXPECT_EQ(engine().FindAny("N"), nullptr);

  // In the background too: the worker refuses it, and the load ends.
  auto load = Scenes::LoadAsync(0);
  for (int i = 0; i < 5000 && !load->isDone(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Being done means the load has ended, not that it worked. Code that waits on a handle is
  // released after a failure and has to check separately which scene is active.
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(engine().FindAny("N"), nullptr);
  EXPECT_EQ(Errors().size(), 2u) << ErrorText();
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// Starts without the shared scene files, so the catalog size checked below counts only what this
// test writes.
class SceneIndexTest : public EngineTest {};

TEST_F(SceneIndexTest, ABadBuildIndexIsAnErrorNamingTheFileAndTheFieldAndTakesNoOnesPlace) {
  // Scene 0 is good; each bad file would take its place or drop it if read loosely.
  WriteRaw("00_good.json", R"({"index": 0, "name": "Good", "objects": []})");
  // Each value would go wrong if simply converted to an int: 0.7 would be cut to 0 and take the
  // good scene's index, and 18446744073709551615, which is 2^64 - 1, would typically wrap to -1.
  // 1e20 does not fit at all, and the text "0" only looks like a number.
  const char* bad[] = {R"({"index": 1e20, "name": "Huge"})", R"({"index": -1, "name": "Negative"})",
                       R"({"index": 0.7, "name": "Fraction"})", R"({"index": "0", "name": "Text"})",
                       R"({"index": 18446744073709551615, "name": "Unsigned"})"};
  for (std::size_t i = 0; i < std::size(bad); ++i) WriteRaw("bad" + std::to_string(i) + ".json", bad[i]);
  ASSERT_EQ(scenes().sceneCatalog().size(), 1u);
  EXPECT_EQ(scenes().FindScene(0)->name, "Good");
  // Every bad file needs its own error, naming both the file and the "index" member in quotes.
  for (std::size_t i = 0; i < std::size(bad); ++i)
    EXPECT_TRUE(HasError({"bad" + std::to_string(i) + ".json", "\"index\""})) << bad[i] << "\n" << ErrorText();
}

}  // namespace
}  // namespace bb::test
