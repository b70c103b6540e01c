// The clocks (scaled and real time, frame count) and delayed calls by name.
#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixture.h"

namespace bb::test {
namespace {

using ClockTest = EngineTest;

// The totals run on from row to row, so the steps can't be reordered alone. In the third, four
// frames of 0.25 s at scale 0.5 add 4 x 0.125 = 0.5 to the scaled time (1.0 to 1.5) and a full
// second to the real time (1.5 to 2.5).
TEST_F(ClockTest, ScaledTimeFollowsTheTimeScaleAndRealTimeIgnoresIt) {
  struct Step {
    float scale;
    int frames;
    double seconds;  // real length of each frame
    float delta, unscaledDelta;
    double time, realtime;  // totals after the step
  };
  const Step steps[] = {
      {1.0f, 10, 0.1, 0.1f, 0.1f, 1.0, 1.0},
      {0.0f, 5, 0.1, 0.0f, 0.1f, 1.0, 1.5},
      {0.5f, 4, 0.25, 0.125f, 0.25f, 1.5, 2.5},
      {2.0f, 1, 0.5, 1.0f, 0.5f, 2.5, 3.0},
  };
  EXPECT_EQ(Time::frameCount(), 0u);
  engine();
  EXPECT_EQ(Time::frameCount(), 0u);
  std::uint64_t frames = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.scale);
    Time::SetTimeScale(s.scale);
    EXPECT_FLOAT_EQ(Time::timeScale(), s.scale);
    Frames(s.frames, s.seconds);
    frames += s.frames;
    EXPECT_FLOAT_EQ(Time::deltaTime(), s.delta);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), s.unscaledDelta);
    // So tight a tolerance needs totals kept in double: ten additions of 0.1f would already be
    // about 1.5e-8 off.
    EXPECT_NEAR(Time::time(), s.time, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), s.realtime, 1e-9);
    EXPECT_EQ(Time::frameCount(), frames);
  }
}

TEST_F(ClockTest, BadTimeScalesAndFrameLengthsCountAsZero) {
  engine();
  for (float bad : {-1.0f, -0.0f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    Time::SetTimeScale(bad);
    // NaN equals nothing, itself included, so this passes only if the bad value was really
    // replaced.
    EXPECT_EQ(Time::timeScale(), 0.0f);
  }
  // Back to 1, so that a scaled time of 0 below comes from the frame's length and not from a scale
  // of 0.
  Time::SetTimeScale(1);
  for (double bad : {-1.0, std::nan("")}) {
    engine().Frame(bad);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0);
  }
  EXPECT_EQ(Time::frameCount(), 2u) << "such frames still count";
}

// The frame's delta must be in place before Update runs: 0.1 s at scale 0.5 reads as 0.05 in the
// first frame already.
TEST_F(ClockTest, ComponentsReadTheFramesClocks) {
  Probe* p = MakeProbe("Clock");
  std::vector<float> deltas;
  p->actions["Update"] = [&](Probe&) { deltas.push_back(Time::deltaTime()); };
  Time::SetTimeScale(0.5f);
  Frames(2, 0.1);
  EXPECT_EQ(deltas, (std::vector<float>{0.05f, 0.05f}));
}

// --- Delayed calls by name --------------------------------------------------------------------

class InvokeTest : public EngineTest {
 protected:
  // Counts the pings of the object named P only; another probe's are logged under its own name.
  // Counting leaves the log as it is, so it can be repeated until ClearCalls.
  int Pings() { return static_cast<int>(std::count(Calls().begin(), Calls().end(), "P.Probe:Ping")); }
};

// The expected frame is delay x 60 / scale: 0.5 s at scale 2 comes on frame 15. Zero and negative
// delays wait for the next frame. As floats, 0.1 and 4.3 lie slightly above their decimal values,
// so a strict comparison with a sum of 1/60 steps could fire a frame late, on 7 or 259.
TEST_F(InvokeTest, CallsTheOperationAfterThatMuchScaledTime) {
  struct Case {
    float delay, scale;
    int frames;  // frames of 1/60 s until the call; -1: none within 300
  };
  for (Case c : {Case{0.5f, 1, 30}, Case{0.1f, 1, 6}, Case{4.3f, 1, 258}, Case{0.5f, 2, 15}, Case{0.5f, 0, -1},
                  Case{0, 1, 1}, Case{-3, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.scale);
    Probe* p = MakeProbe("P");
    Time::SetTimeScale(c.scale);
    p->Invoke("Ping", c.delay);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    EXPECT_FALSE(p->IsInvoking("Add"));
    int at = -1;
    for (int i = 1; i <= 300 && at < 0; ++i) {
      Frames(1);
      if (Pings() > 0) at = i;
    }
    EXPECT_EQ(at, c.frames);
    // Only the call held by scale 0 is still pending after 300 frames.
    EXPECT_EQ(p->IsInvoking("Ping"), c.frames < 0);
    EXPECT_LE(Pings(), 1);
    Time::SetTimeScale(1);
    GameObject::Destroy(&p->gameObject());
    // Lets the destruction take effect, which also drops the call still pending in the scale 0
    // case, before the log is cleared for the next probe of the same name.
    Frames(1);
    ClearCalls();
  }
}

TEST_F(InvokeTest, RunsAfterTheFrameStepsByDueTimeThenRequestOrder) {
  Probe* p = MakeProbe("P");
  Probe* q = MakeProbe("Q");
  // Gets the probes' first frame over, so the log compared below holds only an ordinary frame.
  Frames(1);
  p->Invoke("Ping", 0.010f);
  q->Invoke("Ping", 0.005f);
  p->Invoke("Ping", 0.005f);
  p->Invoke("Add", 0);  // takes an argument: logged, not called
  ClearCalls();
  // One frame of about 16.7 ms covers all the delays. The two 5 ms calls go first, Q before P as
  // requested, then P's 10 ms call, although it was asked for first.
  Frames(1);
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe:Update", "Q.Probe:Update", "P.Probe:LateUpdate", "Q.Probe:LateUpdate",
                                  "Q.Probe:Ping", "P.Probe:Ping", "P.Probe:Ping"}));
  EXPECT_TRUE(HasError({"Probe.Add", "argument"})) << ErrorText();
  EXPECT_EQ(p->added, 0);
}

TEST_F(InvokeTest, GoesOnWhileTheObjectIsInactive) {
  Probe* p = MakeProbe("P");
  p->Invoke("Ping", 0.1f);
  p->gameObject().SetActive(false);
  // Six frames are 0.1 s, just when the call is due.
  Frames(6);
  EXPECT_EQ(Pings(), 1);
}

TEST_F(InvokeTest, IsDroppedWithItsComponent) {
  Probe* p = MakeProbe("P");
  p->Invoke("Ping", 0.1f);
  GameObject::Destroy(&p->gameObject());
  Frames(30);
  EXPECT_EQ(Pings(), 0);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(InvokeTest, CancelDropsEveryPendingCallOfThatComponentOnly) {
  Probe* p = MakeProbe("P");
  Probe* q = MakeProbe("Q");
  p->Invoke("Ping", 0.1f);
  p->Invoke("Ping", 0.2f);
  q->Invoke("Ping", 0.1f);
  p->CancelInvoke();
  EXPECT_FALSE(p->IsInvoking("Ping"));
  EXPECT_TRUE(q->IsInvoking("Ping"));
  // A third of a second, past both of P's delays.
  Frames(20);
  EXPECT_EQ(Pings(), 0);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Q.Probe:Ping"), 1);
}

TEST_F(InvokeTest, UnknownOperationIsLoggedNotCalled) {
  Probe* p = MakeProbe("P");
  p->Invoke("AcitvateCompletePanel", 0);
  Frames(1);
  EXPECT_TRUE(HasError({"Probe.AcitvateCompletePanel"})) << ErrorText();
  EXPECT_FALSE(p->IsInvoking("AcitvateCompletePanel"));
}

// Both calls are due in the same frame and Throw was requested first, so Ping runs only if the
// exception is caught around the single call.
TEST_F(InvokeTest, OperationThatThrowsIsLoggedAndOthersStillRun) {
  Probe* p = MakeProbe("P");
  p->Invoke("Throw", 0);
  p->Invoke("Ping", 0);
  Frames(1);
  EXPECT_TRUE(HasError({"Probe.Throw", "probe op failed"})) << ErrorText();
  EXPECT_EQ(Pings(), 1);
}

}  // namespace
}  // namespace bb::test
