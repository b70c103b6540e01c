/*
 * Checks the rules that move a player through the levels: choosing a level, going to the next one,
 * and unlocking by a win or a video. A table gives the current and highest unlocked level before
 * and after each rule, and every row runs once for each level set while the other set's keys are
 * watched for changes. Further tests pin the stored key names and the choice of set by scene, then
 * play a short run in which the rules build on each other's stored results.
 */
#include "state/level_progress.h"

#include <climits>
#include <functional>
#include <string>

#include "support/fresh_pref_store.h"

namespace bb {
namespace {

constexpr int kAbsent = INT_MIN;  // in the tables: the key is not stored

// Skipping the write leaves the key missing, which is how a row sets up a fresh store.
void Put(IntKey key, int value) {
  if (value != kAbsent) key.Set(value);
}
// Checks Exists() first because Get() alone would not tell a missing key from one stored with its
// default.
int Stored(IntKey key) { return key.Exists() ? key.Get() : kAbsent; }

struct RuleCase {
  const char* name;
  std::function<bool(LevelSet)> rule;  // returns what the rule returned (true when void)
  int current, unlocked;               // before
  bool result;
  int wantCurrent, wantUnlocked;       // after
};

bool Choose(LevelSet s, int level) { return ChooseLevel(s, level); }
// The comma operator runs the void rule and then yields true, so it fits the table's signature;
// the result column says nothing about such rows.
bool Next(LevelSet s) { return GoToNextLevel(s), true; }
bool Reward(LevelSet s) { return RewardedUnlock(s), true; }

// The frontier is the highest unlocked level. Next adds one to the current level and raises the
// frontier only if it falls behind: 3 of 5 gives 4 and 5, while 7 of 5 gives 8 and 8. The hook
// unlocks only when the current level equals the frontier, so 2 of 2 opens 3, but 2 of 3 and 4 of
// 3 change nothing and return false. At INT_MAX the values stay put instead of overflowing, yet
// the hook still returns true.
const RuleCase kRules[] = {
    {"ChooseBelowUnlocked", [](LevelSet s) { return Choose(s, 3); }, 1, 5, true, 3, 5},
    {"ChooseTheUnlockedOne", [](LevelSet s) { return Choose(s, 5); }, 1, 5, true, 5, 5},
    {"ChooseLevelZeroOfFreshStore", [](LevelSet s) { return Choose(s, 0); }, kAbsent, kAbsent,
     true, 0, kAbsent},
    {"ChooseLocked", [](LevelSet s) { return Choose(s, 6); }, 1, 5, false, 1, 5},
    {"ChooseLockedOnFreshStoreStoresNothing", [](LevelSet s) { return Choose(s, 1); }, kAbsent,
     kAbsent, false, kAbsent, kAbsent},
    {"ChooseNegative", [](LevelSet s) { return Choose(s, -1); }, 1, 5, false, 1, 5},

    {"NextAtTheFrontier", Next, 19, 19, true, 20, 20},
    {"NextBehindTheFrontier", Next, 3, 5, true, 4, 5},
    {"NextBeyondTheFrontier", Next, 7, 5, true, 8, 8},
    {"NextOnFreshStore", Next, kAbsent, kAbsent, true, 1, 1},
    {"NextStopsAtTheLargestValue", Next, INT_MAX, INT_MAX, true, INT_MAX, INT_MAX},

    {"HookAtTheFrontier", UnlockHook, 2, 2, true, 2, 3},
    {"HookBehindTheFrontier", UnlockHook, 2, 3, false, 2, 3},
    {"HookBeyondTheFrontier", UnlockHook, 4, 3, false, 4, 3},
    {"HookOnFreshStore", UnlockHook, kAbsent, kAbsent, true, kAbsent, 1},
    {"HookStopsAtTheLargestValue", UnlockHook, INT_MAX, INT_MAX, true, INT_MAX, INT_MAX},

    {"RewardedUnlock", Reward, 2, 7, true, 2, 8},
    {"RewardedUnlockOnFreshStore", Reward, kAbsent, kAbsent, true, kAbsent, 1},
    {"RewardedUnlockStopsAtTheLargestValue", Reward, 0, INT_MAX, true, 0, INT_MAX},

    // A negative highest level (a hand-edited store) reads as 0: level 0 stays open and the
    // next win or video opens level 1, so nothing is locked for good.
    {"ChooseLevelZeroBelowANegativeUnlocked", [](LevelSet s) { return Choose(s, 0); }, 3, -5, true, 0, -5},
    {"HookOverANegativeUnlocked", UnlockHook, 0, -5, true, 0, 1},
    {"NextOverANegativeUnlocked", Next, 0, -5, true, 1, 1},
    {"RewardedUnlockOverANegativeUnlocked", Reward, 0, INT_MIN, true, 0, 1},
};

class LevelRuleTest : public FreshPrefStore,
                      public ::testing::WithParamInterface<std::tuple<RuleCase, LevelSet>> {};

// Each rule works on its own set's keys and leaves the other set alone.
TEST_P(LevelRuleTest, UpdatesOnlyTheKeysOfItsSet) {
  const auto& [c, set] = GetParam();
  const LevelKeys keys = KeysOf(set);
  const LevelKeys other = KeysOf(set == LevelSet::City ? LevelSet::Jungle : LevelSet::City);
  Put(keys.current, c.current);
  Put(keys.unlocked, c.unlocked);
  // No row uses 11 or 12, so a rule that touched the wrong set would be noticed.
  other.current.Set(11);
  other.unlocked.Set(12);

  EXPECT_EQ(c.rule(set), c.result);
  EXPECT_EQ(Stored(keys.current), c.wantCurrent);
  EXPECT_EQ(Stored(keys.unlocked), c.wantUnlocked);
  EXPECT_EQ(other.current.Get(), 11);
  EXPECT_EQ(other.unlocked.Get(), 12);
  // Two entries belong to the other set, and each expected key that is not kAbsent adds one.
  // ChooseLevelZeroOfFreshStore stores just the current level, so it expects 2 + 1 + 0 = 3.
  EXPECT_EQ(store_->All().size(), 2u + (c.wantCurrent != kAbsent) + (c.wantUnlocked != kAbsent));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LevelRuleTest,
    ::testing::Combine(::testing::ValuesIn(kRules),
                       ::testing::Values(LevelSet::Jungle, LevelSet::City)),
    [](const auto& info) {
      // The row name becomes part of the test name, so it must be unique and hold only letters,
      // digits or underscores.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == LevelSet::City ? "_City" : "_Jungle");
    });

// Saved progress lives under these exact names; changing one would leave existing players' levels
// unread.
TEST(LevelSetTest, KeysOfEachSet) {
  EXPECT_EQ(KeysOf(LevelSet::Jungle).current.name, "CurrentLevel");
  EXPECT_EQ(KeysOf(LevelSet::Jungle).unlocked.name, "UnlockedLevels");
  EXPECT_EQ(KeysOf(LevelSet::City).current.name, "CurrentCityLevel");
  EXPECT_EQ(KeysOf(LevelSet::City).unlocked.name, "UnlockedCityLevels");
}

TEST(LevelSetTest, OnlyBuildIndexFourIsTheCity) {
  // Indexes outside the usual range, such as -1 and 100, fall back to Jungle as well.
  for (int index : {-1, 0, 1, 2, 3, 5, 6, 100}) EXPECT_EQ(LevelSetForScene(index), LevelSet::Jungle) << index;
  EXPECT_EQ(LevelSetForScene(4), LevelSet::City);
}

using LevelProgressTest = FreshPrefStore;

// A player's path through the first levels: win, next, win, then pick an earlier level.
TEST_F(LevelProgressTest, WinningAndMovingOnOpensLevelsInTurn) {
  const LevelSet set = LevelSetForScene(2);
  EXPECT_TRUE(UnlockHook(set));  // level 0 won
  // The win already raised the frontier to 1, so moving to level 1 leaves it there.
  GoToNextLevel(set);
  EXPECT_EQ(Keys::CurrentLevel.Get(), 1);
  EXPECT_EQ(Keys::UnlockedLevels.Get(), 1);
  EXPECT_TRUE(UnlockHook(set));  // level 1 won
  // The current level is still 1 while the frontier is now 2.
  EXPECT_FALSE(UnlockHook(set)); // a second win report unlocks nothing more
  EXPECT_TRUE(ChooseLevel(set, 0));
  EXPECT_TRUE(ChooseLevel(set, 2));
  // Level 3 lies past the frontier of 2; the refusal leaves the current level at 2.
  EXPECT_FALSE(ChooseLevel(set, 3));
  EXPECT_EQ(Keys::CurrentLevel.Get(), 2);
  EXPECT_EQ(Keys::UnlockedLevels.Get(), 2);
  EXPECT_FALSE(Keys::CurrentCityLevel.Exists());
  EXPECT_FALSE(Keys::UnlockedCityLevels.Exists());
}

}  // namespace
}  // namespace bb
