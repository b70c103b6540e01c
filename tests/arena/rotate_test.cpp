// The endless spin: how far the object turns over a given time for each loop mode and angle
// (whole angles beyond 360 degrees count in full), where it stands within a loop for an ease
// curve, and that it never stops.
#include <gtest/gtest.h>

#include <string>

#include "arena/rotate.h"
#include "support/arena_fixture.h"
#include "platform/tween.h"

namespace bb::test {
namespace {

class RotateTest : public ArenaTest {
 protected:
  /// Yaw in (-180, 180].
  static float Yaw(const GameObject* o) {
    float y = o->transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  /// Degrees turned about the vertical axis over `frames`, summed frame by frame (the pose
  /// alone cannot tell one turn from two).
  float Turned(GameObject* o, int frames) {
    float total = 0;
    float last = Yaw(o);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      float now = Yaw(o);
      float step = now - last;
      if (step > 180) step -= 360;
      if (step < -180) step += 360;
      total += step;
      last = now;
    }
    return total;
  }
  GameObject* Spinner(Vec3 axis, float duration, LoopType loop, Ease ease) {
    GameObject* o = Object("Spinner");
    auto* r = o->AddComponent<rotate>();
    r->rotationAxis = axis;
    r->duration = duration;
    r->loopType = loop;
    r->easeType = ease;
    return o;
  }
};

TEST_F(RotateTest, TurnsThroughTheWholeAngleInEveryLoopMode) {
  struct Case {
    std::string what;
    Vec3 axis;
    float duration;
    LoopType loop;
    int frames;
    float turned;
  };
  const Case cases[] = {
      {"default: one turn per 2 s", {0, 360, 0}, 2, LoopType::Restart, 120, 360},
      {"720: two turns per loop", {0, 720, 0}, 2, LoopType::Restart, 120, 720},
      {"720 over two loops", {0, 720, 0}, 2, LoopType::Restart, 240, 1440},
      {"the other way round", {0, -360, 0}, 1, LoopType::Restart, 60, -360},
      {"yoyo goes there and back", {0, 720, 0}, 2, LoopType::Yoyo, 240, 0},
      {"yoyo after one loop", {0, 720, 0}, 2, LoopType::Yoyo, 120, 720},
      {"incremental adds on", {0, 360, 0}, 1, LoopType::Incremental, 180, 1080},
      {"part of a turn, restarted", {0, 90, 0}, 1, LoopType::Restart, 30, 45},
  };
  for (const Case& c : cases) {
    GameObject* o = Spinner(c.axis, c.duration, c.loop, Ease::Linear);
    EXPECT_NEAR(Turned(o, c.frames), c.turned, 7.0f) << c.what;  // within about one frame's step
    GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(RotateTest, TheEaseCurveShapesEachLoop) {
  struct Case {
    Ease ease;
    int frames;  // of a 2-second loop
    float yaw;
  };
  const Case cases[] = {
      {Ease::Linear, 30, 90},      {Ease::Linear, 60, 180},  // a quarter and a half of a turn
      {Ease::InOutQuad, 30, 45},   {Ease::InOutQuad, 90, -45},
      {Ease::InQuad, 60, 90},
  };
  for (const Case& c : cases) {
    GameObject* o = Spinner({0, 360, 0}, 2, LoopType::Restart, c.ease);
    Frames(c.frames);
    float yaw = Yaw(o);
    if (c.yaw == 180 && yaw < 0) yaw += 360;
    EXPECT_NEAR(yaw, c.yaw, 1.5f) << EaseName(c.ease) << " after " << c.frames << " frames";
    GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(RotateTest, NeverStopsAndStandsStillAtTimeScaleZero) {
  GameObject* o = Spinner({0, 360, 0}, 2, LoopType::Restart, Ease::Linear);
  Run(60);
  EXPECT_EQ(Tween::CountOn(*o), 1);
  EXPECT_NEAR(Turned(o, 60), 180, 7.0f);
  Time::SetTimeScale(0);
  float before = Yaw(o);
  Frames(30);
  EXPECT_EQ(Yaw(o), before);
  Time::SetTimeScale(1);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

}  // namespace
}  // namespace bb::test
