// The camera director with virtual cameras: who is live, blends, following and falling back.
#include <algorithm>

#include "engine/render/camera_director.h"
#include "support/engine_fixture.h"
#include "platform/render.h"

namespace bb::test {
namespace {

// Drives one real camera through virtual cameras and checks where it ends up after a number of
// frames. Each test makes virtual cameras with a priority and a position, runs frames so that the
// director picks the live one, and compares the real camera's position with it. Priorities, active
// state and follow targets are then changed to see blends, damping and fallback.
class VirtualCameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // Set apart from every position the virtual cameras use, so a camera that was never driven is
    // easy to tell.
    camera->transform().SetPosition({0, 50, 0});
  }
  VirtualCamera* MakeVirtual(const std::string& name, int priority, Vec3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    auto* v = o->AddComponent<VirtualCamera>();
    v->Priority = priority;
    return v;
  }
  Vec3 CameraAt() const { return camera->transform().position(); }

  Camera* camera = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(VirtualCameraTest, TheHighestPriorityDrivesTheCameraAndFirstEnabledWinsTies) {
  struct Case {
    int a, b;
    const char* live;
  } cases[] = {{10, 20, "B"}, {30, 20, "A"}, {15, 15, "A"}, {-1, -5, "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.live);
    VirtualCamera* a = MakeVirtual("A", c.a, {1, 2, 3});
    VirtualCamera* b = MakeVirtual("B", c.b, {-4, 5, 6});
    Frames(1);
    ASSERT_NE(VirtualCamera::Live(), nullptr);
    EXPECT_EQ(VirtualCamera::Live()->gameObject().name(), c.live);
    // 40 frames are about 0.67 s, longer than the half-second blend.
    Frames(40);  // past any blend from the last case's camera
    ExpectNear(CameraAt(), VirtualCamera::Live()->transform().position());
    // Both must be gone before the next case, or the old pair would compete with the new one for
    // being live.
    GameObject::Destroy(&a->gameObject());
    GameObject::Destroy(&b->gameObject());
    Frames(1);
  }
}

TEST_F(VirtualCameraTest, NoneLiveLeavesTheCameraWhereItIs) {
  Frames(10);
  ExpectNear(CameraAt(), {0, 50, 0});
}

TEST_F(VirtualCameraTest, AChangeOfTheLiveOneBlendsOverHalfASecondEasingInAndOut) {
  MakeVirtual("Low", 10, {0, 0, 0});
  VirtualCamera* high = MakeVirtual("High", 5, {10, 0, 0});
  Frames(1);
  ExpectNear(CameraAt(), {0, 0, 0});  // the first live one cuts: nothing to blend from
  EXPECT_FALSE(render::CameraDirector::Of(engine()).blending());
  // Through the registry, as a scenario sets it.
  struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Value&) override { return nullptr; }
    GameObject* Self() override { return nullptr; }
  } noRefs;
  TypeRegistry::Global().Find("VirtualCamera")->FindField("Priority")->set(*high, Value(50), noRefs);
  std::vector<float> xs;
  // 30 frames of 1/60 s cover exactly the half second of the blend; index 14 is the state after 15
  // frames, at 0.25 s.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    xs.push_back(CameraAt().x);
  }
  // Sorted positions mean the camera never moves backwards or overshoots and returns.
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  EXPECT_LT(xs[2], 0.5f);              // slow start
  EXPECT_NEAR(xs[14], 5.0f, 0.6f);     // half way at half the time
  EXPECT_GT(xs[27], 9.5f);             // slow finish
  EXPECT_NEAR(xs[29], 10.0f, 1e-3f);   // there at 0.5 s
  EXPECT_FALSE(render::CameraDirector::Of(engine()).blending());
}

TEST_F(VirtualCameraTest, DisablingTheLiveOneFallsBackToTheNextWithABlend) {
  VirtualCamera* top = MakeVirtual("Top", 20, {0, 10, 0});
  MakeVirtual("Next", 10, {0, 0, 10});
  Frames(1);
  top->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live()->gameObject().name(), "Next");
  // One frame after the switch the blend must still be running; a cut would already have ended.
  EXPECT_TRUE(render::CameraDirector::Of(engine()).blending());
  Frames(40);
  ExpectNear(CameraAt(), {0, 0, 10});
  // The last one gone: the camera stays where it was put.
  GameObject::Find("Next")->SetActive(false);
  Frames(5);
  ExpectNear(CameraAt(), {0, 0, 10});
}

TEST_F(VirtualCameraTest, AFollowCameraTrailsItsTargetWithDampingAndLooksAtIt) {
  GameObject* player = GameObject::Create("Player");
  VirtualCamera* follow = MakeVirtual("Follow", 10, {});
  follow->follow = player;
  follow->lookAt = player;
  follow->followOffset = {0, 10, -10};
  follow->damping = 0.25f;
  Frames(1);
  ExpectNear(CameraAt(), {0, 10, -10});  // placed at once on its first frame
  player->transform().SetPosition({20, 0, 0});
  Frames(1);
  float firstStep = CameraAt().x;
  // The target jumped 20 units. The first frame must cover some of that, but no more than a
  // quarter.
  EXPECT_GT(firstStep, 0.5f);
  EXPECT_LT(firstStep, 5.0f);  // trails behind
  // Two seconds, eight times the damping value, leave the camera within 0.01 of its resting place.
  Frames(120);
  ExpectNear(CameraAt(), {20, 10, -10}, 0.01f);
  Vec3 f = camera->transform().forward();
  // From (20, 10, -10) to the player at (20, 0, 0) the direction is (0, -10, 10).
  ExpectNear(f, Vec3{0, -10, 10}.Normalized(), 0.01f);
}

TEST_F(VirtualCameraTest, ZeroDampingFollowsRigidlyAndAGoneTargetLeavesItInPlace) {
  GameObject* player = GameObject::Create("Player");
  VirtualCamera* follow = MakeVirtual("Follow", 10, {});
  follow->follow = player;
  follow->damping = 0;
  follow->followOffset = {0, 5, 0};
  Frames(1);
  player->transform().SetPosition({3, 0, 4});
  Frames(1);
  // With no damping a single frame gives the full result: target (3, 0, 4) plus offset (0, 5, 0).
  ExpectNear(CameraAt(), {3, 5, 4});
  GameObject::Destroy(player);
  Frames(3);
  // Losing the target neither drops the offset nor sends the camera to the origin; the last
  // position holds.
  ExpectNear(CameraAt(), {3, 5, 4});
}

}  // namespace
}  // namespace bb::test
