// The banana supply in-process: how many bananas each level gets and over what area, where the
// copies lie (inside the area, at the spawner's height, upright, at the top level), the order
// in which the shared random source is drawn, and what a respawn changes and keeps.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena/banana_spawner.h"
#include "arena/banna_attractor.h"
#include "support/arena_fixture.h"
#include "engine/prefs/pref_store.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace bb::test {
namespace {

using nlohmann::json;

/// A banana template: a root with its attractor (tuned off its defaults) and the tagged
/// trigger child the eaters touch.
json BananaTemplate(const std::string& name, const std::string& tag) {
  return {{"name", name},
          {"template", true},
          {"rotation", {0, 45, 0}},
          {"scale", {2, 2, 2}},
          {"components", json::array({{{"type", "BannaAttractor"}, {"fields", {{"attractionRange", 3}, {"speed", 1.5}}}}})},
          {"children", json::array({{{"name", "Trigger"}, {"tag", tag}}})}};
}

class BananaSpawnerTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    store_ = PrefStore::OpenInMemory();
    previous_ = CurrentPrefStore();
    SetCurrentPrefStore(store_.get());
  }
  void TearDown() override {
    ArenaTest::TearDown();
    SetCurrentPrefStore(previous_);
  }

  /// Writes the arena: the spawner at `at` over `planSize` with both templates (a template
  /// left out when `withSingles` is false).
  void WriteArena(json at, json planSize, bool withSingles = true) {
    json fields = {{"Bunch_Of_Banana", "Bunch"}, {"PlanSize", planSize}};
    if (withSingles) fields["SingleBanna"] = "Banana";
    json objects = json::array({BananaTemplate("Banana", "single_Banana"), BananaTemplate("Bunch", "Bunch"),
                                {{"name", "Spawner"},
                                 {"position", at},
                                 {"components", json::array({{{"type", "BananaSpawner"}, {"fields", fields}}})}}});
    WriteScene("arena.json", json{{"index", 0}, {"name", "Arena"}, {"objects", objects}});
  }
  /// Loads the arena with these stored level numbers and runs its first frame.
  void Start(int level, int cityLevel) {
    Prefs::SetInt("CurrentLevel", level);
    Prefs::SetInt("CurrentCityLevel", cityLevel);
    ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
    Frames(1);
  }
  static BananaSpawner& Spawner() { return *BananaSpawner::Instance; }
  /// The roots of the spawned copies whose trigger child carries `tag`, in creation order.
  static std::vector<GameObject*> Roots(const char* tag) {
    std::vector<GameObject*> roots;
    for (GameObject* trigger : GameObject::FindGameObjectsWithTag(tag)) roots.push_back(trigger->transform().parent());
    return roots;
  }

  std::unique_ptr<PrefStore> store_;
  PrefStore* previous_ = nullptr;
};

TEST_F(BananaSpawnerTest, EachLevelGetsItsCountAndAreaAndTheFirstMatchingLevelWins) {
  struct Case {
    int level, city;
    int count;
    bool wide;  // 70 x 70 instead of the scene's 10 x 6
  };
  const Case cases[] = {
      {0, 0, 15, false},   // no match: the scene's own area
      {5, 2, 20, true},    // 2 is tested before 5
      {2, 5, 20, true},
      {3, 0, 15, false},   // 3 keeps the scene's area
      {3, 2, 20, true},    // 2 before 3, whichever set holds it
      {0, 3, 15, false},   // the city level counts as much as the jungle one
      {4, 0, 25, true},
      {7, 9, 25, true},
      {8, 0, 20, true},
      {8, 3, 15, false},   // 3 before 8
      {9, 1, 15, false},   // past the table
      {20, -1, 15, false},
  };
  WriteArena({0, 1.5, 0}, {10, 3, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(c.level) + ", CurrentCityLevel " + std::to_string(c.city));
    Start(c.level, c.city);
    EXPECT_EQ(Spawner().instantiateValue, c.count);
    const Vec3 area = c.wide ? Vec3{70, 1, 70} : Vec3{10, 3, 6};
    EXPECT_EQ(Spawner().PlanSize, area);
    for (const char* tag : {"single_Banana", "Bunch"}) {
      const std::vector<GameObject*> roots = Roots(tag);
      EXPECT_EQ(roots.size(), static_cast<std::size_t>(c.count)) << tag;
      for (GameObject* root : roots) {
        const Vec3 p = root->transform().position();
        EXPECT_LE(std::abs(p.x), area.x / 2) << tag;
        EXPECT_LE(std::abs(p.z), area.z / 2) << tag;
        EXPECT_EQ(p.y, 1.5f) << tag;
      }
    }
  }
}

TEST_F(BananaSpawnerTest, SpotsAreDrawnXThenZSinglesFirstAndCopiesAreUprightTopLevelCopies) {
  // Level 3: 15 of each over the scene's area. The same seed, drawn by hand in the spawner's
  // order, must give every spot in turn.
  WriteArena({0, 0.25, 0}, {10, 3, 6});
  Random::InitState(7);
  Start(3, 0);
  const std::vector<GameObject*> singles = Roots("single_Banana");
  const std::vector<GameObject*> bunches = Roots("Bunch");
  ASSERT_EQ(singles.size(), 15u);
  ASSERT_EQ(bunches.size(), 15u);
  std::vector<GameObject*> all = singles;
  all.insert(all.end(), bunches.begin(), bunches.end());

  Random::InitState(7);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    const float x = Random::Range(-5.0f, 5.0f);
    const float z = Random::Range(-3.0f, 3.0f);
    const Transform& t = all[i]->transform();
    EXPECT_EQ(t.position(), (Vec3{x, 0.25f, z}));
    EXPECT_EQ(t.rotation(), Quat::Identity()) << "a copy stands upright, whatever the template's turn";
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2})) << "a copy keeps the template's scale";
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_EQ(all[i]->name(), i < 15 ? "Banana" : "Bunch");
    EXPECT_FALSE(all[i]->isTemplate());
    const auto* attractor = all[i]->GetComponent<BannaAttractor>();
    ASSERT_NE(attractor, nullptr);
    EXPECT_EQ(attractor->attractionRange, 3.0f);
    EXPECT_EQ(attractor->speed, 1.5f);
  }
}

TEST_F(BananaSpawnerTest, MovingTheSpawnerSidewaysLeavesTheAreaRaisingItRaisesTheBananas) {
  WriteArena({30, 2.5, -40}, {10, 1, 6});
  Start(0, 0);
  for (const char* tag : {"single_Banana", "Bunch"})
    for (GameObject* root : Roots(tag)) {
      const Vec3 p = root->transform().position();
      EXPECT_LE(std::abs(p.x), 5.0f) << tag;
      EXPECT_LE(std::abs(p.z), 3.0f) << tag;
      EXPECT_EQ(p.y, 2.5f) << tag;
    }

  // Raised after the start: a respawned banana comes back at the new height.
  Spawner().transform().SetPosition({-30, 4, 10});
  GameObject* banana = Roots("single_Banana").front();
  Spawner().ReSpawn(banana);
  const Vec3 p = banana->transform().position();
  EXPECT_EQ(p.y, 4.0f);
  EXPECT_LE(std::abs(p.x), 5.0f);
  EXPECT_LE(std::abs(p.z), 3.0f);
}

TEST_F(BananaSpawnerTest, RespawnMovesAnEatenBananaAndKeepsItsStateTurnAndScale) {
  WriteArena({0, 0.5, 0}, {10, 1, 6});
  Start(0, 0);
  struct Case {
    const char* tag;
    void (BananaSpawner::*respawn)(GameObject*);
  };
  const Case cases[] = {{"single_Banana", &BananaSpawner::ReSpawn}, {"Bunch", &BananaSpawner::ReSpawnBunch}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    GameObject* root = Roots(c.tag).front();
    const Quat turned = Quat::Euler({0, 80, 0});
    root->transform().SetRotation(turned);
    root->transform().SetLocalScale({3, 3, 3});
    root->SetActive(false);  // as an eater leaves it

    Random::InitState(11);
    const float x = Random::Range(-5.0f, 5.0f);
    const float z = Random::Range(-3.0f, 3.0f);
    Random::InitState(11);
    (Spawner().*c.respawn)(root);

    EXPECT_EQ(root->transform().position(), (Vec3{x, 0.5f, z}));
    EXPECT_FALSE(root->activeSelf()) << "the eater shows it again, not the spawner";
    EXPECT_EQ(root->transform().rotation(), turned);
    EXPECT_EQ(root->transform().localScale(), (Vec3{3, 3, 3}));
    root->SetActive(true);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(BananaSpawnerTest, AMissingTemplateOrBananaIsOneErrorLineAndTheRestGoesOn) {
  WriteArena({0, 0, 0}, {10, 1, 6}, /*withSingles=*/false);
  Start(0, 0);
  EXPECT_TRUE(HasError({"BananaSpawner", "Spawner", "single-banana"})) << ErrorText();
  EXPECT_TRUE(Roots("single_Banana").empty());
  EXPECT_EQ(Roots("Bunch").size(), 15u) << "the bunches are spawned all the same";

  Spawner().ReSpawn(nullptr);
  Spawner().ReSpawnBunch(nullptr);
  EXPECT_TRUE(HasError({"BananaSpawner.ReSpawn", "no banana"})) << ErrorText();
  EXPECT_TRUE(HasError({"BananaSpawner.ReSpawnBunch", "no banana"})) << ErrorText();
}

TEST_F(BananaSpawnerTest, ACountOfZeroOrLessSpawnsNothing) {
  WriteArena({0, 0, 0}, {10, 1, 6});
  Start(0, 0);
  GameObject* bunchTemplate = Spawner().Bunch_Of_Banana.get();
  const std::size_t before = Roots("Bunch").size();
  for (int count : {0, -3}) {
    Spawner().instantiateValue = count;
    Spawner().Bunch_Spawner(bunchTemplate);
    Spawner().Banana_Spawner(nullptr);  // nothing to do, so nothing to complain about either
  }
  EXPECT_EQ(Roots("Bunch").size(), before);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(BananaSpawnerTest, TheLastSpawnerCreatedIsTheInstance) {
  GameObject* first = Object("First");
  first->AddComponent<BananaSpawner>();
  GameObject* second = Object("Second");
  auto* latest = second->AddComponent<BananaSpawner>();
  EXPECT_EQ(BananaSpawner::Instance.get(), latest);
  GameObject::Destroy(second);
  Frames(1);
  EXPECT_EQ(BananaSpawner::Instance.get(), nullptr) << "a gone spawner leaves no dangling instance";
}

}  // namespace
}  // namespace bb::test
