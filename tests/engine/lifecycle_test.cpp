// The order of component hooks: loading, activation, deactivation, destruction, creation from
// hooks, templates and their copies.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bb::test {
namespace {

using nlohmann::json;

// Drives the engine through loads, activations, reparenting, copies and destruction, and compares
// the hook calls that probe components record as "Object.Type:Hook" strings. A test builds objects
// with LoadObjects or MakeProbe, drops the setup's calls with ClearCalls, acts, and reads the
// record back. TakeCalls empties the record as it returns it, so consecutive comparisons see just
// what happened in between, while Calls looks without taking. Hooks that run inside a call are
// compared before the next Frames, and those that belong to a frame after it. TemplateTest builds
// on the same fixture with a scene that holds a template.
class LifecycleTest : public EngineTest {
 protected:
  /// Writes `objects` as scene 0 and loads it at once.
  void LoadObjects(const char* objectsJson) {
    // The index written here must match the one LoadSceneNow asks for below.
    WriteScene("scene0.json", json{{"index", 0}, {"name", "Test"}, {"objects", json::parse(objectsJson)}});
    // A fatal assertion leaves just this helper, not the test that called it; ErrorText puts the
    // engine's own errors into the failure message.
    ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  }
};

TEST_F(LifecycleTest, LoadRunsAwakeAndOnEnablePerComponentThenStartBeforeFirstUpdate) {
  LoadObjects(R"([
    {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe2"}],
     "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
    {"name": "B", "components": [{"type": "Probe"}]}
  ])");
  // Awake and OnEnable come as a pair per component, not as one pass of Awake followed by one of
  // OnEnable, and the walk is depth first: A, its child A1, then B. The parentheses around Strings
  // keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(TakeCalls(), (Strings{"A.Probe:Awake", "A.Probe:OnEnable", "A.Probe2:Awake", "A.Probe2:OnEnable",
                                  "A1.Probe:Awake", "A1.Probe:OnEnable", "B.Probe:Awake", "B.Probe:OnEnable"}));
  Frames(1);
  // The first frame goes phase by phase: the four Starts are done before the first Update, and the
  // four Updates before the first LateUpdate.
  EXPECT_EQ(TakeCalls(), (Strings{"A.Probe:Start", "A.Probe2:Start", "A1.Probe:Start", "B.Probe:Start",
                                  "A.Probe:Update", "A.Probe2:Update", "A1.Probe:Update", "B.Probe:Update",
                                  "A.Probe:LateUpdate", "A.Probe2:LateUpdate", "A1.Probe:LateUpdate",
                                  "B.Probe:LateUpdate"}));
  Frames(1);
  // Without Start this time, since it belongs to the first frame of a component.
  EXPECT_EQ(TakeCalls(), (Strings{"A.Probe:Update", "A.Probe2:Update", "A1.Probe:Update", "B.Probe:Update",
                                  "A.Probe:LateUpdate", "A.Probe2:LateUpdate", "A1.Probe:LateUpdate",
                                  "B.Probe:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectRunsNothingUntilActivatedThenStartsBeforeItsNextUpdate) {
  LoadObjects(R"([
    {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}],
     "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]}
  ])");
  Frames(3);
  EXPECT_TRUE(Calls().empty());
  // FindAny also reaches inactive objects, which is needed to get hold of Sleeper here.
  GameObject* sleeper = engine().FindAny("Sleeper");
  ASSERT_NE(sleeper, nullptr);
  // Kid's own flag was not switched off in the scene; it is inactive through its parent.
  EXPECT_FALSE(sleeper->transform().GetChild(0)->activeInHierarchy());

  sleeper->SetActive(true);
  // Inside the call: the subtree wakes up, parent first.
  EXPECT_EQ(TakeCalls(), (Strings{"Sleeper.Probe:Awake", "Sleeper.Probe:OnEnable", "Kid.Probe:Awake",
                                  "Kid.Probe:OnEnable"}));
  Frames(1);
  // Start was not part of SetActive: it waits for the next frame, and both Starts precede both
  // Updates.
  EXPECT_EQ(TakeCalls(), (Strings{"Sleeper.Probe:Start", "Kid.Probe:Start", "Sleeper.Probe:Update",
                                  "Kid.Probe:Update", "Sleeper.Probe:LateUpdate", "Kid.Probe:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringAFrameStartsBeforeTheNextFramesUpdate) {
  Probe* waker = MakeProbe("Waker");
  Probe* sleeper = MakeProbe("Sleeper", nullptr, false);
  // The first Frames(1) below is frame 1, where the condition fails, so the calls cleared after it
  // hold no wake-up. The second is frame 2, and Sleeper is switched on in the middle of its Update
  // phase.
  waker->actions["Update"] = [&](Probe&) {
    if (Time::frameCount() == 2) sleeper->gameObject().SetActive(true);
  };
  Frames(1);
  ClearCalls();
  Frames(1);
  // Sleeper gets Awake and OnEnable at once but no LateUpdate in this frame, because a component
  // that has not had Start takes no part in the later phases.
  EXPECT_EQ(TakeCalls(), (Strings{"Waker.Probe:Update", "Sleeper.Probe:Awake", "Sleeper.Probe:OnEnable",
                                  "Waker.Probe:LateUpdate"}));
  Frames(1);
  // The pending Start runs before the frame's first Update, even that of Waker, which comes
  // earlier in the order.
  EXPECT_EQ(TakeCalls(), (Strings{"Sleeper.Probe:Start", "Waker.Probe:Update", "Sleeper.Probe:Update",
                                  "Waker.Probe:LateUpdate", "Sleeper.Probe:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationRunsOnDisableForTheActivePartOfTheSubtreeEachTime) {
  LoadObjects(R"([
    {"name": "P", "components": [{"type": "Probe"}], "children": [
      {"name": "C", "components": [{"type": "Probe"}], "children": [
        {"name": "G", "active": false, "components": [{"type": "Probe"}]}]}]}
  ])");
  GameObject* p = engine().FindAny("P");
  // A path with a slash walks from parent to child.
  GameObject* c = engine().FindAny("P/C");
  ASSERT_TRUE(p && c);
  Frames(1);
  ClearCalls();

  // G was inactive from the load on and had neither Awake nor OnEnable, so it must get no
  // OnDisable either. Parent comes before child here, as in activation.
  p->SetActive(false);
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe:OnDisable", "C.Probe:OnDisable"}));
  Frames(2);
  EXPECT_TRUE(Calls().empty()) << "nothing updates while inactive";

  // G stays out of this too: its own flag is still off, whatever its ancestors do.
  p->SetActive(true);
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe:OnEnable", "C.Probe:OnEnable"})) << "Awake runs only once";
  Frames(1);
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe:Update", "C.Probe:Update", "P.Probe:LateUpdate", "C.Probe:LateUpdate"}))
      << "Start runs only once";

  c->SetActive(false);
  EXPECT_EQ(TakeCalls(), (Strings{"C.Probe:OnDisable"}));
  // C already had its OnDisable two lines up. A second one here would leave its OnEnable and
  // OnDisable calls unbalanced.
  p->SetActive(false);
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe:OnDisable"})) << "an already inactive child is left alone";
  p->SetActive(false);
  EXPECT_TRUE(Calls().empty()) << "setting the same flag again does nothing";
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivatesAndBackActivates) {
  Probe* mover = MakeProbe("Mover");
  Probe* box = MakeProbe("Box", nullptr, false);
  ClearCalls();
  // No flag is set in this test. Moving under Box alone changes whether Mover is active in the
  // hierarchy, and that change must run the same hook as SetActive would. Box was created inactive
  // and adds no calls of its own.
  mover->transform().SetParent(&box->gameObject());
  EXPECT_EQ(TakeCalls(), (Strings{"Mover.Probe:OnDisable"}));
  // A null parent makes Mover a root again, so its own flag, still on, decides once more.
  mover->transform().SetParent(nullptr);
  EXPECT_EQ(TakeCalls(), (Strings{"Mover.Probe:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAnActiveObjectRunsOnDisableThenOnDestroyAtTheEndOfTheFrame) {
  LoadObjects(R"([
    {"name": "P", "components": [{"type": "Probe"}], "children": [{"name": "C", "components": [{"type": "Probe"}]}]},
    {"name": "Q", "components": [{"type": "Probe"}]}
  ])");
  Frames(1);
  ClearCalls();
  auto* p = engine().FindAny("P")->GetComponent<Probe>();
  // Destroy is called from inside the object's own Update, so the engine must keep P and its
  // component valid until the frame is over.
  p->actions["Update"] = [](Probe& self) { GameObject::Destroy(&self.gameObject()); };
  Frames(1);
  // P and C still get the rest of the frame, LateUpdate included. At the end OnDisable runs for
  // the whole subtree before the first OnDestroy, so a component's OnDestroy finds its relatives
  // disabled but still there.
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe:Update", "C.Probe:Update", "Q.Probe:Update", "P.Probe:LateUpdate",
                                  "C.Probe:LateUpdate", "Q.Probe:LateUpdate", "P.Probe:OnDisable",
                                  "C.Probe:OnDisable", "P.Probe:OnDestroy", "C.Probe:OnDestroy"}));
  EXPECT_EQ(GameObject::Find("P"), nullptr);
  // FindAny would return C even if it were merely inactive, so null here shows that the child went
  // with its parent.
  EXPECT_EQ(engine().FindAny("C"), nullptr);
  Frames(1);
  EXPECT_EQ(TakeCalls(), (Strings{"Q.Probe:Update", "Q.Probe:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingRunsOnlyTheHooksThatMatchWhatTheObjectWentThrough) {
  struct Case {
    const char* what;
    bool everActive;
    bool activeNow;
    Strings expected;
  };
  // OnDestroy is owed to an object that once had Awake, OnDisable to one that is enabled at that
  // moment. An object that was never active had neither and goes silently.
  const Case cases[] = {
      {"never active", false, false, {}},
      {"active once, inactive now", true, false, {"O.Probe:OnDestroy"}},
      {"active", true, true, {"O.Probe:OnDisable", "O.Probe:OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe* probe = MakeProbe("O", nullptr, c.everActive);
    // Applies to the second case alone: created active, so Awake and OnEnable have run, then
    // switched off before the calls are cleared.
    if (c.everActive && !c.activeNow) probe->gameObject().SetActive(false);
    ClearCalls();
    GameObject::Destroy(&probe->gameObject());
    GameObject::Destroy(&probe->gameObject());  // twice is harmless
    EXPECT_TRUE(Calls().empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // The frame may also record Start, Update and LateUpdate, which other tests cover, so just the
    // two closing hooks are kept for the comparison.
    Strings endHooks;
    for (const std::string& call : TakeCalls())
      if (call.find("OnDisable") != std::string::npos || call.find("OnDestroy") != std::string::npos)
        endHooks.push_back(call);
    EXPECT_EQ(endHooks, c.expected);
    // The next case reuses the name "O", so the object must be gone before the loop goes round.
    EXPECT_EQ(GameObject::Find("O"), nullptr);
  }
}

TEST_F(LifecycleTest, ObjectDestroyedByAnOnDestroyGoesAtTheSameFrameEnd) {
  Probe* first = MakeProbe("First");
  Probe* second = MakeProbe("Second");
  Ref<GameObject> secondRef(&second->gameObject());
  // This Destroy comes while the engine is already working through the frame's end. Second must
  // join that same round and not wait for another frame, so the list of doomed objects has to be
  // followed until nothing new is added.
  first->actions["OnDestroy"] = [&](Probe&) { GameObject::Destroy(secondRef.get()); };
  ClearCalls();
  GameObject::Destroy(&first->gameObject());
  Frames(1);
  Strings endHooks;
  // ":OnD" matches OnDisable and OnDestroy but not ":OnEnable".
  for (const std::string& call : TakeCalls())
    if (call.find(":OnD") != std::string::npos) endHooks.push_back(call);
  // First is finished with both hooks before Second begins, as Second was not doomed until First's
  // OnDestroy ran.
  EXPECT_EQ(endHooks, (Strings{"First.Probe:OnDisable", "First.Probe:OnDestroy", "Second.Probe:OnDisable",
                               "Second.Probe:OnDestroy"}));
  // A Ref tests false once its object is gone, where the raw pointer would dangle.
  EXPECT_FALSE(secondRef);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsThatMuchScaledTime) {
  struct Case {
    float delay;
    float scale;
    int framesToGo;  // frames of 1/60 s until the object is gone
  };
  // The frames follow from delay / (scale / 60): 0.5 s at scale 1 is 30 frames; at scale 0.5 a
  // frame counts 1/120 s, so 60; at scale 2 it counts 1/30 s, so 15; and 0.1 s at scale 1 is 6.
  for (Case c : {Case{0.5f, 1.0f, 30}, Case{0.5f, 0.5f, 60}, Case{0.5f, 2.0f, 15}, Case{0.1f, 1.0f, 6}}) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.scale);
    Probe* probe = MakeProbe("Doomed");
    Ref<GameObject> doomed(&probe->gameObject());
    // Time is stopped before Destroy is called, so the 100 frames below use up none of the delay
    // and the count starts in full at the new scale.
    Time::SetTimeScale(0);
    GameObject::Destroy(doomed.get(), c.delay);
    Frames(100);
    EXPECT_TRUE(doomed) << "time scale 0 holds the delay";
    Time::SetTimeScale(c.scale);
    // One frame short of the total the object must still exist, and the single frame after it must
    // remove it. Together they pin the exact frame.
    Frames(c.framesToGo - 1);
    EXPECT_TRUE(doomed);
    Frames(1);
    EXPECT_FALSE(doomed);
  }
}

TEST_F(LifecycleTest, ObjectsCreatedOrActivatedInsideAHookRunTheirHooksInsideTheCall) {
  Probe* maker = MakeProbe("Maker", nullptr, false);
  Probe* sleeper = MakeProbe("Sleeper", nullptr, false);
  // Create and AddComponent run while Maker is still inside its own Awake, so Made's Awake and
  // OnEnable are recorded between Maker's Awake and Maker's OnEnable.
  maker->actions["Awake"] = [](Probe&) { GameObject::Create("Made")->AddComponent<Probe>(); };
  maker->actions["OnEnable"] = [&](Probe&) { sleeper->gameObject().SetActive(true); };
  ClearCalls();
  maker->gameObject().SetActive(true);
  EXPECT_EQ(TakeCalls(), (Strings{"Maker.Probe:Awake", "Made.Probe:Awake", "Made.Probe:OnEnable",
                                  "Maker.Probe:OnEnable", "Sleeper.Probe:Awake", "Sleeper.Probe:OnEnable"}));
  ASSERT_NE(GameObject::Find("Made"), nullptr);
  Frames(1);
  // The phases do not follow the order of waking: Made woke before Sleeper but was created last,
  // and so comes last in each phase.
  EXPECT_EQ(TakeCalls(), (Strings{"Maker.Probe:Start", "Sleeper.Probe:Start", "Made.Probe:Start",
                                  "Maker.Probe:Update", "Sleeper.Probe:Update", "Made.Probe:Update",
                                  "Maker.Probe:LateUpdate", "Sleeper.Probe:LateUpdate", "Made.Probe:LateUpdate"}));
}

TEST_F(LifecycleTest, ChildWokenByItsParentsAwakeIsEnabledOnce) {
  struct Case {
    const char* what;
    bool inactiveKid;  // the root starts with an inactive child "Kid"
    std::function<void(Probe&)> awake;
  };
  // Both cases leave Kid active and enabled by the time Root's Awake returns. Activation then goes
  // on through Root's subtree and meets Kid there, where it must notice that Kid already had its
  // OnEnable.
  const Case cases[] = {
      {"activates an inactive child", true,
       [](Probe& self) { self.transform().Find("Kid")->SetActive(true); }},
      {"creates an active child", false,
       [](Probe& self) { GameObject::Create("Kid", &self.gameObject())->AddComponent<Probe>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe* root = MakeProbe("Root", nullptr, false);
    if (c.inactiveKid) MakeProbe("Kid", &root->gameObject(), false);
    // Root is created inactive so that the action can be put in place before its Awake runs.
    root->actions["Awake"] = c.awake;
    ClearCalls();
    root->gameObject().SetActive(true);
    // Kid's pair sits inside Root's Awake and Kid appears just once; a second Kid.Probe:OnEnable
    // after Root's would mean the walk enabled it again.
    EXPECT_EQ(TakeCalls(), (Strings{"Root.Probe:Awake", "Kid.Probe:Awake", "Kid.Probe:OnEnable",
                                    "Root.Probe:OnEnable"}));
    // Both cases use the names Root and Kid, so this pair has to go before the next round.
    GameObject::Destroy(&root->gameObject());
    Frames(1);
  }
}

/// Switches the object "Second" on from its Awake.
class Waker : public Probe {
 public:
  // A subclass is needed because loading runs Awake before a test could reach the component to set
  // an action on it. The base call comes first, so that this Awake is recorded ahead of the hooks
  // it sets off in Second.
  void Awake() override {
    Probe::Awake();
    if (GameObject* second = Engine::Current()->FindAny("Second")) second->SetActive(true);
  }
};

TEST_F(LifecycleTest, LaterSceneObjectWokenByAnEarlierOneIsEnabledOnce) {
  // Must come before the load, since the scene names the type by this string; it is also the name
  // that appears in the recorded calls.
  TypeRegistry::Global().Register<Waker>("Waker");
  LoadObjects(R"([
    {"name": "First", "components": [{"type": "Waker"}]},
    {"name": "Second", "active": false, "components": [{"type": "Probe"}]}
  ])");
  // First's Awake can find Second although it stands later in the scene, so the objects must be
  // built before the first Awake runs. The load must then not enable Second again when its turn
  // comes.
  EXPECT_EQ(TakeCalls(), (Strings{"First.Waker:Awake", "Second.Probe:Awake", "Second.Probe:OnEnable",
                                  "First.Waker:OnEnable"}));
}

TEST_F(LifecycleTest, AwakeThatSwitchesItsObjectOffGetsNoOnEnableUntilReactivated) {
  Probe* probe = MakeProbe("Shy", nullptr, false);
  // The object goes inactive between Awake and OnEnable, so activation has to check again after
  // Awake. No OnDisable follows either, because there was no OnEnable to match.
  probe->actions["Awake"] = [](Probe& self) { self.gameObject().SetActive(false); };
  ClearCalls();
  probe->gameObject().SetActive(true);
  EXPECT_EQ(TakeCalls(), (Strings{"Shy.Probe:Awake"}));
  probe->gameObject().SetActive(true);
  // Awake is not repeated: it was completed the first time, even though the object was switched
  // off during it.
  EXPECT_EQ(TakeCalls(), (Strings{"Shy.Probe:OnEnable"}));
}

TEST_F(LifecycleTest, OnEnableThatSwitchesItsObjectOffIsFollowedByOnDisable) {
  Probe* probe = MakeProbe("Flicker", nullptr, false);
  probe->actions["OnEnable"] = [](Probe& self) { self.gameObject().SetActive(false); };
  ClearCalls();
  probe->gameObject().SetActive(true);
  // Unlike a switch-off in Awake, this one comes when OnEnable has begun, so an OnDisable must
  // balance it.
  EXPECT_EQ(TakeCalls(), (Strings{"Flicker.Probe:Awake", "Flicker.Probe:OnEnable", "Flicker.Probe:OnDisable"}));
  // Start was still pending when the object went inactive, and it must not run now.
  Frames(1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LifecycleTest, ComponentAddedToAnActiveObjectWakesInsideTheCall) {
  MakeProbe("Host");
  ClearCalls();
  GameObject* host = GameObject::Find("Host");
  host->AddComponent<Probe2>();
  EXPECT_EQ(TakeCalls(), (Strings{"Host.Probe2:Awake", "Host.Probe2:OnEnable"}));
  // Adding by registered name gives the new component; an unknown name gives null and an error
  // that names both the type and the object.
  EXPECT_NE(host->AddComponent("Holder"), nullptr);
  EXPECT_EQ(host->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(HasError({"NoSuchType", "Host"})) << ErrorText();
}

TEST_F(LifecycleTest, EngineShutdownDisablesAndDestroysEverything) {
  MakeProbe("A");
  MakeProbe("B", nullptr, false);
  MakeProbe("C");
  // Kid hangs under C, so shutdown has a subtree to take down as well as single objects.
  MakeProbe("Kid", GameObject::Find("C"));
  ClearCalls();
  StopEngine();
  // Shutdown goes root by root: A gets both hooks before C's subtree begins, and within that
  // subtree both OnDisable calls precede the OnDestroy calls. B was never active and records
  // nothing.
  EXPECT_EQ(TakeCalls(), (Strings{"A.Probe:OnDisable", "A.Probe:OnDestroy", "C.Probe:OnDisable",
                                  "Kid.Probe:OnDisable", "C.Probe:OnDestroy", "Kid.Probe:OnDestroy"}));
  EXPECT_EQ(Engine::Current(), nullptr);
}

// --- Templates and copies ---------------------------------------------------------------------

class TemplateTest : public LifecycleTest {
 protected:
  // The base SetUp must run before the load. Enemy's Holder refers to Eye inside the template and
  // Eye's Holder to World outside it, so that copies can be checked for both kinds of reference.
  // "target" and "probe" name the same path, but one resolves to the object and the other to its
  // Probe.
  void SetUp() override {
    LifecycleTest::SetUp();
    LoadObjects(R"([
      {"name": "World", "components": [{"type": "Probe"}]},
      {"name": "Enemy", "template": true, "position": [9, 9, 9], "tag": "Foe", "layer": 3,
       "components": [
         {"type": "Probe"},
         {"type": "Holder", "fields": {"count": 7, "label": "grunt", "target": "Enemy/Eye",
                                       "probe": "Enemy/Eye",
                                       "onFire": [{"target": "Enemy/Eye", "component": "Probe", "op": "Ping"}]}}],
       "children": [{"name": "Eye", "position": [0, 1, 0],
                     "components": [{"type": "Probe"}, {"type": "Holder", "fields": {"target": "World"}}]}]}
    ])");
    // FindAny is needed here because Find does not return templates. World's Awake and OnEnable
    // are then cleared, so tests start from an empty record.
    tmpl = engine().FindAny("Enemy");
    ASSERT_NE(tmpl, nullptr);
    ClearCalls();
  }
  // The template itself, not a copy; set anew in SetUp for each test.
  GameObject* tmpl = nullptr;
};

TEST_F(TemplateTest, TemplateIsNeverActiveAndRunsNoHooks) {
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_FALSE(tmpl->transform().GetChild(0)->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Foe"), nullptr);
  // Even an explicit switch-on must not wake a template. World keeps updating in the two frames,
  // so the calls must be its own: rfind at position 0 tests that a string starts with "World".
  tmpl->SetActive(true);
  Frames(2);
  for (const std::string& call : Calls()) EXPECT_EQ(call.rfind("World", 0), 0u) << call;
}

TEST_F(TemplateTest, InstantiateMakesAFullActiveCopyAtThePosition) {
  GameObject* copy = GameObject::Instantiate(*tmpl, {1, 2, 3});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tmpl);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->name(), "Enemy");
  EXPECT_EQ(copy->tag(), "Foe");
  EXPECT_EQ(copy->layer(), 3);
  // The given position replaces the template's own (9, 9, 9).
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(TakeCalls(), (Strings{"Enemy.Probe:Awake", "Enemy.Probe:OnEnable", "Eye.Probe:Awake",
                                  "Eye.Probe:OnEnable"}));
  ASSERT_EQ(copy->transform().childCount(), 1u);
  GameObject* eye = copy->transform().GetChild(0);
  // Eye keeps its local offset (0, 1, 0), now counted from the copy: (1, 2, 3) + (0, 1, 0) = (1,
  // 3, 3).
  EXPECT_EQ(eye->transform().position(), (Vec3{1, 3, 3}));
  EXPECT_EQ(GameObject::Find("Enemy"), copy);
  EXPECT_EQ(GameObject::FindWithTag("Foe"), copy);

  auto* holder = copy->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 7);
  EXPECT_EQ(holder->label, "grunt");
  // References inside the copied tree point into the copy, not at the template.
  EXPECT_EQ(holder->target.get(), eye);
  EXPECT_EQ(holder->probe.get(), eye->GetComponent<Probe>());
  ASSERT_EQ(holder->onFire.calls.size(), 1u);
  EXPECT_EQ(holder->onFire.calls[0].target.get(), eye);
  // References outside it point at the same object as the template's.
  EXPECT_EQ(eye->GetComponent<Holder>()->target.get(), GameObject::Find("World"));

  // Fire goes through the copied call list, whose target was redirected to the copy's Eye.
  holder->Fire();
  EXPECT_EQ(TakeCalls(), (Strings{"Eye.Probe:Ping"}));
  EXPECT_FALSE(tmpl->activeInHierarchy()) << "the template stays as it was";
  EXPECT_EQ(tmpl->GetComponent<Holder>()->target.get(), tmpl->transform().GetChild(0));
}

TEST_F(TemplateTest, CopiesAreIndependentOfEachOther) {
  GameObject* a = GameObject::Instantiate(*tmpl, {0, 0, 0});
  // The position is in world space even with a parent; with a at the origin, b stands at (5, 0,
  // 0).
  GameObject* b = GameObject::Instantiate(*tmpl, {5, 0, 0}, Quat::Identity(), a);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->transform().parent(), a);
  EXPECT_EQ(b->transform().position(), (Vec3{5, 0, 0}));
  // Changes one copy's field to show that the other still has the template's 7.
  a->GetComponent<Holder>()->count = 1;
  EXPECT_EQ(b->GetComponent<Holder>()->count, 7);
  EXPECT_EQ(b->GetComponent<Holder>()->target.get(), b->transform().Find("Eye"));
  GameObject::Destroy(a);
  Frames(1);
  // Both copies are named "Enemy", so a null result means that neither is left.
  EXPECT_EQ(GameObject::Find("Enemy"), nullptr) << "the nested copy went with its parent";
  EXPECT_NE(engine().FindAny("Enemy"), nullptr) << "the template remains";
}

TEST_F(TemplateTest, CopyOfAnInactiveObjectStaysInactive) {
  Probe* sleeper = MakeProbe("Sleeper", nullptr, false);
  GameObject* copy = GameObject::Instantiate(sleeper->gameObject(), {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeSelf());
  // The copy takes over the original's switched-off flag, so Instantiate runs no hooks. They come
  // with SetActive below, for the copy alone, as the original stays off.
  EXPECT_TRUE(Calls().empty());
  copy->SetActive(true);
  EXPECT_EQ(TakeCalls(), (Strings{"Sleeper.Probe:Awake", "Sleeper.Probe:OnEnable"}));
}

TEST_F(TemplateTest, CopyOfAnObjectWithAnUnregisteredComponentFailsCleanly) {
  // A local type that is not registered. It goes on the child, so a check of the root's components
  // alone would not find it.
  struct Unlisted : Component {};
  GameObject* original = GameObject::Create("Odd");
  original->AddComponent<Probe>();
  GameObject::Create("OddKid", original)->AddComponent<Unlisted>();
  // Counted once the original is complete, so that an object left over from the failed copy would
  // show as a difference.
  std::size_t before = engine().Objects().size();
  ClearCalls();
  EXPECT_EQ(GameObject::Instantiate(*original, {0, 0, 0}), nullptr);
  EXPECT_TRUE(HasError({"Odd"})) << ErrorText();
  EXPECT_EQ(engine().Objects().size(), before) << "no half copy is left behind";
  Frames(1);
  Strings odd;
  // The dot keeps out "OddKid." as well as World. A leftover copy would also be called Odd and
  // would show up as doubled calls.
  for (const std::string& call : TakeCalls())
    if (call.rfind("Odd.", 0) == 0) odd.push_back(call);
  EXPECT_EQ(odd, (Strings{"Odd.Probe:Start", "Odd.Probe:Update", "Odd.Probe:LateUpdate"}));
}

}  // namespace
}  // namespace bb::test
