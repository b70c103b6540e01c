// The physics world's rules: trigger contacts (once per new pair, both sides, never within one
// fighter, again after re-activation), fixed steps under the time scale, bodies on the ground,
// locked rotation, forces, and ray and sphere queries against layer masks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"
#include "platform/physics.h"

namespace bb::test {
namespace {

/// Notes every trigger contact as "Object<-OtherObject".
class TouchProbe : public Component {
 public:
  // Contacts go into the shared call log in the order they are delivered, so comparing lists of
  // strings checks both who was told and who was told first.
  void OnTriggerEnter(Collider& other) override {
    Calls().push_back(gameObject().name() + "<-" + other.gameObject().name());
  }
};
/// A second listener on the same object, to show every overriding component hears it.
class TouchProbe2 : public TouchProbe {};

// The tests place colliders by hand, advance the world in whole fixed steps and then read the call
// log, transforms or query results. Several loop over cases in one engine, so each round destroys
// its objects and runs one more frame before the next begins.
class PhysicsTest : public EngineTest {
 protected:
  physics::PhysicsWorld& world() { return *engine().GetSubsystem<physics::PhysicsWorld>(); }
  /// Frames of one fixed step each (a 1/60 s frame may take none).
  void Steps(int n) { Frames(n, 1.0 / 50); }
  /// The trigger contacts noted so far (not the other probes' hooks), then forgets every call.
  Strings TakeTouches() {
    Strings out;
    // The arrow matches what TouchProbe writes, and "eaten" matches the component that deactivates
    // itself in its own hook. A new listener with other wording would be filtered out here.
    for (const std::string& c : TakeCalls())
      if (c.find("<-") != std::string::npos || c.find("eaten") != std::string::npos) out.push_back(c);
    return out;
  }

  // The position is in world space even under a parent: Fist made at {0, 1, 0.6} under a Fighter
  // at {0, 1, 0} stands 0.6 ahead of it at the same height.
  GameObject* Make(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    engine();
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    return o;
  }
  // Without a template argument this makes a sphere, of radius 0.5 unless the caller changes it.
  // Two such spheres overlap when their centres are less than 1 apart.
  template <class C = SphereCollider>
  C* Shape(GameObject* o, bool trigger) {
    auto* c = o->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
  }
  /// A plane of ground at height 0.
  GameObject* Ground() {
    GameObject* g = Make("Ground", {0, 0, 0});
    // A height of 0 makes the mesh collider a flat plane, here reaching 20 units to each side of
    // the origin.
    g->AddComponent<MeshCollider>()->size = {40, 0, 40};
    return g;
  }
  Rigidbody* Body(GameObject* o, bool kinematic = false) {
    auto* b = o->AddComponent<Rigidbody>();
    b->isKinematic = kinematic;
    return b;
  }
};

// --- Trigger contacts ------------------------------------------------------------------------

struct PairCase {
  const char* what;
  bool triggerA, triggerB;
  bool sameFighter;  // B is a child of A's root
  // The order matters: A is told before B, even in the case where only B is the trigger.
  Strings expected;
};

TEST_F(PhysicsTest, NewOverlapsReportOncePerPairToBothSides) {
  const PairCase kCases[] = {
      {"trigger meets solid", true, false, false, {"A<-B", "B<-A"}},
      {"solid meets trigger", false, true, false, {"A<-B", "B<-A"}},
      {"two triggers", true, true, false, {"A<-B", "B<-A"}},
      {"two solids report nothing", false, false, false, {}},
      {"one fighter's colliders never report each other", true, false, true, {}},
  };
  for (const PairCase& c : kCases) {
    SCOPED_TRACE(c.what);
    GameObject* root = Make("Root", {0, 0, 0});
    // A starts 3 from B, which leaves a gap of 2 between spheres of radius 0.5. Moving it to 0.3
    // makes them overlap.
    GameObject* a = Make("A", {-3, 0, 0}, root);
    GameObject* b = Make("B", {0, 0, 0}, c.sameFighter ? root : nullptr);
    Shape(a, c.triggerA);
    Shape(b, c.triggerB);
    a->AddComponent<TouchProbe>();
    b->AddComponent<TouchProbe>();
    Steps(3);
    EXPECT_EQ(TakeTouches(), Strings{}) << "apart: nothing";
    a->transform().SetPosition({0.3f, 0, 0});  // game code moves it in
    Steps(1);
    EXPECT_EQ(TakeTouches(), c.expected);
    a->transform().SetPosition({0.2f, 0, 0});  // still overlapping, moved a bit
    Steps(10);
    EXPECT_EQ(TakeTouches(), Strings{}) << "a pair that stays overlapping reports nothing more";
    // In the last case B is a child of Root, otherwise it stands alone, so both are destroyed to
    // clear the world for the next case.
    GameObject::Destroy(root);
    GameObject::Destroy(b);
    Steps(1);
  }
}

TEST_F(PhysicsTest, EveryOverridingComponentHearsAndOthersDoNot) {
  GameObject* a = Make("A", {0, 0, 0});
  GameObject* b = Make("B", {5, 0, 0});
  Shape(a, true);
  Shape(b, false);
  a->AddComponent<TouchProbe>();
  a->AddComponent<Probe>();  // does not override the hook
  // TouchProbe2 only inherits the hook, and that must count as overriding it. The notes read
  // alike, so the number of them shows that three components heard; B has no listener and adds
  // none.
  a->AddComponent<TouchProbe2>();
  a->AddComponent<TouchProbe>();
  Steps(1);
  b->transform().SetPosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(TakeTouches(), (Strings{"A<-B", "A<-B", "A<-B"})) << "three overriding components, one pair";
}

TEST_F(PhysicsTest, TwoTriggersNobodyHearsGoUntoldUntilOneGainsAListener) {
  GameObject* a = Make("A", {0, 0, 0});
  GameObject* b = Make("B", {0.5f, 0, 0});
  Shape(a, true);
  Shape(b, true);
  Steps(2);
  // The two overlapped from the start with nobody listening. A has to leave first, so that its
  // return makes a new pair for B's new listener to hear.
  a->transform().SetPosition({8, 0, 0});
  Steps(1);
  b->AddComponent<TouchProbe>();  // joins after both were built
  a->transform().SetPosition({0.3f, 0, 0});
  Steps(1);
  EXPECT_EQ(TakeTouches(), Strings{"B<-A"}) << "only the side that listens hears";
}

TEST_F(PhysicsTest, ReactivatedColliderReportsAgainAndInactiveOneIsOutOfTheWorld) {
  GameObject* a = Make("A", {0, 0, 0});
  GameObject* b = Make("B", {0.5f, 0, 0});
  Shape(a, true);
  Shape(b, false);
  a->AddComponent<TouchProbe>();
  b->AddComponent<TouchProbe>();
  Steps(1);
  EXPECT_EQ(TakeTouches(), (Strings{"A<-B", "B<-A"})) << "overlapping from the start counts as new";
  b->SetActive(false);
  Steps(3);
  // The query sphere sits at B's centre and also reaches A's surface at x 0.5. An active B would
  // make the count 2.
  EXPECT_TRUE(Physics::OverlapSphere({0.5f, 0, 0}, 0.1f).size() == 1) << "only A is left in the world";
  EXPECT_EQ(TakeTouches(), Strings{});
  b->SetActive(true);
  Steps(1);
  EXPECT_EQ(TakeTouches(), (Strings{"A<-B", "B<-A"})) << "back again: a new pair";
  Steps(5);
  EXPECT_EQ(TakeTouches(), Strings{});
  // No step runs between these two calls, so the world never steps without B. Leaving must forget
  // the pair at once, or the overlap would look like the old one and go unreported.
  b->SetActive(false);
  b->SetActive(true);
  Steps(1);
  EXPECT_EQ(TakeTouches(), (Strings{"A<-B", "B<-A"})) << "away and back between two steps: a new pair";
}

TEST_F(PhysicsTest, ATriggerPutUnderTheOtherSidesRootStopsReportingIt) {
  GameObject* fighter = Make("Fighter", {0, 0, 0});
  GameObject* fist = Make("Fist", {0, 0, 0}, fighter);
  GameObject* target = Make("Target", {8, 0, 0});
  Shape(fist, true);
  Shape(target, false);
  fist->AddComponent<TouchProbe>();
  target->AddComponent<TouchProbe>();
  Steps(1);
  fist->transform().SetPosition({8, 0, 0});
  Steps(1);
  EXPECT_EQ(TakeTouches(), (Strings{"Fist<-Target", "Target<-Fist"})) << "two fighters";
  // The fist is pulled out and a step run to end the first pair. Otherwise silence after the
  // reparenting could just mean an overlap already reported.
  fist->transform().SetPosition({0, 0, 0});
  Steps(1);
  // Fighter stands unrotated at the origin, so Target is still at x 8 under its new parent and the
  // fist really does reach it below.
  target->transform().SetParent(fighter);
  fist->transform().SetPosition({8, 0, 0});
  Steps(2);
  EXPECT_EQ(TakeTouches(), Strings{}) << "now one fighter";
}

TEST_F(PhysicsTest, ADestroyedPartnerInTheHookEndsTheReportsSafely) {
  GameObject* a = Make("A", {0, 0, 0});
  GameObject* b = Make("B", {8, 0, 0});
  GameObject* c = Make("C", {8, 0, 0.4f});
  Shape(a, true);
  Shape(b, false);
  Shape(c, false);
  // A banana that is eaten at once: it goes inactive inside its own hook.
  class Eaten : public Component {
   public:
    void OnTriggerEnter(Collider& other) override {
      Calls().push_back("eaten by " + other.gameObject().name());
      // This happens while the step's contacts are still being handed out. A's collider leaves the
      // world with B's side of the current pair and the whole pair with C still to come.
      gameObject().SetActive(false);
    }
  };
  a->AddComponent<Eaten>();
  b->AddComponent<TouchProbe>();
  c->AddComponent<TouchProbe>();
  Steps(1);
  // A lands 0.2 from both B and C, so two pairs begin in the same step. B and C overlap each other
  // too, but two solids report nothing.
  a->transform().SetPosition({8, 0, 0.2f});  // touches B and C at once
  Steps(1);
  EXPECT_EQ(TakeTouches(), (Strings{"eaten by B", "B<-A"}))
      << "the pair under way finishes; A's pair with C, which left with A, is dropped";
  // Further steps show that the dropped pair with C was not merely put off.
  Steps(2);
  EXPECT_TRUE(TakeTouches().empty());
}

TEST_F(PhysicsTest, AFistMovedByItsKinematicParentReportsWhenItReachesTheTarget) {
  GameObject* fighter = Make("Fighter", {0, 1, 0});
  Shape<CapsuleCollider>(fighter, false);
  Body(fighter, true);
  GameObject* fist = Make("Fist", {0, 1, 0.6f}, fighter);
  Shape(fist, true)->radius = 0.2f;
  fist->AddComponent<TouchProbe>();
  GameObject* rival = Make("Rival", {0, 1, 3});
  Shape<CapsuleCollider>(rival, false);
  rival->AddComponent<TouchProbe>();
  Steps(1);
  // The fighter walks forward 0.1 per frame; the fist reaches the rival's capsule (radius 0.5)
  // once its front (0.6 + 0.2 ahead of the fighter) passes 2.5, and the fighter's own body
  // (radius 0.5) only later.
  int reportedAt = -1;
  for (int frame = 1; frame <= 20 && reportedAt < 0; ++frame) {
    // Only the parent is moved. The fist is carried along by it, and its trigger must follow
    // without being touched by the test.
    fighter->transform().Translate({0, 0, 0.1f});
    Steps(1);
    Strings calls = TakeTouches();
    if (!calls.empty()) {
      EXPECT_EQ(calls, (Strings{"Fist<-Rival", "Rival<-Fist"}));
      reportedAt = frame;
    }
  }
  // The fist's front is at 0.8 + 0.1 * frame, which is exactly 2.5 at frame 17, so rounding
  // decides between 17 and 18. The fighter's own body would need frame 20. If nothing was
  // reported, the value is still -1 and fails here.
  EXPECT_GE(reportedAt, 17);
  EXPECT_LE(reportedAt, 18);
}

// --- Steps and bodies --------------------------------------------------------------------------

TEST_F(PhysicsTest, FixedStepsFollowTheTimeScale) {
  struct Case {
    float timeScale;
    std::uint64_t steps;  // in one second of 60 frames
  };
  // A fixed step is 0.02 s of scaled time. One second of frames therefore gives 50 steps at scale
  // 1, 100 at scale 2 and 25 at scale 0.5, and at normal speed some frames take no step at all.
  for (Case c : {Case{1, 50}, Case{2, 100}, Case{0, 0}, Case{0.5f, 25}}) {
    SCOPED_TRACE(c.timeScale);
    GameObject* ball = Make("Ball", {0, 10, 0});
    Shape(ball, false);
    Body(ball);
    engine().SetTimeScale(c.timeScale);
    // The counter runs on from case to case, so only the difference is compared.
    std::uint64_t before = world().stepCount();
    Frames(60);
    EXPECT_EQ(world().stepCount() - before, c.steps);
    if (c.timeScale == 0) {
      EXPECT_EQ(ball->transform().position(), (Vec3{0, 10, 0})) << "frozen time moves nothing";
    } else {
      // Free fall for the scaled second: y = 10 - g t^2 / 2, to within a step's worth.
      float t = c.timeScale;
      // At scale 2 the ball falls for 2 s to 10 - 19.62 = -9.62, within 1.2. At 0.5 it reaches
      // about 8.77, within 0.075. There is no ground to stop it.
      EXPECT_NEAR(ball->transform().position().y, 10 - 9.81f * t * t / 2, 0.3f * t * t);
    }
    GameObject::Destroy(ball);
    engine().SetTimeScale(1);
    Frames(1);
  }
}

TEST_F(PhysicsTest, AFallingBodyComesToRestOnEveryKindOfGround) {
  struct Case {
    const char* what;
    std::function<void(MeshCollider&)> shape;
    float top;  // where the ground's top face is
  };
  // The shapes are centred on the object at height 0, so the top face is at half the thickness: a
  // box 2 high ends at 1, a mesh 1 high at 0.5.
  const Case kCases[] = {
      {"plane", [](MeshCollider& m) { m.size = {20, 0, 20}; }, 0.0f},
      {"box", [](MeshCollider& m) { m.size = {20, 2, 20}; }, 1.0f},
      {"mesh", [](MeshCollider& m) { m.mesh = Mesh::Box({20, 1, 20}); }, 0.5f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    GameObject* ground = Make("Ground", {0, 0, 0});
    c.shape(*ground->AddComponent<MeshCollider>());
    GameObject* ball = Make("Ball", {0, 4, 0});
    Shape(ball, false)->radius = 0.5f;
    Rigidbody* body = Body(ball);
    // This is 3.6 s, while the longest fall, from 4 to 0.5, takes about 0.85 s. The rest is time
    // for the ball to settle.
    Steps(180);
    // A resting sphere's centre is one radius above the surface, so on the box the ball stops at
    // 1.5.
    EXPECT_NEAR(ball->transform().position().y, c.top + 0.5f, 0.05f);
    EXPECT_NEAR(body->velocity().Length(), 0.0f, 0.05f);
    GameObject::Destroy(ground);
    GameObject::Destroy(ball);
    Steps(1);
  }
}

TEST_F(PhysicsTest, LockedRotationStaysLockedOnASlope) {
  struct Case {
    bool lockX, lockZ;
    bool upright;
  };
  for (Case c : {Case{true, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(c.lockX);
    GameObject* slope = Make("Slope", {0, 0, 0});
    slope->transform().SetRotation(Quat::Euler(0, 0, 25));
    slope->AddComponent<MeshCollider>()->size = {30, 1, 30};
    GameObject* crate = Make("Crate", {0, 2, 0});
    Shape<BoxCollider>(crate, false);
    Rigidbody* body = Body(crate);
    body->freezeRotationX = c.lockX;
    body->freezeRotationZ = c.lockZ;
    Steps(90);
    // This is the cosine of the crate's lean: 1 when upright, and about 0.906 when it lies flat on
    // the 25 degree slope, well below the 0.97 limit. Turning about the vertical axis doesn't
    // change it.
    float tilt = Vec3::Dot(crate->transform().up(), Vec3::Up());
    if (c.upright)
      EXPECT_NEAR(tilt, 1.0f, 1e-4f);
    else
      EXPECT_LT(tilt, 0.97f) << "free, the crate lies flat on the slope";
    GameObject::Destroy(slope);
    GameObject::Destroy(crate);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ABodyLockedInHeightIsNotLiftedByWhatItRunsInto) {
  // A fighter runs into another's body: free, it is shoved up over it; locked in height it
  // stays on the ground and slides round.
  for (bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "free");
    // At contact the centres are 1.2 apart with the runner's 0.5 higher, so the push is partly
    // upward. That lift is what the height lock has to cancel.
    GameObject* wall = Make("Block", {0, 0.1f, 0});  // lower than the runner: it rides up it
    Shape(wall, false)->radius = 0.6f;
    GameObject* runner = Make("Runner", {-2, 0.6f, 0});
    Shape(runner, false)->radius = 0.6f;
    Rigidbody* body = Body(runner);
    // There is no ground here, so gravity would pull the free runner down. With it off, only the
    // contact can change the height.
    body->useGravity = false;
    body->SetFreezeRotation(true);
    body->freezePositionY = locked;
    for (int i = 0; i < 60; ++i) {
      body->SetVelocity({4, 0, 0});  // as the steering writes it every frame
      Steps(1);
    }
    if (locked)
      EXPECT_NEAR(runner->transform().position().y, 0.6f, 1e-4f);
    else
      EXPECT_GT(runner->transform().position().y, 0.7f) << "shoved up over the block";
    GameObject::Destroy(wall);
    GameObject::Destroy(runner);
    Steps(1);
  }
}

TEST_F(PhysicsTest, ForcesChangeVelocityByTheirMode) {
  struct Case {
    ForceMode mode;
    Vec3 push;
    float velocityAtOnce;   // x, right after the call
    float velocityAfterStep;  // x, after one fixed step
  };
  // Impulse and VelocityChange act inside the call, while Force and Acceleration wait for the
  // step. Mass divides only Impulse, 4 / 2 = 2, and Force, 100 / 2 * 0.02 = 1; Acceleration gives
  // 50 * 0.02 = 1 whatever the mass.
  const Case kCases[] = {
      {ForceMode::Impulse, {4, 0, 0}, 2, 2},                   // mass 2
      {ForceMode::VelocityChange, {3, 0, 0}, 3, 3},
      {ForceMode::Force, {100, 0, 0}, 0, 100.0f / 2 * 0.02f},  // over one step
      {ForceMode::Acceleration, {50, 0, 0}, 0, 50 * 0.02f},
  };
  for (const Case& c : kCases) {
    GameObject* o = Make("Puck", {0, 0, 0});
    Shape(o, false);
    Rigidbody* body = Body(o);
    // The mass must be set before AddForce, because an impulse is turned into velocity during the
    // call.
    body->mass = 2;
    body->useGravity = false;
    body->AddForce(c.push, c.mode);
    EXPECT_NEAR(body->velocity().x, c.velocityAtOnce, 1e-4f);
    Steps(1);  // one fixed step
    EXPECT_NEAR(body->velocity().x, c.velocityAfterStep, 1e-3f);
    GameObject::Destroy(o);
    Steps(1);
  }
}

TEST_F(PhysicsTest, AnImpulseDisplacesABodyAndATeleportMovesItForGood) {
  Ground();
  GameObject* o = Make("Puck", {0, 0.5f, 0});
  Shape(o, false);
  Rigidbody* body = Body(o);
  body->SetFreezeRotation(true);
  Steps(10);
  body->AddForce({0, 0, 5}, ForceMode::Impulse);  // mass 1: 5 m/s
  // At 5 m/s, 30 steps of 0.02 s cover at most 3 m. The check asks for just over 1, which leaves
  // room for friction with the ground.
  Steps(30);
  EXPECT_GT(o->transform().position().z, 1.0f);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);

  // A position written from game code must win over the one the simulation holds. The velocity is
  // cleared as well, or the puck would slide on from its new place.
  o->transform().SetPosition({10, 0.5f, -10});
  body->SetVelocity({});
  Steps(5);
  EXPECT_NEAR(o->transform().position().x, 10, 0.01f);
  EXPECT_NEAR(o->transform().position().z, -10, 0.01f);
}

TEST_F(PhysicsTest, ForcesWithNonFiniteValuesAreRefused) {
  GameObject* o = Make("Puck", {0, 0, 0});
  Rigidbody* body = Body(o);
  // One NaN component is enough to refuse the whole push. The velocity stays zero and the error
  // names both the call and the object.
  body->AddForce({NAN, 0, 0}, ForceMode::Impulse);
  EXPECT_EQ(body->velocity(), Vec3{});
  EXPECT_TRUE(HasError({"AddForce", "Puck"})) << ErrorText();
}

// --- Queries --------------------------------------------------------------------------------

class PhysicsQueryTest : public PhysicsTest {
 protected:
  // Wall and Ball stand one behind the other on the z axis, on layers of their own, so a ray from
  // the origin meets the wall first and a mask can pick either. The ball is a trigger, and queries
  // are expected to find it like a solid.
  void SetUp() override {
    PhysicsTest::SetUp();
    wall = Make("Wall", {0, 0, 5});
    wall->SetLayer(8);
    Shape<BoxCollider>(wall, false);  // 1 m thick: its face at z 4.5
    ball = Make("Ball", {0, 0, 10});
    ball->SetLayer(9);
    Shape(ball, true);  // radius 0.5: its front at z 9.5
  }
  GameObject* wall = nullptr;
  GameObject* ball = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastHitsTheNearestColliderOnTheMask) {
  struct Case {
    const char* what;
    float maxDistance;
    std::uint32_t mask;
    const char* hits;  // nullptr: a miss
    float distance;
  };
  const float kInf = std::numeric_limits<float>::infinity();
  const Case kCases[] = {
      {"nearest of all", kInf, LayerMask::kAll, "Wall", 4.5f},
      {"the wall masked out", kInf, LayerMask::Of(9), "Ball", 9.5f},
      {"both masked out", kInf, LayerMask::Of(3), nullptr, 0},
      {"too short", 4.0f, LayerMask::kAll, nullptr, 0},
      {"just long enough", 4.6f, LayerMask::kAll, "Wall", 4.5f},
      {"no length", 0.0f, LayerMask::kAll, nullptr, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    // The direction has length 2 on purpose. The distances must still come out in world units, 4.5
    // and not 2.25, so the ray can't scale with its direction.
    bool any = Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, &hit);
    ASSERT_EQ(any, c.hits != nullptr);
    if (!any) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "a direction of no length meets nothing";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1})) << "nothing behind";
  // Standing on a face: a ray from the wall's face into it meets it at once.
  RaycastHit onFace;
  ASSERT_TRUE(Physics::Raycast({0, 0, 4.5f}, {0, 0, 1}, kInf, LayerMask::Of(8), &onFace)) << "a surface the ray starts on";
  EXPECT_NEAR(onFace.distance, 0.0f, 1e-3f);
  // The wall's far face is at z 5.5, so this ray starts just past it and points away.
  EXPECT_FALSE(Physics::Raycast({0, 0, 5.6f}, {0, 0, 1}, 3.0f, LayerMask::Of(8))) << "but not one behind it";
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsCollidersOnTheMask) {
  struct Case {
    const char* what;
    Vec3 center;
    float radius;
    std::uint32_t mask;
    Strings found;
  };
  // With radius 3 the sphere spans z 4.5 to 10.5 and meets both. With radius 1 it spans 6.5 to
  // 8.5, inside the gap between the wall's back at 5.5 and the ball's front at 9.5.
  const Case kCases[] = {
      {"both", {0, 0, 7.5f}, 3.0f, LayerMask::kAll, {"Wall", "Ball"}},
      {"the ball masked out", {0, 0, 7.5f}, 3.0f, LayerMask::Of(8), {"Wall"}},
      {"between them", {0, 0, 7.5f}, 1.0f, LayerMask::kAll, {}},
      {"inside the wall", {0, 0, 5}, 0.1f, LayerMask::kAll, {"Wall"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Strings names;
    for (Collider* col : Physics::OverlapSphere(c.center, c.radius, c.mask)) names.push_back(col->gameObject().name());
    EXPECT_EQ(names, c.found);
  }
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1).empty());
  EXPECT_TRUE(HasError({"OverlapSphere", "radius"})) << ErrorText();
}

TEST_F(PhysicsQueryTest, AFewShapesOnTheMaskAmongManyAreFoundAsTheWholeTreeFindsThem) {
  // Forty bananas around a player and a rival: a mask for the fighters' layer picks two shapes
  // (tested one by one), the whole mask the tree; both must agree, also after layers change,
  // shapes leave and new ones come.
  for (int i = 0; i < 40; ++i) {
    // Eight columns from x -4 to 3 and five rows from z 20 to 24 surround the player at z 22.
    GameObject* banana = Make("Banana", {static_cast<float>(i % 8) - 4, 0, 20 + static_cast<float>(i / 8)});
    Shape(banana, true)->radius = 0.3f;
  }
  GameObject* player = Make("Player", {0, 0, 22});
  player->SetLayer(12);
  Shape(player, false);
  GameObject* rival = Make("Rival", {30, 0, 22});
  rival->SetLayer(12);
  Shape(rival, false);
  auto names = [](std::uint32_t mask, float radius) {
    Strings out;
    for (Collider* c : Physics::OverlapSphere({0, 0, 22}, radius, mask))
      if (c->gameObject().layer() == 12) out.push_back(c->gameObject().name());
    return out;
  };
  EXPECT_EQ(names(LayerMask::Of(12), 5), Strings{"Player"});
  EXPECT_EQ(names(LayerMask::kAll, 5), Strings{"Player"});
  // Rival is 30 away, so radius 40 reaches it where radius 5 did not.
  EXPECT_EQ(names(LayerMask::Of(12), 40), (Strings{"Player", "Rival"}));
  rival->SetLayer(3);
  EXPECT_EQ(names(LayerMask::Of(12), 40), Strings{"Player"}) << "a layer change counts at once";
  player->SetActive(false);
  EXPECT_TRUE(names(LayerMask::Of(12), 40).empty()) << "a shape that left is not met";
  GameObject* late = Make("Late", {1, 0, 22});
  late->SetLayer(12);
  Shape(late, false);
  EXPECT_EQ(names(LayerMask::Of(12), 5), Strings{"Late"}) << "a new shape is met at once";
  Steps(1);
  EXPECT_EQ(names(LayerMask::Of(12), 5), Strings{"Late"}) << "and after a step made its nodes";
}

TEST_F(PhysicsQueryTest, QueriesSeeWhereGameCodeMovedThingsSinceTheStep) {
  Steps(1);
  wall->transform().SetPosition({0, 0, 20});
  RaycastHit hit;
  // No step has run since the move. A query using the positions of the last step would still hit
  // the wall at 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
}

TEST_F(PhysicsTest, SceneFilesNameLayersAndSetTheComponentsFields) {
  WriteScene("arena.json", nlohmann::json::parse(R"({"index": 2, "name": "Arena", "objects": [
    {"name": "Layers", "components": [{"type": "PhysicsLayers", "fields": {"names": ["Default", "", "Ground", "Fighters"]}}]},
    {"name": "Floor", "layer": 2, "components": [{"type": "MeshCollider", "fields": {"size": [20, 0, 20]}}]},
    {"name": "Monkey", "layer": 3, "position": [0, 3, 0], "components": [
      {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.6, "direction": 1}},
      {"type": "Rigidbody", "fields": {"mass": 3, "freezeRotationX": true, "freezeRotationZ": true}}]},
    {"name": "Banana", "position": [4, 0.3, 0], "components": [
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3, "center": [0, 0.1, 0]}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(2)) << ErrorText();
  Steps(2);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Fighters"), 3);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
  // A layer's number is its place in the names list, so Ground is bit 2 and Fighters bit 3: 4 + 8
  // = 0b1100.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Fighters"}), 0b1100u);
  RaycastHit hit;
  // Monkey is in the way of this ray, above the floor. It is on the Fighters layer, so the Ground
  // mask looks past it.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit, 100, LayerMask::GetMask({"Ground"})));
  EXPECT_EQ(hit.collider->gameObject().name(), "Floor");

  GameObject* monkey = GameObject::Find("Monkey");
  Component* body = monkey->GetComponent("Rigidbody");
  const TypeInfo* type = TypeRegistry::Global().FindFor(*body);
  ASSERT_NE(type->FindField("velocity"), nullptr);
  Value falling = type->FindField("velocity")->get(*body);
  // Element 1 is y. Two steps of gravity give about -9.81 * 0.04 = -0.39, clearly below the limit.
  EXPECT_LT(falling.AsList()[1].AsNumber(), -0.1) << "the scenario runner reads the fall";
  Steps(120);
  // The height of 1.6 includes the round ends, so the centre rests at half of it, 0.8.
  EXPECT_NEAR(monkey->transform().position().y, 0.8f, 0.05f) << "stands on the floor";
  const TypeInfo* capsule = TypeRegistry::Global().Find("CapsuleCollider");
  EXPECT_NE(capsule->FindField("isTrigger"), nullptr) << "the base's fields";
}

TEST_F(PhysicsTest, BadColliderFieldsInASceneAreErrorsNamingTheField) {
  WriteScene("bad.json", nlohmann::json::parse(R"({"index": 2, "name": "Bad", "objects": [
    {"name": "Rival", "components": [{"type": "CapsuleCollider", "fields": {"direction": 5}}]}]})"));
  WriteScene("bad2.json", nlohmann::json::parse(R"({"index": 3, "name": "Bad2", "objects": [
    {"name": "Rival", "components": [{"type": "SphereCollider", "fields": {"radius": -1}}]}]})"));
  // Each scene has a single bad field. Loading must fail, and the error must name both the file
  // and the field.
  EXPECT_FALSE(scenes().LoadSceneNow(2));
  EXPECT_TRUE(HasError({"bad.json", "direction"})) << ErrorText();
  EXPECT_FALSE(scenes().LoadSceneNow(3));
  EXPECT_TRUE(HasError({"bad2.json", "radius"})) << ErrorText();
}

}  // namespace
}  // namespace bb::test
