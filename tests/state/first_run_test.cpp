/*
 * Runs the first-run writers of the preference store against an empty, a full and a partly filled
 * store. Each test compares the entire store content afterwards, so a key written by mistake fails
 * as surely as a missing one. The rule throughout is that a writer fills in absent keys and leaves
 * stored ones alone, even when the stored value is 0.
 */
#include "state/first_run.h"

#include <string>
#include <vector>

#include "support/fresh_pref_store.h"
#include "state/pref_keys.h"

namespace bb {
namespace {

using FirstRunTest = FreshPrefStore;

// The result is compared as a whole vector, so callers list the keys in the order All() returns
// them, which here is alphabetical.
std::vector<PrefStore::Entry> Ints(std::vector<std::pair<std::string, int>> values) {
  std::vector<PrefStore::Entry> out;
  for (auto& [k, v] : values) out.push_back({k, true, v, ""});
  return out;
}

TEST_F(FirstRunTest, SplashWritesMusicAndProgressOnly) {
  WriteMusicFirstRun();
  WriteSplashFirstRunProgress();
  EXPECT_EQ(store_->All(), Ints({{"CurrentCityLevel", 0},
                                 {"CurrentLevel", 0},
                                 {"Music", 1},
                                 {"TutorialComplete", 0},
                                 {"UnlockedCityLevels", 0},
                                 {"UnlockedLevels", 0}}));
  for (IntKey absent : {Keys::Sound, Keys::Vibration, IntKey(Keys::TotalCoins)})
    EXPECT_FALSE(absent.Exists()) << absent.name;
}

TEST_F(FirstRunTest, SettingsTurnsMissingSwitchesOn) {
  WriteSettingsFirstRun();
  EXPECT_EQ(store_->All(), Ints({{"Music", 1}, {"Sound", 1}, {"Vibration", 1}}));
}

// A returning player's choices and progress stay as they are.
TEST_F(FirstRunTest, ExistingValuesAreKept) {
  // Each value differs from the first-run default, so any overwrite would show.
  const std::vector<std::pair<std::string, int>> saved = {
      {"CurrentCityLevel", 2}, {"CurrentLevel", 7},      {"Music", 0},
      {"Sound", 0},            {"TutorialComplete", 1},  {"UnlockedCityLevels", 3},
      {"UnlockedLevels", 9},   {"Vibration", 0}};
  for (const auto& [k, v] : saved) store_->SetInt(k, v);

  WriteMusicFirstRun();
  WriteSplashFirstRunProgress();
  WriteSettingsFirstRun();
  EXPECT_EQ(store_->All(), Ints(saved));
}

TEST_F(FirstRunTest, SettingsFillsOnlyTheGaps) {
  // A switch stored as 0 counts as present and stays off.
  Keys::Sound.Set(0);
  WriteSettingsFirstRun();
  EXPECT_EQ(store_->All(), Ints({{"Music", 1}, {"Sound", 0}, {"Vibration", 1}}));
}

}  // namespace
}  // namespace bb
