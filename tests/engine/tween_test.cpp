// Tweens: ease curves at known points, loop modes, whole-angle rotations, several tweens on one
// object, destroyed targets, delays, completion, kill and complete by target, bad numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.h"
#include "platform/tween.h"

namespace bb::test {
namespace {

// Steps the engine frame by frame and reads the target's transform back to see what each tween has
// written. The EaseCurves tests need no engine and call the curve and name functions directly. The
// fixture tests create an object, start tweens on it, run some seconds of frames and compare scale
// or yaw with values worked out from the curve. Run times mostly go a little past a tween's end,
// so that rounding to whole frames cannot leave it unfinished.
class TweenTest : public EngineTest {
 protected:
  // Starts the engine before creating the object. Tests call it repeatedly, so several objects may
  // share the name "Thing"; they are told apart by pointer.
  GameObject* Thing() {
    engine();
    return GameObject::Create("Thing");
  }
  /// Runs `seconds` of 1/60-second frames.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  // Folds readings above 180 into negative angles, so 270 reads as -90 and a small turn to the
  // left does not look like a large one to the right.
  static float Yaw(GameObject* o) {
    float y = o->transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

TEST(EaseCurves, ValuesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // InOutQuad at 0.25 is 2 × 0.25² = 0.125. Back and elastic curves leave the 0 to 1 range on the
  // way, as InBack does with -0.0877. The last two rows show time being clamped: OutQuad without a
  // clamp would give -3 at -1 and 0 at 2.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutBack, 0.5f, 0.5f},     {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},   {Ease::OutQuad, -1.0f, 0.0f},      {Ease::OutQuad, 2.0f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  // Counts on the enumerators running without gaps from 0 to InOutBounce. An ease placed after it
  // would not be visited here.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    // Compared exactly, with no tolerance: a curve that missed 0 or 1 slightly would keep a tween
    // from starting or ending on its exact values.
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f) << EaseName(static_cast<Ease>(e));
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f) << EaseName(static_cast<Ease>(e));
    EXPECT_EQ(EaseValue(static_cast<Ease>(e), std::nanf("")), 0.0f) << "NaN reads as the start";
  }
}

TEST(EaseCurves, NamesReadBackAndUnknownOnesAreRefused) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease out{};
    ASSERT_TRUE(EaseFromName(EaseName(static_cast<Ease>(e)), out));
    EXPECT_EQ(out, static_cast<Ease>(e));
  }
  Ease ease{};
  // Case is ignored when a name is read.
  EXPECT_TRUE(EaseFromName("outquad", ease));
  EXPECT_EQ(ease, Ease::OutQuad);
  EXPECT_FALSE(EaseFromName("Wobble", ease));
  struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Value&) override { return nullptr; }
    GameObject* Self() override { return nullptr; }
  } refs;
  // EaseFromName reports an unknown name by returning false; the codec turns the same case into a
  // FieldError. A plain number is refused for a loop type as well.
  EXPECT_THROW(ValueCodec<Ease>::Decode(Value("Wobble"), ease, refs), FieldError);
  LoopType loop{};
  ValueCodec<LoopType>::Decode(Value("yoyo"), loop, refs);
  EXPECT_EQ(loop, LoopType::Yoyo);
  EXPECT_THROW(ValueCodec<LoopType>::Decode(Value(3), loop, refs), FieldError);
}

TEST_F(TweenTest, ScaleTweenEasesOutQuadraticallyByDefaultAndEndsOnTheTarget) {
  GameObject* o = Thing();
  int done = 0;
  TweenHandle h = Tween::ScaleTo(*o, 3.0f, 1.0f).OnComplete([&] { ++done; });
  Run(0.5);
  EXPECT_NEAR(o->transform().localScale().x, 2.5f, 1e-3f) << "1 + 2 × 0.75";
  EXPECT_EQ(o->transform().localScale().x, o->transform().localScale().z) << "uniform";
  EXPECT_TRUE(h.IsActive());
  Run(0.6);
  EXPECT_EQ(o->transform().localScale(), Vec3(3, 3, 3));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
  Run(1);
  EXPECT_EQ(done, 1) << "the callback runs once";
}

TEST_F(TweenTest, LoopModes) {
  struct Case {
    LoopType loop;
    float atQuarterPastOne;  // 1.25 s into a 1-second linear tween from 1 to 2
    float afterTwoLoops;
  };
  // At 1.25 s the second loop is a quarter done. Restart is back at 1 and adds 0.25, Yoyo runs
  // down from 2 to 1.75, and Incremental goes on from 2 to 2.25. After both loops they rest at 2,
  // 1 and 3.
  const Case cases[] = {
      {LoopType::Restart, 1.25f, 2.0f},
      {LoopType::Yoyo, 1.75f, 1.0f},
      {LoopType::Incremental, 2.25f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LoopTypeName(c.loop));
    GameObject* o = Thing();
    int done = 0;
    // With two loops the callback still runs once, after the last loop and not after each.
    Tween::ScaleTo(*o, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.loop).OnComplete([&] { ++done; });
    Run(1.25);
    EXPECT_NEAR(o->transform().localScale().y, c.atQuarterPastOne, 1e-3f);
    Run(1.0);
    EXPECT_NEAR(o->transform().localScale().y, c.afterTwoLoops, 1e-6f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::CountOn(*o), 0);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
  GameObject* o = Thing();
  // A loop count of -1 has no end, so the handle stays active however long the test runs.
  TweenHandle h = Tween::ScaleTo(*o, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  Run(10.25);
  EXPECT_TRUE(h.IsActive());
  EXPECT_NEAR(o->transform().localScale().x, 1 + 20.5f, 1e-2f) << "twenty loops and a half, each adding 1";
}

TEST_F(TweenTest, RotationTurnsThroughTheWholeAngleInBeyond360Mode) {
  struct Case {
    RotateMode mode;
    Vec3 target;
    float turned;  // degrees of yaw turned in total
  };
  const Case cases[] = {
      {RotateMode::FastBeyond360, {0, 720, 0}, 720},
      {RotateMode::FastBeyond360, {0, 360, 0}, 360},
      {RotateMode::FastBeyond360, {0, -90, 0}, -90},
      {RotateMode::Fast, {0, 720, 0}, 0},   // the same rotation as the start: no way to go
      {RotateMode::Fast, {0, 270, 0}, -90}, // the short way round
  };
  for (const Case& c : cases) {
    GameObject* o = Thing();
    Tween::RotateTo(*o, c.target, 2.0f, c.mode).SetEase(Ease::Linear);
    float turned = 0, last = 0;
    // 130 frames are about 2.17 s, enough for the 2 s tween. The fastest case turns 720° in 120
    // frames, 6° a frame, far below the 180° at which a step's direction would become ambiguous.
    for (int i = 0; i < 130; ++i) {
      Frames(1);
      float step = Yaw(o) - last;
      // Undoes the jump where yaw wraps: going from 178 to -176 reads as -354, and adding 360
      // gives the true step of 6.
      if (step > 180) step -= 360;
      if (step < -180) step += 360;
      turned += step;
      last = Yaw(o);
    }
    EXPECT_NEAR(turned, c.turned, 0.05f) << "to " << c.target.y;
  }
}

TEST_F(TweenTest, SpinnerLoopsForeverAtConstantSpeed) {
  GameObject* o = Thing();
  Tween::RotateTo(*o, {0, 360, 0}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
  Run(4.5);
  EXPECT_NEAR(Yaw(o), 90.0f, 0.1f) << "two and a quarter turns";
  EXPECT_EQ(Tween::CountOn(*o), 1);
}

TEST_F(TweenTest, SeveralTweensOnOneObjectRunTogether) {
  GameObject* o = Thing();
  Tween::ScaleTo(*o, 2.0f, 1.0f);
  Tween::RotateTo(*o, {0, 90, 0}, 1.0f);
  EXPECT_EQ(Tween::CountOn(*o), 2);
  Run(1.1);
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
  EXPECT_NEAR(Yaw(o), 90.0f, 1e-3f);

  // Two scale tweens: the later one starts from where the first had got (one frame on from
  // here, when it begins) and writes last.
  Tween::ScaleTo(*o, 4.0f, 4.0f);
  // A quarter of the way through, the quadratic ease-out stands at 0.4375, so the scale has gone
  // from 2 to about 2.875.
  Run(1.0);
  Tween::ScaleTo(*o, 5.0f, 4.0f).SetEase(Ease::Linear);
  float started = o->transform().localScale().x;
  Run(2.0);
  // The later tween should be near 3.94 here, while the earlier one alone would be at 3.875. The
  // tolerance is tight enough to tell which of them wrote last.
  EXPECT_NEAR(o->transform().localScale().x, started + (5 - started) * 0.5f, 0.02f);
  Run(2.1);
  EXPECT_EQ(o->transform().localScale().x, 5.0f);
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweensWithoutCallbacks) {
  GameObject* o = Thing();
  GameObject* other = Thing();
  int done = 0;
  TweenHandle h = Tween::ScaleTo(*o, 2.0f, 1.0f).OnComplete([&] { ++done; });
  Tween::RotateTo(*o, {0, 90, 0}, 1.0f);
  Tween::ScaleTo(*other, 2.0f, 1.0f);
  Run(0.2);
  GameObject::Destroy(o);
  // Runs well past the one-second duration, so a tween that had outlived its target would have
  // completed and raised the count.
  Run(1.5);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(done, 0);
  h.SetEase(Ease::Linear).SetLoops(3).Kill(true);  // a stale handle does nothing
  EXPECT_EQ(other->transform().localScale(), Vec3(2, 2, 2)) << "the others go on";
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItBegins) {
  GameObject* o = Thing();
  int done = 0;
  Tween::ScaleTo(*o, 3.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++done; });
  Run(0.4);
  EXPECT_EQ(o->transform().localScale(), Vec3(1, 1, 1));
  o->transform().SetLocalScale({2, 2, 2});  // moved meanwhile: the tween starts from here
  Run(0.6);                                 // 0.5 s into the tween
  // Half way from 2 to 3. Had the start value been taken when the tween was created, this would
  // read 2, half way from 1 to 3.
  EXPECT_NEAR(o->transform().localScale().x, 2.5f, 1e-3f);
  EXPECT_EQ(done, 0);
  Run(0.55);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(o->transform().localScale().x, 3.0f);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
  GameObject* o = Thing();
  int done = 0;
  Tween::ScaleTo(*o, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Tween::RotateTo(*o, {0, 45, 0}, 1.0f).OnComplete([&] { ++done; });
  Run(0.5);
  // Returns how many tweens it finished. Each one jumps to its end value and runs its callback, so
  // the count below reaches 2.
  EXPECT_EQ(Tween::Complete(*o), 2);
  EXPECT_EQ(o->transform().localScale().x, 3.0f);
  EXPECT_NEAR(Yaw(o), 45.0f, 1e-3f);
  EXPECT_EQ(done, 2);

  Tween::ScaleTo(*o, 5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Run(0.5);
  EXPECT_EQ(Tween::Kill(*o), 1);
  Run(1);
  // Half way from 3 to 5. Unlike Complete, this kill runs no callback, so the count stays at 2.
  EXPECT_NEAR(o->transform().localScale().x, 4.0f, 1e-3f) << "a kill leaves it where it was";
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Tween::Kill(*o), 0);
}

TEST_F(TweenTest, CallbacksMayStartTweens) {
  GameObject* o = Thing();
  Tween::ScaleTo(*o, 2.0f, 0.5f).OnComplete([o] { Tween::ScaleTo(*o, 1.0f, 0.5f); });
  // The first tween ends at 0.5 s, so the one tween counted now is the one its callback started.
  Run(0.55);
  EXPECT_EQ(Tween::CountOn(*o), 1);
  Run(0.6);
  EXPECT_EQ(o->transform().localScale().x, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensStill) {
  GameObject* o = Thing();
  Tween::ScaleTo(*o, 3.0f, 1.0f);
  Run(0.25);
  Time::SetTimeScale(0);
  // Lets one frame pass at time scale zero before taking the values that must then hold.
  Frames(1);
  Vec3 held = o->transform().localScale();
  std::uint64_t moved = o->transform().changeCount();
  Run(2);
  EXPECT_EQ(o->transform().localScale(), held);
  // The count shows that a held tween does not even write the same scale again, which would mark
  // the object as moved.
  EXPECT_EQ(o->transform().changeCount(), moved);
  Time::SetTimeScale(1);
  Run(1);
  EXPECT_EQ(o->transform().localScale().x, 3.0f);
}

TEST_F(TweenTest, BadNumbersMakeNoTweenAndSayWhy) {
  GameObject* o = Thing();
  // Each refused tween returns an inactive handle and logs one error, hence three errors below.
  // One bad component is enough to refuse a whole rotation.
  EXPECT_FALSE(Tween::ScaleTo(*o, std::nanf(""), 1.0f).IsActive());
  EXPECT_FALSE(Tween::RotateTo(*o, {0, INFINITY, 0}, 1.0f).IsActive());
  EXPECT_FALSE(Tween::ScaleTo(*o, 2.0f, std::nanf("")).IsActive());
  EXPECT_EQ(Errors().size(), 3u) << ErrorText();
  EXPECT_TRUE(HasError({"Scale tween", "Thing", "finite"})) << ErrorText();

  // A negative duration is no time at all: the end value in the next frame.
  Tween::ScaleTo(*o, 2.0f, -1.0f).SetDelay(-3.0f);
  // The delay of -3 counts as no wait too, otherwise the scale would not be there after a single
  // frame.
  Frames(1);
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
  Run(1);
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace bb::test
