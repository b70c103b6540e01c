// The developer tools' hot reload: the folder watcher, the quiet spell that makes an editor's
// burst of writes one change, and the running scene loaded again when its files change.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/dev/file_watcher.h"
#include "engine/dev/scene_reload.h"
#include "support/engine_fixture.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using nlohmann::json;
using Paths = std::set<std::filesystem::path>;

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

class FolderWatcherTest : public EngineTest {};

TEST_F(FolderWatcherTest, SeesEachChangedFileOnceAndNothingWhenNothingChanged) {
  dev::FolderWatcher watcher;
  ASSERT_TRUE(watcher.ready());
  ASSERT_TRUE(watcher.Watch(dir_));
  ASSERT_TRUE(watcher.Watch(dir_ / "." / ""));  // the same folder, written another way
  EXPECT_TRUE(watcher.TakeChanges().empty());

  Write(dir_ / "a.json", "{}");
  EXPECT_EQ(watcher.TakeChanges(), (Paths{dir_ / "a.json"}));
  EXPECT_TRUE(watcher.TakeChanges().empty());

  // Three writes of one file and a save by rename over another: each file once.
  for (int i = 0; i < 3; ++i) Write(dir_ / "a.json", std::to_string(i));
  Write(dir_ / "b.tmp", "x");
  std::filesystem::rename(dir_ / "b.tmp", dir_ / "b.json");
  EXPECT_EQ(watcher.TakeChanges(), (Paths{dir_ / "a.json", dir_ / "b.tmp", dir_ / "b.json"}));

  std::filesystem::remove(dir_ / "a.json");
  EXPECT_EQ(watcher.TakeChanges(), (Paths{dir_ / "a.json"}));
}

TEST_F(FolderWatcherTest, AFolderThatCannotBeWatchedIsOneErrorLine) {
  dev::FolderWatcher watcher;
  EXPECT_FALSE(watcher.Watch(dir_ / "missing"));
  EXPECT_TRUE(HasError({"Hot reload", "missing"})) << ErrorText();
  Write(dir_ / "not-a-folder", "x");
  EXPECT_FALSE(watcher.Watch(dir_ / "not-a-folder"));
  EXPECT_EQ(Errors().size(), 2u);
}

TEST(QuietSpell, LetsChangesThroughOnlyOnceTheyHaveStoppedComing) {
  const std::filesystem::path a = "a.json", b = "b.json";
  struct Step {
    double at;
    Paths noted;
    Paths settled;  // what TakeSettled gives at `at`, after the note
  };
  const std::vector<Step> steps = {
      {0.00, {}, {}},         // nothing came
      {0.00, {a}, {}},        // a write
      {0.10, {a}, {}},        // another before the spell is over: it starts again
      {0.25, {b}, {}},        // and another, of a second file
      {0.40, {}, {}},         // 0.15 s since the last
      {0.45, {}, {a, b}},     // 0.2 s since the last: everything, once
      {0.90, {}, {}},         // and nothing more
      {1.00, {a}, {}},        // a new burst
      {1.25, {}, {a}},
  };
  dev::QuietSpell spell(0.2);
  for (const Step& s : steps) {
    spell.Note(s.noted, s.at);
    EXPECT_EQ(spell.TakeSettled(s.at), s.settled) << "at " << s.at;
  }
}

/// A scene with a prefab in it, the hot reload installed before it loads, frames of 1/20 s.
class HotReloadTest : public EngineTest {
 protected:
  static constexpr double kFrame = 0.05;

  void SetUp() override {
    EngineTest::SetUp();
    std::filesystem::create_directory(dir_ / "prefabs");
    WritePrefab("crate.json", 5);
    WritePrefab("unused.json", 9);
    WriteScene("arena.json", Arena(1));
    WriteScene("menu.json", json::parse(R"({"index": 0, "name": "Menu", "objects": [{"name": "Title"}]})"));
  }
  static json Arena(int count) {
    return {{"format", 1}, {"index", 2}, {"name", "Arena"},
            {"objects", {{{"name", "Board"}, {"components", {{{"type", "Holder"}, {"fields", {{"count", count}}}}}}},
                         {{"prefab", "crate.json"}, {"name", "Crate"}}}}};
  }
  void WritePrefab(const std::string& file, int count) {
    Write(dir_ / "prefabs" / file,
          json{{"format", 1}, {"name", "Box"}, {"components", {{{"type", "Holder"}, {"fields", {{"count", count}}}}}}}
              .dump());
  }
  /// Starts the reloader and the arena; background loads switch on fixed frames.
  dev::SceneReloader& Start() {
    scenes().SetPrefabsDir(dir_ / "prefabs");
    scenes().SetLockstep(true);
    dev::SceneReloader& reloader = dev::SceneReloader::Install(engine());
    EXPECT_TRUE(scenes().LoadSceneNow(2)) << ErrorText();
    Frames(1, kFrame);
    return reloader;
  }
  int Count(const std::string& path) {
    GameObject* o = engine().FindAny(path);
    Holder* h = o ? o->GetComponent<Holder>() : nullptr;
    return h ? h->count : -1;
  }
  /// Enough frames for the quiet spell to pass and a background load to switch.
  void Settle() { Frames(static_cast<int>(dev::SceneReloader::kQuietSeconds / kFrame) + 4, kFrame); }
};

TEST_F(HotReloadTest, KnowsThePrefabsTheRunningSceneIsBuiltFrom) {
  const dev::SceneReloader& reloader = Start();
  EXPECT_EQ(reloader.prefabsInUse(), (std::set<std::string>{"crate.json"}));
}

TEST_F(HotReloadTest, AnEditedSceneFileIsLoadedAgainOnceAndTheRunStartsOver) {
  dev::SceneReloader& reloader = Start();
  GameObject* before = engine().FindAny("Board");
  ASSERT_EQ(Count("Board"), 1);
  // An editor saving in three writes, a frame apart: one reload, with what the last one wrote.
  for (int count : {2, 3, 4}) {
    WriteScene("arena.json", Arena(count));
    Frames(1, kFrame);
  }
  EXPECT_EQ(Count("Board"), 1) << "the old scene plays on while the writes come";
  Settle();
  EXPECT_EQ(reloader.reloads(), 1);
  EXPECT_EQ(Count("Board"), 4);
  EXPECT_NE(engine().FindAny("Board"), before) << "the scene is built anew";
  EXPECT_EQ(Scenes::ActiveIndex(), 2);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
  Settle();
  EXPECT_EQ(reloader.reloads(), 1) << "nothing more changed";
}

TEST_F(HotReloadTest, APrefabTheSceneUsesReloadsItAndOtherFilesDoNot) {
  dev::SceneReloader& reloader = Start();
  ASSERT_EQ(Count("Crate"), 5);
  struct Case {
    const char* what;
    std::function<void()> change;
    int reloads;
    int crate;
  };
  const std::vector<Case> cases = {
      {"a prefab the scene does not use", [&] { WritePrefab("unused.json", 1); }, 0, 5},
      {"another scene's file", [&] { WriteScene("menu.json", json::parse(R"({"index": 0, "objects": []})")); }, 0, 5},
      {"a file that is not a scene", [&] { WriteRaw("notes.txt", "hello"); }, 0, 5},
      {"the prefab the scene uses", [&] { WritePrefab("crate.json", 7); }, 1, 7},
  };
  for (const Case& c : cases) {
    c.change();
    Settle();
    EXPECT_EQ(reloader.reloads(), c.reloads) << c.what;
    EXPECT_EQ(Count("Crate"), c.crate) << c.what;
  }
}

TEST_F(HotReloadTest, AHalfWrittenFileKeepsTheRunningSceneWithOneErrorNamingTheFileAndThePlace) {
  dev::SceneReloader& reloader = Start();
  GameObject* board = engine().FindAny("Board");
  struct Case {
    const char* what;
    std::function<void()> write;
    std::vector<std::string> error;
  };
  const std::vector<Case> cases = {
      {"a scene cut off", [&] { WriteRaw("arena.json", Arena(8).dump().substr(0, 60)); },
       {"arena.json", "not valid JSON"}},
      {"a field of the wrong kind",
       [&] {
         json bad = Arena(8);
         bad["objects"][0]["components"][0]["fields"]["count"] = "many";
         WriteScene("arena.json", bad);
       },
       {"arena.json", "Board", "count"}},
      {"a prefab cut off", [&] { Write(dir_ / "prefabs" / "crate.json", R"({"format": 1, "name": "Bo)"); },
       {"arena.json", "crate.json"}},
  };
  std::size_t errors = 0;
  for (const Case& c : cases) {
    c.write();
    Settle();
    ASSERT_EQ(Errors().size(), ++errors) << c.what << ": one error line\n" << ErrorText();
    std::string line = Errors().back();
    for (const std::string& part : c.error) EXPECT_NE(line.find(part), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(engine().FindAny("Board"), board) << c.what << ": the old scene plays on";
    EXPECT_EQ(Count("Board"), 1) << c.what;
  }
  EXPECT_EQ(reloader.reloads(), static_cast<int>(cases.size()));
  // Mended, the next save loads.
  WritePrefab("crate.json", 5);
  WriteScene("arena.json", Arena(9));
  Settle();
  EXPECT_EQ(Count("Board"), 9);
}

TEST_F(HotReloadTest, ObjectsKeptAcrossLoadsStayOneEachAndTheRestIsBuiltAnew) {
  // The first scene makes the long-lived objects; reloading it must not make a second set.
  WriteScene("menu.json", json::parse(R"({"index": 0, "name": "Menu", "objects": [
    {"name": "Services", "survive": true, "components": [{"type": "Holder", "fields": {"count": 1}}],
     "children": [{"name": "Worker", "components": [{"type": "Probe"}]}]},
    {"prefab": "crate.json", "name": "KeptCrate", "survive": true},
    {"name": "Title", "components": [{"type": "Holder", "fields": {"count": 1}}]}]})"));
  StopEngine();  // the catalog is read when the engine starts
  dev::SceneReloader& reloader = Start();
  Scenes::Load(0);
  Frames(1, kFrame);
  ASSERT_EQ(Scenes::ActiveIndex(), 0);
  GameObject* services = engine().FindAny("Services");
  GameObject* crate = engine().FindAny("KeptCrate");
  ASSERT_NE(services, nullptr);
  WriteScene("menu.json", json::parse(R"({"index": 0, "name": "Menu", "objects": [
    {"name": "Services", "survive": true, "components": [{"type": "Holder", "fields": {"count": 2}}],
     "children": [{"name": "Worker", "components": [{"type": "Probe"}]}]},
    {"prefab": "crate.json", "name": "KeptCrate", "survive": true},
    {"name": "Title", "components": [{"type": "Holder", "fields": {"count": 2}}]}]})"));
  Settle();
  ASSERT_EQ(reloader.reloads(), 1);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
  EXPECT_EQ(Count("Title"), 2) << "the scene's own objects are built anew";
  for (const char* name : {"Services", "Worker", "KeptCrate"}) {
    int n = 0;
    for (GameObject* o : engine().Objects()) n += o->name() == name && !o->isDestroyed();
    EXPECT_EQ(n, 1) << name;
  }
  EXPECT_EQ(engine().FindAny("Services"), services) << "the kept objects stay as they were";
  EXPECT_EQ(engine().FindAny("KeptCrate"), crate);
  EXPECT_EQ(Count("Services"), 1);
}

TEST_F(HotReloadTest, FollowsTheSceneThatIsRunningNow) {
  dev::SceneReloader& reloader = Start();
  Scenes::Load(0);
  Frames(1, kFrame);
  ASSERT_EQ(Scenes::ActiveIndex(), 0);
  EXPECT_TRUE(reloader.prefabsInUse().empty());
  WriteScene("arena.json", Arena(3));
  Settle();
  EXPECT_EQ(reloader.reloads(), 0) << "the arena is not running";
  WriteScene("menu.json", json::parse(R"({"index": 0, "name": "Menu", "objects": [{"name": "Title2"}]})"));
  Settle();
  EXPECT_EQ(reloader.reloads(), 1);
  EXPECT_NE(engine().FindActive("Title2"), nullptr);
}

}  // namespace
}  // namespace bb::test
