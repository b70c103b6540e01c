// Animators: parameter and trigger rules, transitions of the fighters' controllers, poses that
// follow their parameters, missing parts, time scale 0, and parameters reached by name.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/member_path.h"
#include "support/engine_fixture.h"
#include "platform/animation.h"

namespace bb::test {
namespace {

constexpr double kFrame = 1.0 / 60;

/// A fighter built in code: a root with an animator and the parts the poses name.
class AnimatorTest : public EngineTest {
 protected:
  /// Makes a fighter running `controller` with the parts named in `parts` (under "Body"
  /// except "Body" itself); the fists sit 0.3 to each side of the body.
  Animator* MakeFighter(const std::string& controller,
                        std::vector<std::string> parts = {"Body", "Head", "ArmL", "ArmR", "FistL", "FistR",
                                                          "LegL", "LegR", "Tail"}) {
    // The result is dropped: the call is made only for its effect, before the first object is
    // created.
    engine();
    root_ = GameObject::Create("Fighter");
    GameObject* body = nullptr;
    // Body is made in a pass of its own, so its place in the list does not matter. When the list
    // has no Body, the other parts hang directly from the root.
    for (const std::string& p : parts)
      if (p == "Body") body = GameObject::Create("Body", root_);
    for (const std::string& p : parts) {
      if (p == "Body") continue;
      GameObject* o = GameObject::Create(p, body ? body : root_);
      // The z of 0.2 is the rest place that Forward subtracts, so a fist at rest measures 0 there.
      // The two numbers have to change together.
      if (p == "FistL") o->transform().SetLocalPosition({-0.3f, 0.5f, 0.2f});
      if (p == "FistR") o->transform().SetLocalPosition({0.3f, 0.5f, 0.2f});
    }
    Animator* a = root_->AddComponent<Animator>();
    // This is EXPECT and not ASSERT because the ASSERT macros return without a value, which a
    // function that returns a pointer cannot do. A refused controller is therefore recorded as a
    // failure and the test goes on.
    EXPECT_TRUE(a->SetController(controller));
    return a;
  }
  // The path starts below the root, so a part under the body is "Body/FistR". A wrong path is
  // recorded as a failure but null is still returned, and callers use the result at once, so ask
  // only for parts the fighter was built with.
  GameObject* Part(const std::string& path) {
    GameObject* o = root_->transform().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  /// How far a part is in front of its rest place, in the fighter's space.
  float Forward(const std::string& part) { return root_->transform().InverseTransformPoint(Part(part)->transform().position()).z - 0.2f; }

  // The fighter that Part and Forward measure. MakeFighter replaces it, so a test that builds
  // several in a loop destroys the current one before it makes the next.
  GameObject* root_ = nullptr;
};

// --- Parameters ---------------------------------------------------------------------------

TEST_F(AnimatorTest, ParametersStartAtTheControllersValuesAndKeepWhatIsWritten) {
  Animator* a = MakeFighter("player");
  EXPECT_FALSE(a->GetBool("Walk"));
  EXPECT_TRUE(a->GetBool("idle")) << "the player stands idle at first";
  EXPECT_EQ(a->GetFloat("WalkSpeed"), 0.0f);
  a->SetBool("Walk", true);
  a->SetFloat("WalkSpeed", 5.0f);
  EXPECT_TRUE(a->GetBool("Walk"));
  EXPECT_EQ(a->GetFloat("WalkSpeed"), 5.0f);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(AnimatorTest, TriggerReadsTrueUntilATransitionConsumesItOrItIsReset) {
  Animator* a = MakeFighter("player");
  a->SetTrigger("Win");
  EXPECT_TRUE(a->GetBool("Win"));
  // Set and reset with no frame between, so no transition has had the chance to take the trigger.
  a->ResetTrigger("Win");
  EXPECT_FALSE(a->GetBool("Win"));
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "Idle") << "a reset trigger fires nothing";

  a->SetTrigger("Dye");
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "KnockOut");
  EXPECT_FALSE(a->GetBool("Dye")) << "the transition consumed it";

  // Knocked out already: no transition takes "Dye" again, so it stays set.
  a->SetTrigger("Dye");
  // Three frames rather than one, so a transition that restarts the knock-out or uses up the
  // trigger late would still be caught.
  Frames(3);
  EXPECT_EQ(a->CurrentState(), "KnockOut");
  EXPECT_TRUE(a->GetBool("Dye"));
}

TEST_F(AnimatorTest, WrongNamesAndKindsAreOneErrorLineEachAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> call;
    std::vector<std::string> errorParts;
  };
  // Each call breaks one rule: a name the controller lacks, or a setter of the wrong kind for the
  // parameter. The first case also wants the object and the controller named in the message.
  const std::vector<Case> cases = {
      {"unknown bool", [](Animator& a) { a.SetBool("Jump", true); }, {"Fighter", "no parameter 'Jump'", "player"}},
      {"unknown trigger", [](Animator& a) { a.SetTrigger("Dance"); }, {"no parameter 'Dance'"}},
      {"float as bool", [](Animator& a) { a.SetBool("WalkSpeed", true); }, {"SetBool", "'WalkSpeed'", "a float"}},
      {"bool as float", [](Animator& a) { a.SetFloat("Walk", 2); }, {"SetFloat", "'Walk'", "a bool"}},
      {"bool as trigger", [](Animator& a) { a.SetTrigger("Attack"); }, {"SetTrigger", "'Attack'", "a bool"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the errors of earlier cases would still be counted, and the second case would
    // find two lines where one is expected.
    records_.clear();
    Animator* a = MakeFighter("player");
    for (int i = 0; i < 3; ++i) c.call(*a);
    // The frame gives a wrongly accepted write time to show as a change of state, which the check
    // for Idle below would catch.
    Frames(1);
    EXPECT_EQ(Errors().size(), 1u) << "one line, not one per call: " << ErrorText();
    // Stays true only if every expected piece is found in the error text, so one missing piece
    // fails the case.
    bool named = true;
    for (auto& p : c.errorParts) named = named && ErrorText().find(p) != std::string::npos;
    EXPECT_TRUE(named) << ErrorText();
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_FALSE(a->GetBool("Attack"));
    EXPECT_EQ(a->GetFloat("WalkSpeed"), 0.0f);
    EXPECT_EQ(a->CurrentState(), "Idle");
    GameObject::Destroy(root_);
    Frames(1);
  }
}

TEST_F(AnimatorTest, WithoutAControllerParametersReadFalseAndUnknownControllersAreRefused) {
  engine();
  GameObject* o = GameObject::Create("Plain");
  Animator* a = o->AddComponent<Animator>();
  // With no controller there is no parameter to write to: the call is reported as an error and the
  // value is not kept.
  a->SetBool("Walk", true);
  EXPECT_FALSE(a->GetBool("Walk"));
  EXPECT_TRUE(HasError({"Plain", "without a controller"})) << ErrorText();
  // A refused name leaves the animator as it was, still without a controller, and the error lists
  // the names that would have worked.
  EXPECT_FALSE(a->SetController("dragon"));
  EXPECT_TRUE(HasError({"no controller 'dragon'", "player", "rival"})) << ErrorText();
  EXPECT_EQ(a->controller(), "");
  Frames(2);  // nothing to run, nothing to break
}

// --- Transitions --------------------------------------------------------------------------

TEST_F(AnimatorTest, ParametersLeadToTheirStates) {
  struct Case {
    const char* controller;
    std::function<void(Animator&)> set;
    const char* state;
  };
  // The two controllers name things differently: walking is "Walk" for the player and "Walking"
  // for the rival, and Attack leads to "Punch" in one and "Attack" in the other. The case with
  // both Attack and Dye sets Attack first and still expects the knock-out, so the order of the
  // calls does not decide.
  const std::vector<Case> cases = {
      {"player", [](Animator&) {}, "Idle"},
      {"player", [](Animator& a) { a.SetBool("Walk", true); }, "Walk"},
      {"player", [](Animator& a) { a.SetBool("Attack", true); }, "Punch"},
      {"player", [](Animator& a) { a.SetBool("UpperPunch", true); }, "UpperPunch"},
      {"player", [](Animator& a) { a.SetTrigger("Dye"); }, "KnockOut"},
      {"player", [](Animator& a) { a.SetBool("idle", false), a.SetTrigger("Win"); }, "Victory"},
      {"player", [](Animator& a) { a.SetBool("Attack", true), a.SetTrigger("Dye"); }, "KnockOut"},
      {"rival", [](Animator&) {}, "Idle"},
      {"rival", [](Animator& a) { a.SetBool("Walking", true); }, "Walk"},
      {"rival", [](Animator& a) { a.SetBool("Attack", true); }, "Attack"},
      {"rival", [](Animator& a) { a.SetTrigger("Dye"); }, "KnockOut"},
  };
  for (const Case& c : cases) {
    Animator* a = MakeFighter(c.controller);
    c.set(*a);
    Frames(2);
    EXPECT_EQ(a->CurrentState(), c.state) << c.controller;
    GameObject::Destroy(root_);
    Frames(1);
  }
  // Checked once for all the cases: the records are not cleared in the loop, so an error from any
  // of them is still here.
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(AnimatorTest, BlowsEndWhenTheirBoolClearsAndGoBackToWalkingOrStanding) {
  Animator* a = MakeFighter("player");
  a->SetBool("Walk", true);
  a->SetBool("Attack", true);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "Punch") << "an attack wins over walking";
  // Sixty frames are one second, twice the half-second attack window, so a punch that played only
  // once would have ended by now.
  Frames(60);
  EXPECT_EQ(a->CurrentState(), "Punch") << "the punch repeats while Attack holds";
  a->SetBool("Attack", false);
  Frames(1);
  // Walk has been true all along, so the punch ends straight in the walk, within one frame and
  // without a stop in Idle.
  EXPECT_EQ(a->CurrentState(), "Walk");
  a->SetBool("Walk", false);
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "Idle");

  a->SetTrigger("Dye");
  Frames(1);
  a->SetBool("Attack", true);
  a->SetBool("Walk", true);
  // Several frames, so that a transition out of the knock-out would show even if it did not come
  // at once.
  Frames(5);
  EXPECT_EQ(a->CurrentState(), "KnockOut") << "a knocked-out fighter neither punches nor walks";
}

TEST_F(AnimatorTest, EnabledAgainItStartsOverWithTriggersClearedAndBoolsKept) {
  Animator* a = MakeFighter("player");
  // The knock-out is the state to start from because neither walking nor attacking leads out of
  // it. Finding Idle later can then only come from starting over.
  a->SetTrigger("Dye");
  Frames(1);
  a->SetBool("Walk", true);
  // No frame runs before the fighter is hidden, so this trigger is still waiting at that moment.
  a->SetTrigger("Win");
  root_->SetActive(false);
  Frames(2);
  root_->SetActive(true);
  // Read before any frame has run, so the fresh start has to be complete as soon as the object is
  // active again.
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_FALSE(a->GetBool("Win"));
  EXPECT_TRUE(a->GetBool("Walk"));
  // The first frame after that acts on the kept Walk. A trigger that had survived would have led
  // to Victory instead.
  Frames(1);
  EXPECT_EQ(a->CurrentState(), "Walk");
}

// --- Poses --------------------------------------------------------------------------------

TEST_F(AnimatorTest, WalkCycleIsPacedByWalkSpeed) {
  struct Case {
    float walkSpeed;
    float strides;  // after one second
  };
  // The pace is proportional to WalkSpeed, one stride a second for each 2.5: 5.0 gives 2 strides,
  // 2.5 gives 1, and 0 holds the walk at its place.
  for (Case c : {Case{5.0f, 2.0f}, Case{2.5f, 1.0f}, Case{0.0f, 0.0f}}) {
    Animator* a = MakeFighter("player");
    a->SetBool("Walk", true);
    a->SetFloat("WalkSpeed", c.walkSpeed);
    Frames(1);  // into the walk
    // Taken after the frame that enters the walk, so the time spent in Idle is not part of the
    // difference.
    float before = a->StateTime();
    Frames(60);
    EXPECT_NEAR(a->StateTime() - before, c.strides, 1e-3) << "WalkSpeed " << c.walkSpeed;
    GameObject::Destroy(root_);
    Frames(1);
  }
}

TEST_F(AnimatorTest, WalkSwingsTheLegsBothWays) {
  Animator* a = MakeFighter("player");
  a->SetBool("Walk", true);
  a->SetFloat("WalkSpeed", 5.0f);
  // Both start at 0, so a leg that swung to one side only would leave the other bound at 0 and
  // fail.
  float lo = 0, hi = 0;
  // At WalkSpeed 5 a stride takes 30 frames, so 40 frames hold a whole swing in both directions,
  // with some to spare for entering the walk.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    float pitch = Part("Body/LegL")->transform().localEulerAngles().x;
    // A backward swing reads as an angle just below 360: 340 becomes 340 - 360 = -20.
    if (pitch > 180) pitch -= 360;
    lo = std::min(lo, pitch);
    hi = std::max(hi, pitch);
  }
  EXPECT_LT(lo, -20.0f);
  EXPECT_GT(hi, 20.0f);
}

TEST_F(AnimatorTest, PunchBringsTheFistForwardInsideHalfASecondAndBack) {
  Animator* a = MakeFighter("player");
  Frames(10);  // breathing, at rest
  a->SetBool("Attack", true);
  float reach = 0;
  for (int i = 0; i < 30; ++i) {  // the 0.5-second attack window
    Frames(1);
    // The greatest reach is kept because the fist is already on its way back before the loop ends.
    reach = std::max(reach, Forward("Body/FistR"));
  }
  a->SetBool("Attack", false);
  EXPECT_GT(reach, 0.5f) << "the fist goes well forward";
  // No frame has run since Attack was cleared, so this is still the pose of the punch's 30th
  // frame, hence the wider tolerance than in the check after the return to Idle.
  EXPECT_NEAR(Forward("Body/FistR"), 0.0f, 0.02f) << "and is back when the window closes";
  Frames(20);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_NEAR(Forward("Body/FistR"), 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, RivalAttackSwingsBothFistsInTurnWhileItHolds) {
  Animator* a = MakeFighter("rival");
  a->SetBool("Attack", true);
  float left = 0, right = 0;
  // 96 frames are 1.6 seconds, which makes a round 0.8 seconds or 48 frames.
  for (int i = 0; i < 96; ++i) {  // two rounds
    Frames(1);
    // Each fist has a maximum of its own, so a long swing of one cannot hide that the other stays
    // still.
    left = std::max(left, Forward("Body/FistL"));
    right = std::max(right, Forward("Body/FistR"));
  }
  EXPECT_GT(left, 0.4f);
  EXPECT_GT(right, 0.4f);
}

TEST_F(AnimatorTest, MissingPartsAreSkippedWithoutAWord) {
  // No parts at all, a fist without a body (it then hangs from the root), and a body with a single
  // leg.
  for (auto parts : std::vector<std::vector<std::string>>{{}, {"FistR"}, {"Body", "LegL"}}) {
    Animator* a = MakeFighter("player", parts);
    for (const char* param : {"Walk", "Attack", "UpperPunch"}) {
      a->SetBool(param, true);
      Frames(20);
      // The next parameter is set before another frame runs, so the fighter goes from one pose
      // straight to the next.
      a->SetBool(param, false);
    }
    a->SetTrigger("Win");
    Frames(20);
    GameObject::Destroy(root_);
    Frames(1);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(AnimatorTest, ADestroyedPartIsDroppedAndANewOneFoundOnRebind) {
  Animator* a = MakeFighter("player");
  a->SetBool("Attack", true);
  Frames(5);
  // The part goes in the middle of a punch, while the pose is moving it. The five frames that
  // follow must run without it.
  GameObject::Destroy(Part("Body/FistR"));
  Frames(5);
  // The new fist hangs from the root and not from the body, so it has to be found by its name and
  // not by its old path.
  GameObject* fresh = GameObject::Create("FistR", root_);
  // Comes after the new part is created, since this is the search that has to find it.
  a->Rebind();
  Frames(8);
  EXPECT_GT(fresh->transform().localPosition().z, 0.1f) << "the new fist punches";
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(AnimatorTest, ActivePartsWinOverHiddenOnesOfTheSameName) {
  engine();
  root_ = GameObject::Create("Fighter");
  // The hidden form is made first, so a search that simply took the first FistR it met would pick
  // the wrong one.
  GameObject* hidden = GameObject::Create("Form0", root_);
  GameObject::Create("FistR", hidden);
  hidden->SetActive(false);
  GameObject* shown = GameObject::Create("Form1", root_);
  GameObject* fist = GameObject::Create("FistR", shown);
  Animator* a = root_->AddComponent<Animator>();
  a->SetController("player");
  a->SetBool("Attack", true);
  // Eight frames fall inside the half-second punch, while the fist is still away from its rest
  // place.
  Frames(8);
  EXPECT_GT(fist->transform().localPosition().z, 0.1f);
}

TEST_F(AnimatorTest, SwappingFormsPosesTheFormNowShownWithoutARebind) {
  engine();
  root_ = GameObject::Create("Fighter");
  GameObject* small = GameObject::Create("Form0", root_);
  GameObject::Create("FistR", small);
  GameObject* big = GameObject::Create("Form1", root_);
  GameObject* bigFist = GameObject::Create("FistR", big);
  // Hidden before the animator is added, so during the first frames the small form's fist is the
  // only active one.
  big->SetActive(false);
  Animator* a = root_->AddComponent<Animator>();
  a->SetController("player");
  Frames(2);
  // The growth step swaps the forms as the game does: hide one, show the next.
  small->SetActive(false);
  big->SetActive(true);
  a->SetBool("Attack", true);
  Frames(8);
  EXPECT_GT(bigFist->transform().localPosition().z, 0.1f) << "the form now shown punches";
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsThePoseStill) {
  Animator* a = MakeFighter("player");
  a->SetBool("Walk", true);
  a->SetFloat("WalkSpeed", 5.0f);
  Frames(10);
  Time::SetTimeScale(0);
  // One frame at scale 0 runs before the values are read, so what follows compares frames that are
  // all at a standstill.
  Frames(1);
  float time = a->StateTime();
  // The count also catches a write of the same angles, which comparing the angles alone would
  // miss.
  std::uint64_t moved = Part("Body/LegL")->transform().changeCount();
  Vec3 leg = Part("Body/LegL")->transform().localEulerAngles();
  Frames(30);
  EXPECT_EQ(a->StateTime(), time);
  EXPECT_EQ(Part("Body/LegL")->transform().changeCount(), moved) << "not even rewritten";
  EXPECT_EQ(Part("Body/LegL")->transform().localEulerAngles(), leg);
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_GT(a->StateTime(), time);
}

// --- By name: scene files and member addresses --------------------------------------------

TEST_F(AnimatorTest, SceneFilesChooseTheControllerByName) {
  WriteScene("arena.json", nlohmann::json::parse(R"({"index": 2, "name": "Gameplay", "objects": [
    {"name": "Player", "components": [{"type": "Animator", "fields": {"controller": "player"}}],
     "children": [{"name": "FistR"}]}]})"));
  WriteScene("bad.json", nlohmann::json::parse(R"({"index": 3, "name": "Bad", "objects": [
    {"name": "Rival", "components": [{"type": "Animator", "fields": {"controller": "dragon"}}]}]})"));
  // ASSERT, because the checks below need the loaded player.
  ASSERT_TRUE(scenes().LoadSceneNow(2)) << ErrorText();
  Frames(1);
  GameObject* player = engine().FindAny("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetComponent<Animator>()->controller(), "player");
  EXPECT_EQ(player->GetComponent<Animator>()->CurrentState(), "Idle");

  // One bad controller name fails the whole load, and the error has to name the file, the field
  // and the value for whoever wrote the scene.
  EXPECT_FALSE(scenes().LoadSceneNow(3));
  Frames(1);
  EXPECT_TRUE(HasError({"bad.json", "controller", "dragon"})) << ErrorText();
}

TEST_F(AnimatorTest, ParametersAreFieldsOfTheirOwnNames) {
  Animator* a = MakeFighter("player");
  std::string why;
  ASSERT_TRUE(SetMember(engine(), "Animator.Walk", Value(true), &why)) << why;
  // 2.5 is exact both as a double and as a float, so the value can be compared for equality after
  // the trip through the parameter.
  ASSERT_TRUE(SetMember(engine(), "Animator.WalkSpeed", Value(2.5), &why)) << why;
  // A trigger is written like a bool: true sets it, and it reads back as true until a transition
  // takes it.
  ASSERT_TRUE(SetMember(engine(), "Animator.Win", Value(true), &why)) << why;
  EXPECT_TRUE(a->GetBool("Walk"));
  EXPECT_EQ(a->GetFloat("WalkSpeed"), 2.5f);
  EXPECT_TRUE(a->GetBool("Win"));
  EXPECT_EQ(GetMember(engine(), "Animator.Walk", &why), Value(true));
  EXPECT_EQ(GetMember(engine(), "Animator.WalkSpeed", &why), Value(2.5));
  EXPECT_EQ(GetMember(engine(), "Animator.Win", &why), Value(true));
  Frames(1);
  // Walk is set as well, yet Victory is reached: the trigger wins over walking.
  EXPECT_EQ(GetMember(engine(), "Animator.state", &why), Value("Victory"));
  EXPECT_EQ(GetMember(engine(), "Animator.Win", &why), Value(false)) << "consumed";

  EXPECT_FALSE(GetMember(engine(), "Animator.Jump", &why));
  EXPECT_NE(why.find("no field 'Jump'"), std::string::npos) << why;
  // Neither a number for a bool nor a write to the state is converted or ignored: both are refused
  // with false.
  EXPECT_FALSE(SetMember(engine(), "Animator.Walk", Value(3), &why)) << "a bool takes true or false";
  EXPECT_FALSE(SetMember(engine(), "Animator.state", Value("Walk"), &why)) << "the state is read-only";
}

}  // namespace
}  // namespace bb::test
