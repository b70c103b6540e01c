// Timed routines: when they run, what their waits count, and how they end.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bb::test {
namespace {

/// A routine local that notes when the coroutine frame holding it is destroyed.
struct FrameWitness {
  std::string name;
  // The local dies when the body finishes and also when a suspended coroutine frame is destroyed,
  // so one entry covers both ends. It goes straight into Calls() without the "R.Runner:" prefix
  // that Note entries carry.
  ~FrameWitness() { Calls().push_back(name + " frame freed"); }
};

/// A probe with routines to start.
class Runner : public Probe {
 public:
  // The tag is taken by value so that the coroutine frame owns it; a reference to the caller's
  // temporary would dangle after the first wait.
  Routine WaitThen(std::string tag, WaitKind kind, float seconds) {
    FrameWitness witness{tag};
    Note(tag + " begin");
    switch (kind) {
      case WaitKind::ScaledSeconds: co_await WaitForSeconds{seconds}; break;
      case WaitKind::RealSeconds: co_await WaitForRealSeconds{seconds}; break;
      default: co_await NextFrame{}; break;
    }
    // Reached only by being resumed; a routine stopped during its wait leaves "frame freed"
    // without this entry.
    Note(tag + " end");
  }
  /// Runs a step each frame, `steps` times.
  Routine Steps(std::string tag, int steps) {
    FrameWitness witness{tag};
    for (int i = 1; i <= steps; ++i) {
      // The wait comes before the note, so step i belongs to the i-th resume and starting the
      // routine notes nothing. No wait follows the last step, so the frame is freed right after
      // it.
      co_await NextFrame{};
      Note(tag + " step " + std::to_string(i));
    }
  }
  /// Switches its own object off in the middle of its run.
  Routine SwitchSelfOff() {
    FrameWitness witness{"self-off"};
    co_await NextFrame{};
    // OnDisable runs inside this call while the coroutine is still executing, so its frame has to
    // survive until the next suspension.
    gameObject().SetActive(false);
    Note("self-off went on to its wait");
    co_await NextFrame{};
    Note("self-off after the wait");
  }
  /// Switches its own object off and ends without another wait.
  Routine SwitchSelfOffAndReturn() {
    FrameWitness witness{"self-off-return"};
    gameObject().SetActive(false);
    // This makes the function a coroutine although it never waits; its whole body runs inside
    // StartRoutine.
    co_return;
  }
  Routine ThrowAfterWait(bool standardError) {
    FrameWitness witness{"thrower"};
    co_await NextFrame{};
    // The two throws cover an exception with a message and one, an int, that has no what() to log.
    if (standardError) throw std::runtime_error("routine went wrong");
    throw 42;
  }
  Routine ThrowAtOnce() {
    throw std::logic_error("failed before its first wait");
    // Never reached, but its presence makes the function a coroutine. Without it the throw would
    // escape from the plain call, before StartRoutine had a routine to guard.
    co_return;
  }
  /// On resume, stops every routine of the component and starts a long one instead.
  Routine Restarter() {
    co_await NextFrame{};
    Note("restarter resumed");
    // The stop also covers this running routine, whose body still goes on to its end. It must
    // precede the start below, or the replacement would be stopped too.
    StopAllRoutines();
    StartRoutine(WaitThen("replacement", WaitKind::ScaledSeconds, 10));
  }
  // Not a coroutine itself: it hands on the routine that WaitThen makes, which gives the
  // registered operation a member without parameters.
  Routine Blink() { return WaitThen("blink", WaitKind::NextFrame, 0); }
  Routine Outer() {
    Note("outer begin");
    StartRoutine(WaitThen("inner", WaitKind::NextFrame, 0));
    Note("outer after start");
    co_await NextFrame{};
    Note("outer end");
  }
};

class RoutineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::Global().Register<Runner>("Runner").Op("Blink", &Runner::Blink);
  }
  /// Frames until `call` is noted, up to `limit`; -1 if it never was.
  int FramesUntil(const std::string& call, int limit) {
    // Looks after each frame, so the result counts frames from 1. An entry left from before the
    // call would give 1 at once, so callers clear the calls first.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (std::find(Calls().begin(), Calls().end(), call) != Calls().end()) return i;
    }
    return -1;
  }
  bool Noted(const std::string& call) { return std::find(Calls().begin(), Calls().end(), call) != Calls().end(); }
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
  Runner* r = MakeProbe<Runner>("R");
  ClearCalls();
  r->StartRoutine(r->WaitThen("w", WaitKind::NextFrame, 0));
  EXPECT_EQ(TakeCalls(), (Strings{"R.Runner:w begin"}));
}

TEST_F(RoutineTest, EachWaitCountsItsOwnClock) {
  struct Case {
    const char* what;
    WaitKind kind;
    float seconds;
    float timeScale;
    int frames;  // frames of 1/60 s until the routine resumes; -1: not within 200
  };
  // At 1/60 s a frame, 0.5 s takes 30 frames, and 15 at double speed because each frame then
  // counts 2/60 s. A tenth of a second lies exactly on the sixth frame, where rounding could tip
  // it to a seventh. Zero and NaN must resume on the next frame, neither at once nor never.
  const Case cases[] = {
      {"scaled seconds", WaitKind::ScaledSeconds, 0.5f, 1.0f, 30},
      {"scaled seconds, double speed", WaitKind::ScaledSeconds, 0.5f, 2.0f, 15},
      {"a tenth of a second", WaitKind::ScaledSeconds, 0.1f, 1.0f, 6},
      {"a tenth of a real second", WaitKind::RealSeconds, 0.1f, 1.0f, 6},
      {"scaled seconds, frozen", WaitKind::ScaledSeconds, 0.5f, 0.0f, -1},
      {"real seconds", WaitKind::RealSeconds, 0.5f, 1.0f, 30},
      {"real seconds, frozen", WaitKind::RealSeconds, 0.5f, 0.0f, 30},
      {"real seconds, double speed", WaitKind::RealSeconds, 0.5f, 2.0f, 30},
      {"zero seconds", WaitKind::ScaledSeconds, 0.0f, 1.0f, 1},
      {"NaN seconds", WaitKind::ScaledSeconds, std::nanf(""), 1.0f, 1},
      {"next frame", WaitKind::NextFrame, 0.0f, 1.0f, 1},
      {"next frame, frozen", WaitKind::NextFrame, 0.0f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runner* r = MakeProbe<Runner>("R");
    Frames(1);
    Time::SetTimeScale(c.timeScale);
    ClearCalls();
    r->StartRoutine(r->WaitThen("w", c.kind, c.seconds));
    EXPECT_EQ(FramesUntil("R.Runner:w end", 200), c.frames);
    // The time scale outlives the probe, so it is put back before the next case. The frame after
    // Destroy lets the old "R" go before another is made.
    Time::SetTimeScale(1);
    GameObject::Destroy(&r->gameObject());
    Frames(1);
  }
}

TEST_F(RoutineTest, RoutinesResumeAfterTheFramesUpdateAndLateUpdate) {
  Runner* r = MakeProbe<Runner>("R");
  Frames(1);
  r->StartRoutine(r->Steps("s", 2));
  ClearCalls();
  Frames(2);
  EXPECT_EQ(TakeCalls(), (Strings{"R.Runner:Update", "R.Runner:LateUpdate", "R.Runner:s step 1",
                                  "R.Runner:Update", "R.Runner:LateUpdate", "R.Runner:s step 2",
                                  "s frame freed"}));
}

TEST_F(RoutineTest, RoutineStartedByAnOperationRuns) {
  Runner* r = MakeProbe<Runner>("R");
  ClearCalls();
  EXPECT_TRUE(CallOperation(*r, "Blink"));
  // Blink merely returns a routine, so this entry can appear only if calling the operation also
  // starts what it returned.
  EXPECT_EQ(FramesUntil("R.Runner:blink end", 3), 1);
}

TEST_F(RoutineTest, EndingTheObjectsActivityEndsItsRoutinesForGood) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> end;
  };
  const Case cases[] = {
      {"object switched off", [](GameObject& o) { o.SetActive(false); }},
      {"parent switched off", [](GameObject& o) { o.transform().parent()->SetActive(false); }},
      {"object destroyed", [](GameObject& o) { GameObject::Destroy(&o); }},
      {"routines stopped", [](GameObject& o) { o.GetComponent<Runner>()->StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = GameObject::Create("Parent");
    Runner* r = MakeProbe<Runner>("R", parent);
    Frames(1);
    // Six frames long: still waiting when the case ends it, yet it would finish well within the 30
    // frames run later if it had survived. The 100 steps below likewise outlast the test.
    r->StartRoutine(r->WaitThen("w", WaitKind::ScaledSeconds, 0.1f));
    r->StartRoutine(r->Steps("s", 100));
    Frames(1);
    ClearCalls();
    c.end(r->gameObject());
    Frames(1);  // a destroyed object lives on to the end of this frame
    // After the destroy case the child is gone, hence the null checks; the other cases get parent
    // and child switched on again.
    if (GameObject* o = engine().FindAny("Parent")) {
      o->SetActive(true);
      if (GameObject* child = o->transform().Find("R")) child->SetActive(true);
    }
    Frames(30);
    // Both coroutine frames are gone (their locals destroyed) and nothing ran after that, not
    // even once the object was active again.
    Strings calls = TakeCalls();
    for (const char* tag : {"w", "s"}) {
      auto freed = std::find(calls.begin(), calls.end(), std::string(tag) + " frame freed");
      ASSERT_NE(freed, calls.end()) << tag;
      // Searching with rfind from position 0 is a starts-with test, so 0 means the routine itself
      // noted something. The space after the tag keeps "s" from matching a longer word.
      for (auto it = freed; it != calls.end(); ++it)
        EXPECT_NE(it->rfind(std::string("R.Runner:") + tag + " ", 0), 0u) << *it;
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "R.Runner:w end"), 0);
    GameObject::Destroy(engine().FindAny("Parent"));
    Frames(1);
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDropsTheRoutine) {
  Runner* r = MakeProbe<Runner>("R", nullptr, false);
  ClearCalls();
  r->StartRoutine(r->WaitThen("w", WaitKind::NextFrame, 0));
  EXPECT_TRUE(Calls().empty()) << "not even the part before the first wait runs";
  // Activating the object later must not revive a routine that was dropped when it was started.
  r->gameObject().SetActive(true);
  Frames(3);
  EXPECT_FALSE(Noted("R.Runner:w begin"));
  EXPECT_FALSE(Noted("R.Runner:w end"));
}

TEST_F(RoutineTest, RoutineThatSwitchesItsOwnObjectOffIsEndedSafely) {
  Runner* r = MakeProbe<Runner>("R");
  Frames(1);
  r->StartRoutine(r->SwitchSelfOff());
  ClearCalls();
  Frames(1);
  // It runs on to its next wait (it cannot be stopped in the middle of a step), then ends.
  EXPECT_EQ(TakeCalls(), (Strings{"R.Runner:Update", "R.Runner:LateUpdate", "R.Runner:OnDisable",
                                  "R.Runner:self-off went on to its wait", "self-off frame freed"}));
  r->gameObject().SetActive(true);
  Frames(3);
  EXPECT_FALSE(Noted("R.Runner:self-off after the wait"));
}

TEST_F(RoutineTest, RoutineThatSwitchesItsObjectOffBeforeItsFirstWaitIsEndedSafely) {
  Runner* r = MakeProbe<Runner>("R");
  ClearCalls();
  r->StartRoutine(r->SwitchSelfOffAndReturn());
  // No frame has run yet: the switch-off, the end of the body and the freeing of its frame happen
  // within StartRoutine.
  EXPECT_EQ(TakeCalls(), (Strings{"R.Runner:OnDisable", "self-off-return frame freed"}));
  EXPECT_FALSE(r->gameObject().activeSelf());
  Frames(2);
}

TEST_F(RoutineTest, ExceptionsEscapingARoutineAreLoggedAndTheFrameGoesOn) {
  Runner* r = MakeProbe<Runner>("R");
  Probe* other = MakeProbe("Other");
  Frames(1);
  r->StartRoutine(r->ThrowAfterWait(true));
  r->StartRoutine(r->ThrowAfterWait(false));
  r->StartRoutine(r->ThrowAtOnce());
  // Checked before any frame runs, because this routine throws inside StartRoutine, while the
  // other two throw when they are resumed.
  EXPECT_TRUE(HasError({"routine", "Runner", "failed before its first wait"})) << ErrorText();
  ClearCalls();
  Frames(1);
  EXPECT_TRUE(HasError({"routine", "Runner", "routine went wrong"})) << ErrorText();
  EXPECT_TRUE(HasError({"routine", "not a std::exception"})) << ErrorText();
  // One for each ThrowAfterWait; ThrowAtOnce holds no witness.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "thrower frame freed"), 2);
  Frames(1);
  EXPECT_TRUE(Noted("Other.Probe:Update"));
  (void)other;
}

TEST_F(RoutineTest, RoutineStartedAfterStoppingOthersWaitsItsOwnTime) {
  Runner* r = MakeProbe<Runner>("R");
  Frames(1);
  // Started first, with "s" and "t" due in the same frame, so its stop has to reach routines still
  // waiting for their turn in that pass.
  r->StartRoutine(r->Restarter());
  r->StartRoutine(r->Steps("s", 5));
  r->StartRoutine(r->Steps("t", 5));
  ClearCalls();
  Frames(1);
  EXPECT_TRUE(Noted("R.Runner:restarter resumed"));
  EXPECT_TRUE(Noted("R.Runner:replacement begin"));
  EXPECT_FALSE(Noted("R.Runner:replacement end"));
  EXPECT_FALSE(Noted("R.Runner:s step 1"));
  EXPECT_FALSE(Noted("R.Runner:t step 1"));
  // Ten seconds at 60 frames a second, counted from the frame after the one in which it was
  // started; that frame's own time must not count.
  EXPECT_EQ(FramesUntil("R.Runner:replacement end", 700), 600);
}

TEST_F(RoutineTest, RoutineStartedInsideARoutineRunsAtOnce) {
  Runner* r = MakeProbe<Runner>("R");
  ClearCalls();
  r->StartRoutine(r->Outer());
  // The inner routine runs to its first wait before StartRoutine returns to the outer one, hence
  // its place between the two outer entries.
  EXPECT_EQ(TakeCalls(), (Strings{"R.Runner:outer begin", "R.Runner:inner begin", "R.Runner:outer after start"}));
  Frames(1);
  EXPECT_TRUE(Noted("R.Runner:outer end"));
  EXPECT_TRUE(Noted("R.Runner:inner end"));
}

}  // namespace
}  // namespace bb::test
