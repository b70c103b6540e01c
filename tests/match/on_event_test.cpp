// The level event hooks in process: the order in which the four lists run over an object's
// life, and the level operations that need a match manager doing nothing outside an arena.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "match/game_manager.h"
#include "match/match_types.h"
#include "match/on_event.h"
#include "platform/prefs.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

// Gives each test a hook whose four lists write their names into `ran`, so that a test can compare
// the order of the calls as a plain list of strings.
class OnEventTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterMatchTypes();
    // Removes stored levels so that no test depends on what another one left. The explicit IntKey
    // is there because a braced list in a range-for needs elements of one type.
    for (IntKey key : {Keys::CurrentLevel, IntKey(Keys::UnlockedLevels)}) Prefs::DeleteKey(key.name);
  }

  /// A hook on a new object whose four lists note their names in `ran`.
  OnEvent* MakeHook(const std::string& name, bool active) {
    // Comes before the first object is created. Tests that build a GameManager first call it
    // themselves, so a second call here has to be harmless.
    engine();
    GameObject* o = GameObject::Create(name, nullptr, active);
    OnEvent* hook = o->AddComponent<OnEvent>();
    // The listeners are attached once the component exists, so whatever ran while it was being
    // added is not in `ran`. They hold `this`, so the hook must not run its lists after the
    // fixture is gone.
    hook->start.AddListener([this] { ran.push_back("start"); });
    hook->onActivated.AddListener([this] { ran.push_back("onActivated"); });
    hook->onDeactivated.AddListener([this] { ran.push_back("onDeactivated"); });
    hook->onRemoved.AddListener([this] { ran.push_back("onRemoved"); });
    return hook;
  }

  std::vector<std::string> ran;
};

TEST_F(OnEventTest, ListsRunAtTheirMomentsActivationBeforeStart) {
  // Created inactive so that the listeners are in place before the first activation and
  // onActivated can be seen.
  OnEvent* hook = MakeHook("Panel", false);
  Frames(2);
  EXPECT_TRUE(ran.empty()) << "an object that starts inactive runs none of its lists";

  hook->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(ran, (Strings{"onActivated", "start"}));

  ran.clear();
  hook->gameObject().SetActive(false);
  hook->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(ran, (Strings{"onDeactivated", "onActivated"})) << "start runs once";

  ran.clear();
  // The object is still active here, so its removal deactivates it first and both lists run.
  GameObject::Destroy(&hook->gameObject());
  Frames(1);
  EXPECT_EQ(ran, (Strings{"onDeactivated", "onRemoved"}));
}

TEST_F(OnEventTest, TimeScaleHooksStopAndRestartGameTime) {
  OnEvent* hook = MakeHook("Pause", true);
  hook->TimeScaleZero();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  hook->TimeScaleOne();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(OnEventTest, LevelHooksOutsideAnArenaDoNothingAndSaySo) {
  // Current equal to unlocked is the one case in which a level would be unlocked inside an arena,
  // so an unchanged 2 shows that the missing manager stopped it.
  Keys::CurrentLevel.Set(2);
  Keys::UnlockedLevels.Set(2);
  OnEvent* hook = MakeHook("MenuPanel", true);
  ASSERT_EQ(GameManager::Instance.get(), nullptr);

  hook->UnlockLvl();
  EXPECT_EQ(Keys::UnlockedLevels.Get(), 2) << "no level is unlocked from outside a level";
  EXPECT_TRUE(HasError({"UnlockLvl", "outside an arena"})) << ErrorText();

  hook->CheckRevivePanel();
  // Called twice because, with a manager, it is the second call that hides the panel.
  hook->CheckRevivePanel();
  EXPECT_TRUE(hook->gameObject().activeSelf());
  EXPECT_TRUE(HasError({"CheckRevivePanel", "outside an arena"})) << ErrorText();
}

TEST_F(OnEventTest, CheckRevivePanelAllowsOneOfferThenHidesItsPanel) {
  engine();
  GameManager* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  OnEvent* hook = MakeHook("RevivePanel", true);
  // Drops whatever the active hook noted while it was set up, leaving only what the two calls
  // cause.
  ran.clear();

  hook->CheckRevivePanel();
  EXPECT_TRUE(hook->gameObject().activeSelf()) << "the first offer stays";
  EXPECT_FALSE(manager->allowRevivePanel);

  // The first call used up the permission by setting allowRevivePanel to false; this one finds it
  // false and hides the object.
  hook->CheckRevivePanel();
  EXPECT_FALSE(hook->gameObject().activeSelf()) << "revives are off: the offer hides itself";
  // No frame has run since the call, so the list runs inside the deactivation itself.
  EXPECT_EQ(ran, Strings{"onDeactivated"});
  EXPECT_FALSE(manager->allowRevivePanel);
}

TEST_F(OnEventTest, UnlockLvlUnlocksTheNextLevelOnlyFromTheHighestUnlocked) {
  struct Case {
    int current, unlocked, after;
  };
  // Level 3 of 3 is the highest, so 4 opens; level 3 of 5 is a replay and 5 stays; 0 of 0 opens 1,
  // so level 0 counts like the others.
  const Case cases[] = {{3, 3, 4}, {3, 5, 5}, {0, 0, 1}};
  engine();
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  OnEvent* hook = MakeHook("CompletePanel", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.unlocked));
    Keys::CurrentLevel.Set(c.current);
    Keys::UnlockedLevels.Set(c.unlocked);
    hook->UnlockLvl();
    EXPECT_EQ(Keys::UnlockedLevels.Get(), c.after);
    // After the first call 3 of 3 has become 3 of 4, so the current level is no longer the highest
    // and nothing is added.
    hook->UnlockLvl();
    EXPECT_EQ(Keys::UnlockedLevels.Get(), c.after) << "a second call for the same level changes nothing";
    // The hook only unlocks; moving on to the next level is left to the next button.
    EXPECT_EQ(Keys::CurrentLevel.Get(), c.current);
  }
}

}  // namespace
}  // namespace bb::test
