// The order of one frame's phases, the fixed step, which hooks the engine calls at all, and the
// app-pause hook's rules.
#include <gtest/gtest.h>

#include <thread>

#include "support/engine_fixture.h"

namespace bb::test {
namespace {

/// Notes its per-frame hooks, a routine step and a delayed call.
class Stepper : public Component {
 public:
  // Lets a test count steps over many frames without going through the call log.
  int fixedSteps = 0;
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedSteps;
    Note("FixedUpdate");
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  // Registered under this name in the fixture's SetUp, so that Invoke can be given it as text.
  void Delayed() { Note("Invoke"); }
  // Waits before its first note, so "Routine" appears when the engine resumes routines and not
  // while the routine is being started. The loop has no end of its own.
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame{};
      Note("Routine");
    }
  }
  // Writes entries such as "S:Update" to the log the subsystems write to as well, so one
  // comparison covers the order of both.
  void Note(const std::string& what) { Calls().push_back(gameObject().name() + ":" + what); }
};

/// Overrides nothing per frame (a banana, a rock).
class Still : public Component {};
/// Overrides a hook privately: the engine must not miss it.
class Private : public Component {
  // Hook detection has to see this from outside the class, where the member cannot be named.
  void Update() override {}
};
// Declares nothing itself, so whatever hooks it reports must come from its base.
class FromStepper : public Stepper {};

// Registers Stepper by name for the tests that start a method or add a component by text, and
// offers a way to log when an engine phase runs.
class FramePhasesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TypeRegistry::Global().Register<Stepper>("Stepper").Op("Delayed", &Stepper::Delayed);
  }
  /// A subsystem that notes when its phase runs.
  void Watch(Phase phase, const char* name) {
    // The callback keeps the bare pointer, so the name must outlive the subsystem, as a string
    // literal does.
    engine().AddSubsystem(CallbackSubsystem::Make(name, phase, [name] { Calls().push_back(name); }));
  }
};

TEST_F(FramePhasesTest, OneFrameRunsThePhasesInTheDocumentedOrder) {
  Watch(Phase::Input, "input");
  Watch(Phase::FixedStep, "physics");
  Watch(Phase::Contacts, "contacts");
  Watch(Phase::Navigation, "navigation");
  Watch(Phase::Animation, "animation");
  Watch(Phase::SceneSwitch, "scene switch");
  Watch(Phase::Render, "render");
  auto* s = MakeProbe<Stepper>("S");
  s->StartRoutine(s->EveryFrame());
  // A delay of zero does not mean an immediate call: it still waits for its place in the frame,
  // after the routines.
  s->Invoke("Delayed", 0);
  // Drops whatever the setup logged, so the comparison sees the frame alone.
  ClearCalls();
  // One frame of exactly one fixed step.
  Frames(1, Time::fixedDeltaTime);
  EXPECT_EQ(TakeCalls(), (Strings{"input", "S:Start", "S:FixedUpdate", "physics", "contacts", "S:Update",
                                  "navigation", "animation", "S:LateUpdate", "S:Routine", "S:Invoke",
                                  "scene switch", "render"}));
}

TEST_F(FramePhasesTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  auto* s = MakeProbe<Stepper>("S");
  Frames(60);  // one second at 60 frames per second
  // One second gives 50 steps, so a fixed step is 0.02 seconds long.
  EXPECT_EQ(s->fixedSteps, 50);
  // At scale zero game time stands still: frames go on, but no time builds up towards another
  // step.
  engine().SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(s->fixedSteps, 50);
  engine().SetTimeScale(2);
  Frames(30);  // half a second of real time is a whole second of game time
  // 30 frames are 0.5 seconds, doubled to 1 second of game time, which adds 50 steps to the
  // earlier 50.
  EXPECT_EQ(s->fixedSteps, 100);
}

TEST_F(FramePhasesTest, FixedUpdateWaitsForStartAndStopsWhileDisabled) {
  auto* s = MakeProbe<Stepper>("S", nullptr, false);
  Frames(10);
  EXPECT_EQ(s->fixedSteps, 0);
  s->gameObject().SetActive(true);
  ClearCalls();
  Frames(1, Time::fixedDeltaTime);
  // One FixedUpdate and no more: the steps that passed while the object was inactive are not made
  // up for. Start still comes before it.
  EXPECT_EQ(TakeCalls(), (Strings{"S:Start", "S:FixedUpdate", "S:Update", "S:LateUpdate"}));
  s->gameObject().SetActive(false);
  Frames(10);
  // The count stays at the single step made while the object was active.
  EXPECT_EQ(s->fixedSteps, 1);
}

TEST_F(FramePhasesTest, TheEngineKnowsWhichHooksAClassOverrides) {
  EXPECT_EQ(HooksOf<Still>(), 0u);
  // The mask covers engine hooks alone, so Delayed and EveryFrame add no bit to it.
  EXPECT_EQ(HooksOf<Stepper>(), kHookStart | kHookFixedUpdate | kHookUpdate | kHookLateUpdate | kHookPause);
  EXPECT_EQ(HooksOf<FromStepper>(), HooksOf<Stepper>()) << "hooks come with the base class";
  EXPECT_TRUE(HooksOf<Private>() & kHookUpdate) << "a private override is never missed";
  EXPECT_EQ(HooksOf<Probe>(), kHookStart | kHookUpdate | kHookLateUpdate);
  // Types added by name carry what their class overrides.
  EXPECT_EQ(TypeRegistry::Global().Find("Stepper")->hooks, HooksOf<Stepper>());
}

TEST_F(FramePhasesTest, ComponentsAddedByNameRunTheirHooks) {
  engine();
  GameObject* o = GameObject::Create("Named");
  ASSERT_NE(o->AddComponent("Stepper"), nullptr);
  ClearCalls();
  Frames(1, Time::fixedDeltaTime);
  EXPECT_EQ(TakeCalls(), (Strings{"Named:Start", "Named:FixedUpdate", "Named:Update", "Named:LateUpdate"}));
}

TEST_F(FramePhasesTest, UpdateOrderIsCreationOrderWhateverTheOrderOfEnabling) {
  auto* a = MakeProbe<Stepper>("A", nullptr, false);
  auto* b = MakeProbe<Stepper>("B");
  GameObject* c = GameObject::Create("C");
  c->AddComponent<Still>();
  auto* late = c->AddComponent<Stepper>();  // added after a component without hooks
  // B and C run their first frame without A, so A is enabled last although it was created first.
  Frames(1);
  a->gameObject().SetActive(true);
  b->gameObject().SetActive(false);
  // Off and on again, which makes the order of enabling C, A, B. The updates must still go A, B,
  // C.
  b->gameObject().SetActive(true);
  (void)late;
  // Gets A's Start out of the way, so the measured frame holds updates only.
  Frames(1);
  ClearCalls();
  // The two earlier frames make about 0.033 seconds, one step with 0.013 left over. Another 0.001
  // stays below the 0.02 a step needs.
  Frames(1, 0.001);  // no fixed step
  EXPECT_EQ(TakeCalls(), (Strings{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}));
}

TEST_F(FramePhasesTest, AppPauseReachesOnlyEnabledComponents) {
  auto* on = MakeProbe<Stepper>("On");
  auto* off = MakeProbe<Stepper>("Off");
  // Active itself, but under an inactive parent, so it must stay silent too.
  MakeProbe<Stepper>("Child", &off->gameObject());
  off->gameObject().SetActive(false);
  (void)on;
  bool subsystemPaused = false;
  // Asks for no phase, so what reaches it here is the pause notice, which does not depend on the
  // phase mask.
  struct PauseWatch : Subsystem {
    bool* paused;
    explicit PauseWatch(bool* p) : paused(p) {}
    const char* name() const override { return "pause watch"; }
    std::uint32_t phases() const override { return 0; }
    void Run(Phase, float) override {}
    void AppPaused(bool p) override { *paused = p; }
  };
  engine().AddSubsystem(std::make_unique<PauseWatch>(&subsystemPaused));
  ClearCalls();
  engine().SetAppPaused(true);
  EXPECT_EQ(TakeCalls(), Strings{"On:Pause"});
  EXPECT_TRUE(subsystemPaused);
  engine().SetAppPaused(false);
  EXPECT_EQ(TakeCalls(), Strings{"On:Resume"});
  EXPECT_FALSE(subsystemPaused);
}

TEST_F(FramePhasesTest, WorkPostedFromAnotherThreadRunsOnTheFrameLoopAtTheNextFrame) {
  auto* s = MakeProbe<Stepper>("S");
  std::thread::id ranOn;
  // A weak handle copied into the job: should the component be gone when the job runs, the check
  // inside skips the call.
  Ref<Stepper> target = s;
  std::thread([&] {
    Engine::Post([&, target] {
      ranOn = std::this_thread::get_id();
      if (target) target->Note("Posted");
    });
  }).join();
  // The thread has been joined, so the job is surely posted. An id that is still empty shows it
  // did not run on the posting thread.
  EXPECT_EQ(ranOn, std::thread::id());
  ClearCalls();
  Frames(1, 0.001);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // The posted work comes first, even before the Start of a component that has not had a frame
  // yet.
  EXPECT_EQ(TakeCalls(), (Strings{"S:Posted", "S:Start", "S:Update", "S:LateUpdate"}));
}

TEST_F(FramePhasesTest, WorkPostedWhileTheEngineShutsDownIsDropped) {
  MakeProbe<Stepper>("S");
  int ran = 0;
  // Still waiting when the engine stops, because no frame runs in between.
  Engine::Post([&] { ++ran; });
  StopEngine();
  Engine::Post([&] { ++ran; });  // no engine: dropped, not kept for the next one
  engine();
  // Gives the new engine two frames in which a job kept by mistake would run.
  Frames(2);
  EXPECT_EQ(ran, 0);
}

TEST_F(FramePhasesTest, SubsystemsStopBeforeTheWorldIsTornDownAndGoAfterIt) {
  struct Stopper : Subsystem {
    const char* name() const override { return "stopper"; }
    std::uint32_t phases() const override { return 0; }
    void Run(Phase, float) override {}
    void Shutdown() override { Calls().push_back("subsystem stops"); }
    ~Stopper() override { Calls().push_back("subsystem goes"); }
  };
  engine().AddSubsystem(std::make_unique<Stopper>());
  MakeProbe("P");
  ClearCalls();
  StopEngine();
  // Components get OnDisable and OnDestroy between the two subsystem notes, so at that point the
  // subsystem has stopped but its object still exists.
  EXPECT_EQ(TakeCalls(), (Strings{"subsystem stops", "P.Probe:OnDisable", "P.Probe:OnDestroy", "subsystem goes"}));
}

}  // namespace
}  // namespace bb::test
