// A rival's choices: patrol points (near ones last a frame, ones without ground are dropped),
// the chase of a player in sight (walls do not hide it; the agent walks around them), the
// stand to attack, the in-reach-but-unseen frame, and finding the player by name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/fighters_fixture.h"
#include "platform/navigation.h"

namespace bb::test {
namespace {

constexpr int kGround = 3;
constexpr int kPlayerLayer = 8;

/// A 60 x 60 arena whose ground is both walkable and on the ground layer.
class EnemyTest : public FightersTest {
 protected:
  void Arena() {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(kGround);
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<NavMeshSurface>()->size = {60, 1, 60};
    ground->AddComponent<MeshCollider>()->size = {60, 1, 60};
  }
  /// A standing player shape named `name` at `at`, on the player layer.
  GameObject* Target(const std::string& name, Vec3 at) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(kPlayerLayer);
    o->transform().SetPosition(at);
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    return o;
  }
  Enemy_Script* Rival(Vec3 at, float sight = 12, float reach = 2, float range = 30) {
    GameObject* o = GameObject::Create("Rival");
    o->SetTag("Enemy");
    o->transform().SetPosition(at);
    NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = 6;
    o->AddComponent<Animator>()->SetController("rival");
    Enemy_Script* e = o->AddComponent<Enemy_Script>();
    e->Agent = agent;
    e->groundLayer = LayerMask::Of(kGround);
    e->PlayerLayer = LayerMask::Of(kPlayerLayer);
    e->SightRange = sight;
    e->AttackRanger = reach;
    e->Range = range;
    return e;
  }
  static Animator& Anim(Enemy_Script* e) { return *e->gameObject().GetComponent<Animator>(); }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(EnemyTest, PatrolPointNearerThanTenUnitsIsTheDestinationForOneFrameOnly) {
  Boot();
  Arena();
  Enemy_Script* rival = Rival({0, 0, 0}, 12, 2, 7.0f);  // every draw within 7 * sqrt(2) < 10
  Frames(3);  // the agent has set the rival on the mesh, its feet on the ground the rays look for
  Vec3 last = rival->DesPos;
  int changes = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(rival->WalkPoints) << "cleared in the frame that chose it";
    EXPECT_LT(Flat(rival->Agent->destination(), rival->DesPos), 0.5f) << "yet it was the destination";
    Frames(1);
    if (!(rival->DesPos == last)) ++changes;
    last = rival->DesPos;
  }
  EXPECT_EQ(changes, 5);
  EXPECT_LE(std::fabs(rival->DesPos.x), 7.0f);
  EXPECT_LE(std::fabs(rival->DesPos.z), 7.0f);
}

TEST_F(EnemyTest, FarPatrolPointIsKeptUntilReachedAndKeepsTheRivalsHeight) {
  Boot();
  Arena();
  Enemy_Script* rival = Rival({0, 0, 0}, 5, 2, 30);
  // Draws are random: wait for one far enough that ten frames of walking do not bring it
  // within ten units.
  auto far = [&] { return rival->WalkPoints && Vec3::Distance(rival->DesPos, rival->transform().position()) >= 13.0f; };
  for (int i = 0; i < 120 && !far(); ++i) Frames(1);
  ASSERT_TRUE(far());
  const Vec3 chosen = rival->DesPos;
  EXPECT_NEAR(chosen.y, rival->transform().position().y, 1e-4f);  // the rival's own height (it walks the mesh)
  Frames(10);
  EXPECT_TRUE(rival->DesPos == chosen);
  EXPECT_TRUE(Anim(rival).GetBool("Walking"));
  EXPECT_FALSE(Anim(rival).GetBool("Attack"));
  EXPECT_LT(Flat(rival->Agent->destination(), chosen), 0.5f);
}

TEST_F(EnemyTest, PatrolPointWithoutGroundIsDroppedAndDrawnAgain) {
  Boot();
  Arena();
  Enemy_Script* rival = Rival({0, 0, 0}, 5, 2, 30);
  rival->groundLayer = LayerMask::Of(20);  // nothing lies on it
  Frames(3);
  EXPECT_FALSE(rival->WalkPoints);
  EXPECT_FALSE(rival->Agent->hasPath());
}

TEST_F(EnemyTest, PlayerBehindAWallInSightIsChasedAroundIt) {
  Boot();
  Arena();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({0, 1, 0});
  wall->AddComponent<NavMeshObstacle>()->size = {1, 2, 10};
  GameObject* player = Target("player", {4, 0, 0});
  Enemy_Script* rival = Rival({-4, 0, 0}, 12, 1.5f);
  Frames(1);
  EXPECT_EQ(rival->Player.get(), player);
  EXPECT_TRUE(rival->PlayerInSight);
  EXPECT_FALSE(rival->PlayerInAttackRange);
  EXPECT_TRUE(Anim(rival).GetBool("Walking"));

  bool crossed = false;
  for (int i = 0; i < 600 && !rival->PlayerInAttackRange; ++i) {
    Frames(1);
    const Vec3 p = rival->transform().position();
    crossed = crossed || (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 5.0f);
  }
  EXPECT_TRUE(rival->PlayerInAttackRange) << "the rival got round the wall";
  EXPECT_FALSE(crossed);
  EXPECT_TRUE(Anim(rival).GetBool("Attack"));
  EXPECT_FALSE(Anim(rival).GetBool("Walking"));
}

TEST_F(EnemyTest, InReachTheRivalHaltsAndAttacksAndResumesTheChaseWhenThePlayerSteps) {
  Boot();
  Arena();
  GameObject* player = Target("player", {1, 0, 0});
  Enemy_Script* rival = Rival({0, 0, 0}, 12, 2);
  Frames(2);
  EXPECT_TRUE(Anim(rival).GetBool("Attack"));
  EXPECT_FALSE(Anim(rival).GetBool("Walking"));
  EXPECT_LT(Flat(rival->Agent->destination(), rival->transform().position()), 0.1f);

  player->transform().SetPosition({8, 0, 0});
  Frames(1);
  EXPECT_FALSE(Anim(rival).GetBool("Attack"));
  EXPECT_TRUE(Anim(rival).GetBool("Walking"));
  EXPECT_LT(Flat(rival->Agent->destination(), {8, 0, 0}), 0.5f);
}

TEST_F(EnemyTest, InReachButOutOfSightLeavesTheRivalAsItWas) {
  Boot();
  Arena();
  GameObject* player = Target("player", {20, 0, 20});
  Enemy_Script* rival = Rival({0, 0, 0}, 3, 10);  // reach wider than sight
  Frames(2);
  ASSERT_TRUE(Anim(rival).GetBool("Walking"));
  const Vec3 patrolPoint = rival->DesPos;
  const bool walkPoints = rival->WalkPoints;

  player->transform().SetPosition({6, 0, 0});
  rival->Agent->SetIsStopped(true);  // keep the rival where it is for the check
  Frames(3);
  EXPECT_FALSE(rival->PlayerInSight);
  EXPECT_TRUE(rival->PlayerInAttackRange);
  EXPECT_TRUE(Anim(rival).GetBool("Walking"));
  EXPECT_FALSE(Anim(rival).GetBool("Attack"));
  EXPECT_TRUE(rival->DesPos == patrolPoint);
  EXPECT_EQ(rival->WalkPoints, walkPoints);
}

struct FindCase {
  const char* name;
  std::vector<std::string> present;
  std::string expected;  // "" when none is found
};

class FindsThePlayer : public EnemyTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindsThePlayer, ByTheFirstNameThatFindsAnActiveObject) {
  const FindCase& c = GetParam();
  Boot();
  Arena();
  for (const auto& name : c.present) Target(name, {30, 0, 30});
  GameObject* hidden = Target("player", {0, 0, 0});
  hidden->SetActive(false);  // an inactive object of the first name does not count
  Enemy_Script* rival = Rival({0, 0, 0}, 5, 2, 30);
  Take();
  Frames(60);
  const auto records = Take();
  if (c.expected.empty()) {
    EXPECT_FALSE(rival->Player);
    EXPECT_EQ(Lines(records, "info", "No player found."), 1);
    EXPECT_TRUE(Anim(rival).GetBool("Walking"));
    EXPECT_TRUE(rival->Agent->hasPath() || rival->WalkPoints || rival->Agent->pathPending());
  } else {
    ASSERT_TRUE(rival->Player);
    EXPECT_EQ(rival->Player->name(), c.expected);
    EXPECT_EQ(Lines(records, "info", "Active player is: " + c.expected), 1);
  }
  for (const auto& line : OfKind(records, "log")) EXPECT_NE(line["level"], "error") << line.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindsThePlayer,
    ::testing::Values(FindCase{"AllThree", {"Monkey_03@Idle", "monkey2new", "player"}, "player"},
                      FindCase{"SecondName", {"Monkey_03@Idle", "monkey2new"}, "monkey2new"},
                      FindCase{"ThirdNameOnly", {"Monkey_03@Idle"}, "Monkey_03@Idle"},
                      FindCase{"NoneFoundPatrolsOnly", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, SceneStartHidesEveryFormButTheFirst) {
  Boot();
  Arena();
  Enemy_Script* rival = Rival({0, 0, 0});
  std::vector<GameObject*> forms;
  for (const char* n : {"Small", "Middle", "Big"}) {
    forms.push_back(GameObject::Create(n, &rival->gameObject()));
    rival->Monkey.push_back(forms.back());
  }
  Frames(1);
  EXPECT_TRUE(forms[0]->activeSelf());
  EXPECT_FALSE(forms[1]->activeSelf());
  EXPECT_FALSE(forms[2]->activeSelf());
  EXPECT_EQ(rival->animator.get(), &Anim(rival));
}

}  // namespace
}  // namespace bb::test
