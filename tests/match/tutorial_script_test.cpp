// The tutorial's guide in process, over plain objects for its hints and panels and the jungle
// match manager it reads: the joystick hint 1.5 s after the start, one banana lesson however
// often the joystick is touched, the punch lesson bringing in the rival, the way-on panel from
// the first knock-out on, and the three ways out (done, skipped, restarted by the scene's name).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/start_fixture.h"
#include "match/game_manager.h"
#include "match/tutorial_script.h"
#include "platform/prefs.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using nlohmann::json;

/// The objects the guide shows and hides, as its fields name them.
const Strings kShown = {"joystickFinger", "BG",      "punchFinger", "punchBtn", "punchText", "loadingScreen",
                        "nextBtn",        "bananaText", "enemy",     "nextscene"};

class TutorialTest : public FrontendTest {
 protected:
  /// The arena (scene 2, "Gameplay") that the tutorial leads to and a scene for the restart;
  /// the services are up, and analytics is ready, as it is by the time a player gets here.
  void SetUp() override {
    FrontendTest::SetUp();
    WriteScene("02_gameplay.json", doc::Scene(2, "Gameplay", json::array()));
    // The restart must go by the name: here the scene named "Tutorial" is not the one with
    // build index 3.
    WriteScene("03_other.json", doc::Scene(3, "Other", json::array()));
    WriteScene("05_tutorial.json", doc::Scene(5, "Tutorial", json::array()));
    Boot();
    GameObject::DontDestroyOnLoad(&Make<AnalyticsInitialization>("AnalyticsInitialization")->gameObject());
    ASSERT_TRUE(RunUntil([] { return AnalyticsInitialization::instance->analyticsInitialized.load(); }));
    Take();
  }

  /// The match manager, every object of the guide (all hidden) and the guide, which starts on
  /// the next frame.
  TutorialScript* Build() {
    manager = Make<GameManager>("GameManager");
    guide = Make<TutorialScript>("TutorialScript");
    Ref<GameObject>* fields[] = {&guide->joystickFinger, &guide->BG,      &guide->punchFinger, &guide->punchBtn,
                                 &guide->punchText,      &guide->loadingScreen, &guide->nextBtn, &guide->bananaText,
                                 &guide->enemy,          &guide->nextscene};
    for (std::size_t i = 0; i < kShown.size(); ++i) *fields[i] = Plain(kShown[i], false);
    return guide;
  }

  /// Removes the manager, the guide and its objects (between the cases of a table).
  void Clear() {
    GameObject::Destroy(&manager->gameObject());
    GameObject::Destroy(&guide->gameObject());
    for (const std::string& name : kShown) GameObject::Destroy(At(name));
    Frames(1);
  }

  /// The guide's objects that are shown, in field order.
  Strings ShownNow() {
    Strings out;
    for (const std::string& name : kShown)
      if (Shown(name)) out.push_back(name);
    return out;
  }

  GameManager* manager = nullptr;
  TutorialScript* guide = nullptr;
};

TEST_F(TutorialTest, TheJoystickHintShowsOneAndAHalfSecondsAfterTheStart) {
  Build();
  Frames(1);
  EXPECT_EQ(Events(Take(), "TutorialOpened").size(), 1u);
  RunFor(1.4);
  EXPECT_EQ(ShownNow(), Strings{});
  RunFor(0.2);
  EXPECT_EQ(ShownNow(), (Strings{"joystickFinger", "BG"}));
  RunFor(5);
  EXPECT_EQ(Events(Take(), "TutorialOpened").size(), 0u) << "reported once";
}

TEST_F(TutorialTest, ATouchBeforeTheHintComesDoesTheLessonAndTheHintNeverShows) {
  Build();
  RunFor(0.5);
  guide->JoystickTouched();
  RunFor(1.5);
  EXPECT_EQ(ShownNow(), Strings{}) << "a hint for a lesson already done would never go away";
  RunFor(1.6);  // 3 s after the touch
  EXPECT_EQ(ShownNow(), (Strings{"nextBtn", "bananaText"})) << "the banana lesson comes as usual";
}

TEST_F(TutorialTest, OnlyTheFirstJoystickTouchCountsAndLeadsToOneBananaLesson) {
  Build();
  RunFor(1.6);
  guide->JoystickTouched();
  EXPECT_EQ(ShownNow(), Strings{});
  EXPECT_TRUE(guide->joystickBool);
  EXPECT_EQ(Pending("NextBtnActive"), 1);
  RunFor(1);
  // The background panel is back for the punch lesson; a second touch hides nothing and
  // schedules nothing.
  guide->EnablePunchBtn();
  guide->JoystickTouched();
  EXPECT_EQ(Pending("NextBtnActive"), 1);
  EXPECT_EQ(ShownNow(), (Strings{"BG", "punchFinger", "punchBtn", "punchText"}));
  RunFor(1.9);
  EXPECT_FALSE(Shown("nextBtn"));
  RunFor(0.2);
  EXPECT_TRUE(Shown("nextBtn"));
  EXPECT_TRUE(Shown("bananaText"));
  // The next button puts the lesson away; no second call brings it back.
  At("nextBtn")->SetActive(false);
  At("bananaText")->SetActive(false);
  RunFor(4);
  EXPECT_FALSE(Shown("nextBtn"));
  EXPECT_FALSE(Shown("bananaText"));
}

TEST_F(TutorialTest, ThePunchLessonShowsItsHintsAndTheFirstPunchBringsInTheRival) {
  struct Case {
    const char* what;
    std::vector<std::function<void(TutorialScript&)>> calls;
    Strings shown;
  };
  const auto enablePunchBtn = [](TutorialScript& t) { t.EnablePunchBtn(); };
  const auto punchTouched = [](TutorialScript& t) { t.PunchTouched(); };
  const Case cases[] = {
      {"EnablePunchBtn", {enablePunchBtn}, {"BG", "punchFinger", "punchBtn", "punchText"}},
      {"then PunchTouched: the button stays for the fight", {enablePunchBtn, punchTouched}, {"punchBtn", "enemy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    Frames(1);
    for (const auto& call : c.calls) call(*guide);
    EXPECT_EQ(ShownNow(), c.shown);
    Clear();
  }
}

TEST_F(TutorialTest, TheWayOnShowsFromTheFirstKnockOutAndStays) {
  Build();
  Frames(1);
  struct Step {
    int enemyKilled;
    bool shown;
  };
  for (const Step s : {Step{0, false}, Step{2, false}, Step{1, true}, Step{2, true}, Step{0, true}}) {
    SCOPED_TRACE(s.enemyKilled);
    manager->EnemyKilled = s.enemyKilled;
    Frames(1);
    EXPECT_EQ(Shown("nextscene"), s.shown);
  }
}

TEST_F(TutorialTest, WithoutAMatchManagerTheWayOnIsSaidOnceNotEveryFrame) {
  Build();
  GameObject::Destroy(&manager->gameObject());
  Take();
  RunFor(1);
  EXPECT_EQ(Lines(Take(), "error", "TutorialScript: no match manager to count the knock-outs"), 1);
  EXPECT_FALSE(Shown("nextscene"));
}

TEST_F(TutorialTest, TheWaysOutLoadTheirScenes) {
  struct Case {
    const char* what;
    std::function<void(TutorialScript&)> call;
    int tutorialComplete;
    bool loadingScreen;
    std::string load;
    int scene;
  };
  const Case cases[] = {
      {"TutorialComplete", [](TutorialScript& t) { t.TutorialComplete(); }, 1, true, "Gameplay background", 2},
      {"onnextscene: the tutorial stays to do", [](TutorialScript& t) { t.onnextscene(); }, 0, false,
       "Gameplay background", 2},
      {"RestartTutorial: by the name", [](TutorialScript& t) { t.RestartTutorial(); }, 0, false, "Tutorial now", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStore();
    Prefs::SetInt("TutorialComplete", 0);
    Prefs::SetInt("CurrentLevel", 3);
    Build();
    Frames(1);
    Take();
    c.call(*guide);
    EXPECT_EQ(Read({"TutorialComplete", "CurrentLevel"}),
              (Stored{{"TutorialComplete", c.tutorialComplete}, {"CurrentLevel", 3}}));
    EXPECT_EQ(Shown("loadingScreen"), c.loadingScreen);
    EXPECT_EQ(Loads(Take()), Strings{c.load});
    EXPECT_TRUE(RunUntil([&] { return scenes().activeSceneIndex() == c.scene; }, 1));
  }
}

}  // namespace
}  // namespace bb::test
