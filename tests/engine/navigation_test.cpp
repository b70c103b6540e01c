// Path finding: the bake from surfaces and obstacles (at a scene load and again when the
// obstacles change), agents walking around obstacles and each other, destinations and agents
// off the mesh, agents moved by something else, and time scale 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/navigation/navigation_system.h"
#include "support/engine_fixture.h"
#include "platform/navigation.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using nlohmann::json;

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
/// At its destination: no path asked for and none followed.
bool Arrived(const NavMeshAgent* a) { return !a->pathPending() && !a->hasPath(); }

/// A 40 x 40 ground with its top at y = 0, and helpers to place walls and agents on it.
class NavTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<NavMeshSurface>()->size = {40, 1, 40};
  }
  NavigationSystem& nav() { return *engine().GetSubsystem<NavigationSystem>(); }
  GameObject* Wall(Vec3 center, Vec3 size, bool active = true) {
    GameObject* o = GameObject::Create("Wall", nullptr, active);
    o->transform().SetPosition(center);
    o->AddComponent<NavMeshObstacle>()->size = size;
    return o;
  }
  NavMeshAgent* Agent(const std::string& name, Vec3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  /// Runs frames until `done` holds or `seconds` of frames have run, calling `each` per frame.
  void RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = [] {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
      Frames(1);
      each();
    }
  }
};

/// A wall across the straight line between start and goal: x = 0, z from -10 to 10.
constexpr Vec3 kWallCenter{0, 1, 0};
constexpr Vec3 kWallSize{1, 2, 20};
bool InsideWall(Vec3 p) { return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 10.0f; }

TEST_F(NavTest, AgentWalksAroundAWallToTheFarSideAndFacesWhereItGoes) {
  Wall(kWallCenter, kWallSize);
  NavMeshAgent* agent = Agent("Walker", {-5, 0, 0});
  agent->SetDestination({5, 0, 0});
  bool crossed = false;
  float widest = 0;
  RunUntil(30, [&] { return Arrived(agent); }, [&] {
    Vec3 p = agent->transform().position();
    crossed = crossed || InsideWall(p);
    widest = std::max(widest, std::fabs(p.z));
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "the agent stands on the ground, not over it";
  });
  Vec3 end = agent->transform().position();
  EXPECT_LT(Flat(end, {5, 0, 0}), 0.1f) << "it reached the far side";
  EXPECT_FALSE(crossed) << "it never walked through the wall";
  EXPECT_GT(widest, 10.0f) << "it went round the end of the wall";
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(Errors().empty()) << ErrorText();

  // The query gives the same detour as a corner list, ends included.
  std::vector<Vec3> path = Navigation::CalculatePath({-5, 0, 0}, {5, 0, 0});
  ASSERT_GE(path.size(), 3u);
  EXPECT_LT(Flat(path.front(), {-5, 0, 0}), 0.01f);
  EXPECT_LT(Flat(path.back(), {5, 0, 0}), 0.01f);
  for (Vec3 c : path) EXPECT_FALSE(InsideWall(c));
}

TEST_F(NavTest, TwoAgentsCrossingHeadOnKeepApart) {
  NavMeshAgent* a = Agent("A", {-6, 0, 0.05f});
  NavMeshAgent* b = Agent("B", {6, 0, -0.05f});
  a->SetDestination({6, 0, 0});
  b->SetDestination({-6, 0, 0});
  float closest = 1e9f;
  RunUntil(20, [&] { return Arrived(a) && Arrived(b); }, [&] {
    closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
  });
  EXPECT_GT(closest, (a->radius + b->radius) * 0.85f) << "they passed each other, not through";
  EXPECT_LT(Flat(a->transform().position(), {6, 0, 0}), 0.3f);
  EXPECT_LT(Flat(b->transform().position(), {-6, 0, 0}), 0.3f);
}

TEST_F(NavTest, DestinationOffTheMeshLeadsToTheNearestPointOnIt) {
  NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
  agent->SetDestination({100, 0, 3});
  Frames(1);
  Vec3 d = agent->destination();
  EXPECT_LT(d.x, 20.0f) << "moved onto the mesh";
  EXPECT_GT(d.x, 18.5f) << "at its edge nearest to the asked point";
  EXPECT_NEAR(d.z, 3.0f, 0.3f);
  RunUntil(20, [&] { return Arrived(agent); });
  // Avoidance keeps it a little off the mesh's edge.
  EXPECT_LT(Flat(agent->transform().position(), d), 0.3f);

  Vec3 hit;
  EXPECT_TRUE(Navigation::SamplePosition({100, 0, 3}, 200, hit));
  EXPECT_LT(Flat(hit, d), 0.3f);
  EXPECT_FALSE(Navigation::SamplePosition({100, 0, 3}, 5, hit)) << "nothing within 5 units";
}

TEST_F(NavTest, AgentOffTheMeshLogsOnceAndStands) {
  NavMeshAgent* agent = Agent("Lost", {200, 0, 200});
  agent->SetDestination({0, 0, 0});
  Frames(60);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(agent->transform().position(), (Vec3{200, 0, 200}));
  EXPECT_EQ(agent->velocity(), Vec3{});
  int lines = 0;
  for (const std::string& e : Errors()) lines += e.find("Lost") != std::string::npos && e.find("no navigation mesh") != std::string::npos;
  EXPECT_EQ(lines, 1) << ErrorText();
  EXPECT_TRUE(Navigation::CalculatePath({200, 0, 200}, {0, 0, 0}).empty()) << "no path from off the mesh";

  // Brought back onto the mesh by hand, it walks to its destination.
  agent->transform().SetPosition({5, 0, 5});
  RunUntil(10, [&] { return agent->isOnNavMesh() && Arrived(agent); });
  EXPECT_LT(Flat(agent->transform().position(), {0, 0, 0}), 0.1f);
}

TEST_F(NavTest, AgentMovedByHandNavigatesOnFromWhereItLanded) {
  NavMeshAgent* agent = Agent("Rival", {-10, 0, 0});
  agent->SetDestination({10, 0, 0});
  Frames(60);
  ASSERT_GT(agent->transform().position().x, -9.0f) << "it was walking";
  // A knockback throws it sideways (and a little up).
  agent->transform().SetPosition({-4, 0.5f, 8});
  Frames(1);
  Vec3 after = agent->transform().position();
  EXPECT_LT(Flat(after, {-4, 0, 8}), agent->speed / 60 * 2) << "it goes on from where it landed, not from where it was";
  EXPECT_NEAR(after.y, 0.0f, 0.05f) << "back on the ground";
  RunUntil(20, [&] { return Arrived(agent); });
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 0}), 0.1f);

  // Warp puts it on the mesh at once.
  EXPECT_TRUE(agent->Warp({3, 0, -3}));
  EXPECT_LT(Flat(agent->transform().position(), {3, 0, -3}), 0.01f);
  EXPECT_FALSE(agent->Warp({300, 0, 0}));
}

TEST_F(NavTest, AgentChasingAMovingTargetKeepsItsDestinationOnItAndNeverCutsThroughAWall) {
  // The target is asked for anew every frame, a small step each time, as a chaser asks for
  // the player's position.
  struct Case {
    const char* what;
    std::vector<Vec3> route;  // the target walks from point to point
  };
  const Case kCases[] = {
      {"round the end of the wall", {{-3, 0, 4}, {-3, 0, 13}, {3, 0, 13}, {3, 0, 2}}},
      {"straight across the wall", {{-3, 0, 2}, {3, 0, 2}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    GameObject* wall = Wall(kWallCenter, kWallSize);
    NavMeshAgent* agent = Agent("Chaser", {-6, 0, 0});
    Vec3 target = c.route.front();
    bool crossed = false;
    float off = 0;
    auto step = [&] {
      crossed = crossed || InsideWall(agent->transform().position());
      // Where the target is inside the wall, the nearest point of the mesh stands for it.
      Vec3 onMesh;
      ASSERT_TRUE(Navigation::SamplePosition(target, 5, onMesh));
      off = std::max(off, Flat(agent->destination(), onMesh));
    };
    for (std::size_t leg = 1; leg < c.route.size(); ++leg) {
      const Vec3 to = c.route[leg];
      while (Flat(target, to) > 1e-4f) {
        Vec3 d = to - target;
        float left = Flat(target, to);
        target = left <= 0.05f ? to : target + d * (0.05f / left);  // 3 units a second
        agent->SetDestination(target);
        Frames(1);
        step();
      }
    }
    RunUntil(20, [&] { return Arrived(agent); }, step);
    EXPECT_LT(off, 0.05f) << "the destination stayed on the target";
    EXPECT_LT(Flat(agent->transform().position(), target), 0.1f) << "it reached where the target stopped";
    EXPECT_FALSE(crossed) << "it never walked through the wall";
    GameObject::Destroy(&agent->gameObject());
    GameObject::Destroy(wall);
    Frames(1);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(NavTest, ActivatingAnObstacleRebakesAndChangesThePath) {
  GameObject* wall = Wall(kWallCenter, kWallSize, false);
  Frames(1);
  int bakes = nav().bakeCount();
  EXPECT_EQ(Navigation::CalculatePath({-5, 0, 0}, {5, 0, 0}).size(), 2u) << "straight across";
  NavMeshAgent* agent = Agent("Walker", {-5, 0, 0});
  agent->SetDestination({5, 0, 0});
  Frames(10);

  wall->SetActive(true);  // a level layout is switched on
  Frames(1);
  EXPECT_EQ(nav().bakeCount(), bakes + 1);
  std::vector<Vec3> path = Navigation::CalculatePath({-5, 0, 0}, {5, 0, 0});
  EXPECT_GE(path.size(), 3u) << "around the wall now";
  bool crossed = false;
  RunUntil(30, [&] { return Arrived(agent); }, [&] { crossed = crossed || InsideWall(agent->transform().position()); });
  EXPECT_FALSE(crossed) << "the walking agent took the new mesh";
  EXPECT_LT(Flat(agent->transform().position(), {5, 0, 0}), 0.1f);

  // Nothing changed: no bake. Switched off again: back to straight across.
  bakes = nav().bakeCount();
  Frames(5);
  EXPECT_EQ(nav().bakeCount(), bakes);
  wall->SetActive(false);
  Frames(1);
  EXPECT_EQ(Navigation::CalculatePath({-5, 0, 0}, {5, 0, 0}).size(), 2u);
}

TEST_F(NavTest, AgentTurnsItsObjectTowardItsMovementAtItsAngularSpeed) {
  NavMeshAgent* agent = Agent("Walker", {-10, 0, 0});
  agent->transform().SetRotation(Quat::AngleAxis(-90, Vec3::Up()));  // facing -x
  agent->angularSpeed = 120;
  agent->SetDestination({10, 0, 0});
  Frames(10);
  // Ten frames at 120 degrees a second turn it by at most 20 degrees.
  float turned = std::acos(std::clamp(Vec3::Dot(agent->transform().forward(), {-1, 0, 0}), -1.0f, 1.0f)) * 57.29578f;
  EXPECT_GT(turned, 5.0f);
  EXPECT_LT(turned, 20.5f);
  Frames(120);
  EXPECT_GT(agent->transform().forward().x, 0.99f) << "facing where it walks";
}

TEST_F(NavTest, TimeScaleZeroFreezesAgents) {
  NavMeshAgent* agent = Agent("Walker", {-10, 0, 0});
  agent->SetDestination({10, 0, 0});
  Frames(30);
  Vec3 before = agent->transform().position();
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(agent->transform().position(), before);
  EXPECT_EQ(agent->velocity(), Vec3{});
  Time::SetTimeScale(1);
  Frames(10);
  EXPECT_GT(agent->transform().position().x, before.x);
}

TEST_F(NavTest, StoppedAgentHoldsItsPathAndWalksOnWhenReleased) {
  NavMeshAgent* agent = Agent("Walker", {-10, 0, 0});
  agent->SetDestination({10, 0, 0});
  Frames(30);
  agent->SetIsStopped(true);
  Frames(60);  // it slows down, then stands
  Vec3 held = agent->transform().position();
  Frames(30);
  EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  agent->SetIsStopped(false);
  RunUntil(20, [&] { return Arrived(agent); });
  EXPECT_LT(Flat(agent->transform().position(), {10, 0, 0}), 0.1f);
}

TEST_F(NavTest, StoppingDistanceStopsShortOfTheDestination) {
  NavMeshAgent* agent = Agent("Walker", {-10, 0, 0});
  agent->stoppingDistance = 3;
  agent->SetDestination({10, 0, 0});
  RunUntil(20, [&] { return Arrived(agent); });
  Frames(60);  // it slows to a stand
  float left = Flat(agent->transform().position(), {10, 0, 0});
  EXPECT_GT(left, 2.0f);
  EXPECT_LT(left, 3.2f);
}

/// The scene file's path: fields by name, the bake made while loading, and no second bake on the
/// frame loop when the scene wakes as it was prepared.
class NavSceneTest : public EngineTest {};

TEST_F(NavSceneTest, SceneLoadBakesWhilePreparingAndAgentsReadByName) {
  WriteScene("menu.json", json::parse(R"({"index": 0, "name": "Menu", "objects": []})"));
  WriteScene("arena.json", json::parse(R"({"index": 2, "name": "Arena", "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "NavMeshSurface", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Layout", "children": [
      {"name": "Rock", "position": [0, 0, 0], "rotation": [0, 30, 0],
       "components": [{"type": "NavMeshObstacle", "fields": {"shape": "cylinder", "radius": 2, "height": 2}}]},
      {"name": "Car", "position": [6, 0.75, 4], "rotation": [0, 45, 0],
       "components": [{"type": "NavMeshObstacle", "fields": {"size": [2, 1.5, 4]}}]}]},
    {"name": "Hidden", "active": false, "position": [-6, 1, 0],
     "components": [{"type": "NavMeshObstacle", "fields": {"size": [2, 2, 2]}}]},
    {"name": "Rival", "position": [-8, 0, 0],
     "components": [{"type": "NavMeshAgent", "fields": {"speed": 5, "destination": [8, 0, 0]}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(0));
  auto load = Scenes::LoadAsync(2);
  for (int i = 0; i < 5000 && !load->isDone(); ++i) {
    Frames(1);
    if (!load->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(load->isDone());
  NavigationSystem& nav = *engine().GetSubsystem<NavigationSystem>();
  ASSERT_NE(nav.baked(), nullptr);
  EXPECT_GT(nav.baked()->polygons, 0);
  int bakes = nav.bakeCount();
  Frames(3);
  EXPECT_EQ(nav.bakeCount(), bakes) << "the enabled surfaces and obstacles are what was prepared";
  EXPECT_EQ(nav.baked()->input.obstacles.size(), 2u) << "the inactive one is left out";

  GameObject* rival = engine().FindAny("Rival");
  auto* agent = rival->GetComponent<NavMeshAgent>();
  const TypeInfo* type = TypeRegistry::Global().Find("NavMeshAgent");
  ASSERT_NE(type, nullptr);
  Frames(30);
  Value v = type->FindField("velocity")->get(*agent);
  ASSERT_TRUE(v.IsList());
  EXPECT_GT(v.AsList()[0].AsNumber(), 0.5) << "walking toward +x";
  Value d = type->FindField("destination")->get(*agent);
  EXPECT_NEAR(d.AsList()[0].AsNumber(), 8.0, 0.2);
  struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Value&) override { return nullptr; }
    GameObject* Self() override { return nullptr; }
  } noRefs;
  EXPECT_THROW(type->FindField("velocity")->set(*agent, Value::List{0, 0, 0}, noRefs), FieldError) << "read-only";
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(NavSceneTest, WrongShapeNameIsAFieldErrorNamingIt) {
  WriteScene("bad.json", json::parse(R"({"index": 0, "name": "Bad", "objects": [
    {"name": "Rock", "components": [{"type": "NavMeshObstacle", "fields": {"shape": "sphere"}}]}]})"));
  EXPECT_FALSE(scenes().LoadSceneNow(0));
  EXPECT_TRUE(HasError({"Rock", "shape", "sphere"})) << ErrorText();
}

}  // namespace
}  // namespace bb::test
