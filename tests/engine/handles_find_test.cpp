// Weak handles to objects and components, and finding objects by name, path and tag.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bb::test {
namespace {

using HandleTest = EngineTest;

TEST_F(HandleTest, HandlesReadNullOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
  Probe* probe = MakeProbe("Target");
  Ref<GameObject> object(&probe->gameObject());
  Ref<Probe> component(probe);
  // Made from the Probe handle but typed as the base class; it must go null together with the
  // handle it came from.
  Ref<Component> base = component;
  // Never destroyed directly: it goes because its parent does.
  Ref<GameObject> child(GameObject::Create("Child", &probe->gameObject()));
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);

  // Only requests the destruction. The handles stay valid until the frame has run.
  GameObject::Destroy(object.get());
  EXPECT_TRUE(object) << "the object lives to the end of the frame";
  EXPECT_EQ(component.get(), probe);
  Frames(1);
  for (bool alive : {bool(object), bool(component), bool(base), bool(child)}) EXPECT_FALSE(alive);
  EXPECT_TRUE(object == nullptr);
  EXPECT_EQ(component.get(), nullptr);
}

TEST_F(HandleTest, CallingThroughANullHandleRaisesNullReferenceError) {
  Probe* probe = MakeProbe("Target");
  Ref<Probe> ref(probe);
  Ref<GameObject> objectRef(&probe->gameObject());
  EXPECT_NO_THROW(ref->Ping());
  GameObject::Destroy(&probe->gameObject());
  Frames(1);
  // The handle checks its target before the call, so the caller gets an exception instead of
  // reaching into a destroyed component.
  EXPECT_THROW(ref->Ping(), NullReferenceError);
  EXPECT_THROW((void)objectRef->name(), NullReferenceError);
  // Plain dereferencing is checked just like the arrow.
  EXPECT_THROW((void)*objectRef, NullReferenceError);
  // A handle that was never given a target fails the same way as one whose target is gone.
  Ref<Holder> never;
  EXPECT_THROW(never->Fire(), NullReferenceError);
}

TEST_F(HandleTest, NullReferenceInsideAHookIsLoggedAndTheFrameGoesOn) {
  Probe* victim = MakeProbe("Victim");
  Probe* caller = MakeProbe("Caller");
  // Sits after the failing Probe on the same object, which shows whether an exception in one
  // component cuts off the next.
  Probe2* neighbour = caller->gameObject().AddComponent<Probe2>();
  Ref<Probe> target(victim);
  int callerUpdates = 0;
  caller->actions["Update"] = [&](Probe&) {
    // Counted before the call that throws, so failing updates are included.
    ++callerUpdates;
    target->Ping();
  };
  GameObject::Destroy(&victim->gameObject());
  Frames(1);
  ClearCalls();
  Frames(2);
  // One update in the frame that still had its victim, when the call succeeded, plus two that
  // threw.
  EXPECT_EQ(callerUpdates, 3) << "the failing hook keeps being called";
  // The logged error has to name the hook, the component type, the object and the cause, so the
  // failing script can be found from the log.
  EXPECT_TRUE(HasError({"Update", "Probe", "Caller", "destroyed"})) << ErrorText();
  // The next component of the same object and the later hooks still ran.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Caller.Probe2:Update"), 2);
  // The component whose Update threw still gets its LateUpdate in both frames. The count is 2
  // because the log was cleared after the first frame.
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Caller.Probe:LateUpdate"), 2);
  (void)neighbour;
}

TEST_F(HandleTest, HandleToADestroyedObjectInAnEventListIsSkippedWithAnError) {
  Probe* gone = MakeProbe("Gone");
  Probe* kept = MakeProbe("Kept");
  Holder* holder = GameObject::Create("Holder")->AddComponent<Holder>();
  // The dead target stands in the middle, so the third call shows that the list carries on past
  // it.
  holder->onFire.calls = {{Ref<GameObject>(&kept->gameObject()), "Probe", "Add", {1}},
                          {Ref<GameObject>(&gone->gameObject()), "Probe", "Ping", {}},
                          {Ref<GameObject>(&kept->gameObject()), "Probe", "Say", {"after"}}};
  int listened = 0;
  // Listeners added in code belong to the same event and must also survive the skipped entry.
  holder->onFire.AddListener([&] { ++listened; });
  GameObject::Destroy(&gone->gameObject());
  Frames(1);
  ClearCalls();
  holder->Fire();
  EXPECT_EQ(TakeCalls(), (Strings{"Kept.Probe:Add 1", "Kept.Probe:Say after"}));
  EXPECT_EQ(listened, 1);
  // The missing target is reported in the log, and Fire returns normally instead of throwing.
  EXPECT_TRUE(HasError({"Probe.Ping", "no target"})) << ErrorText();
}

// --- Find by name, path and tag ---------------------------------------------------------------

class FindTest : public EngineTest {
 public:
  /// Two "Unit" trees, the first inactive; tags on several objects.
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    // Inactive, which also hides its Arm: that child is active itself but not in the hierarchy.
    first = GameObject::Create("Unit", nullptr, false);
    firstArm = GameObject::Create("Arm", first);
    second = GameObject::Create("Unit");
    secondArm = GameObject::Create("Arm", second);
    // The opposite case: inactive itself, under an active parent.
    hiddenArm = GameObject::Create("Arm", second, false);
    loose = GameObject::Create("Loose");
    // The six objects end up with the same tag, so tag searches differ by activity and creation
    // order alone.
    for (GameObject* o : {first, firstArm, second, secondArm, hiddenArm}) o->SetTag("Team");
    loose->SetTag("Team");
  }
  GameObject *first, *firstArm, *second, *secondArm, *hiddenArm, *loose;
};

TEST_F(FindTest, FindSeesOnlyObjectsActiveInHierarchyInCreationOrder) {
  struct Case {
    const char* query;
    GameObject* FindTest::*expected;  // nullptr member: nothing
  };
  // "Unit/Arm" must skip the inactive first tree and match in the second. A path reads from parent
  // to child, so "Arm/Unit" matches nothing, and a leading slash is accepted for a top-level
  // start.
  const Case cases[] = {
      {"Unit", &FindTest::second},     {"Arm", &FindTest::secondArm},   {"Unit/Arm", &FindTest::secondArm},
      {"/Unit/Arm", &FindTest::secondArm}, {"Loose", &FindTest::loose}, {"Arm/Unit", nullptr},
      {"Nobody", nullptr},             {"Unit/Nobody", nullptr},        {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // A null member pointer must not be applied to the object, so it is turned into a null
    // expectation first.
    GameObject* want = c.expected ? this->*c.expected : nullptr;
    EXPECT_EQ(GameObject::Find(c.query), want);
  }
  // Switching the first tree on makes it the first match.
  first->SetActive(true);
  // Created before the second tree, so it wins as soon as it is active.
  EXPECT_EQ(GameObject::Find("Unit"), first);
  EXPECT_EQ(GameObject::Find("Unit/Arm"), firstArm);
  EXPECT_EQ(GameObject::Find("Arm"), firstArm);
}

TEST_F(FindTest, FindByTagSeesOnlyActiveObjectsInCreationOrder) {
  EXPECT_EQ(GameObject::FindWithTag("Team"), second);
  // The first tree and the hidden arm carry the tag too, but are left out as inactive.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Team"), (std::vector<GameObject*>{second, secondArm, loose}));
  EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nobody").empty());
  EXPECT_TRUE(second->CompareTag("Team"));

  second->SetActive(false);
  hiddenArm->SetActive(true);
  // The hidden arm is now switched on, but its parent is off, so the whole second tree drops out
  // and the loose object remains.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Team"), (std::vector<GameObject*>{loose}));
  second->SetActive(true);
  GameObject::Destroy(secondArm);
  Frames(1);
  // With its parent back on, the formerly hidden arm appears for the first time, and the destroyed
  // arm is gone after the frame.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Team"), (std::vector<GameObject*>{second, hiddenArm, loose}));
}

TEST_F(FindTest, TransformFindSeesInactiveChildrenToo) {
  EXPECT_EQ(first->transform().Find("Arm"), firstArm);
  // Two children have this name; the one created first is returned.
  EXPECT_EQ(second->transform().Find("Arm"), secondArm);
  EXPECT_EQ(loose->transform().Find("Arm"), nullptr);
  // Ignores activity, so the inactive first tree matches, where GameObject::Find would give the
  // second one's arm.
  EXPECT_EQ(engine().FindAny("Unit/Arm"), firstArm);
  EXPECT_EQ(secondArm->Path(), "Unit/Arm");
  EXPECT_EQ(&secondArm->transform().root(), second);
}

TEST_F(FindTest, ObjectCannotGoUnderItsOwnDescendantOrADestroyedObject) {
  // The arm is a child of this object, so the move would close a loop in the tree. It is refused
  // with an error and the object stays at the top level.
  second->transform().SetParent(secondArm);
  EXPECT_EQ(second->transform().parent(), nullptr);
  EXPECT_TRUE(HasError({"Unit", "descendant"})) << ErrorText();

  // A child made under an object that is only going to be destroyed goes with it.
  GameObject* doomed = GameObject::Create("Doomed");
  GameObject::Destroy(doomed);
  // Destruction waits for the end of the frame, so the doomed object still accepts a child until
  // then.
  GameObject* child = GameObject::Create("Child", doomed);
  EXPECT_EQ(child->transform().parent(), doomed);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);

  // One made under an object whose destruction is under way stays at the top level instead of
  // pointing at a parent that is about to be freed.
  Probe* dying = MakeProbe("Dying");
  // Runs while the object is being destroyed, which is later than the mere request tested above.
  dying->actions["OnDestroy"] = [](Probe& self) { GameObject::Create("Late", &self.gameObject()); };
  GameObject::Destroy(&dying->gameObject());
  Frames(1);
  GameObject* late = GameObject::Find("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->transform().parent(), nullptr);
  EXPECT_TRUE(HasError({"Late", "Dying", "destroyed"})) << ErrorText();
  // One more frame shows that the late object was not swept away with the parent it asked for.
  Frames(1);
  EXPECT_TRUE(late->activeInHierarchy());
}

}  // namespace
}  // namespace bb::test
