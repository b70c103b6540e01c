// What the calendar makes of stored values it did not write, and of a scene whose lists do not
// match: a claim time that does not read back, a last claimed day outside the list, a list of
// no days, days asked for outside the list, too few card objects. Each is one error line and
// a calendar that goes on; none takes the game down. Also the claim's label, which names the
// day and what it gives.
#include <gtest/gtest.h>

#include "support/calendar_fixture.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

// Puts bad or unusual data in front of the calendar, either as stored keys written before the menu
// opens or as a scene whose rewards and card objects differ from the usual seven days, and checks
// that it reports the problem and carries on. Most tests then claim, to show that a good claim
// replaces the bad state or that a refused one stores nothing. The lookup and label tests call the
// calendar's methods directly, and the last test expects the scene itself to be refused.
class StoredValuesTest : public CalendarTest {
 protected:
  // Looks for a fragment of an error line, such as a key name or the bad value, so the wording
  // around it can change without breaking these tests.
  static int ErrorsNaming(const std::vector<json>& from, const std::string& part) {
    return Lines(from, "error", part, false);
  }
};

TEST_F(StoredValuesTest, ClaimTimeThatDoesNotReadBackCountsAsNoClaim) {
  // Near misses as well as nonsense: a month 13, a date with a space for the T and no offset, an
  // offset of 25 hours, and another date order.
  const char* texts[] = {"not a date", "2026-13-01T00:00:00.0000000+01:00", "2026-12-23 09:00:00",
                         "2026-12-23T09:00:00.0000000+25:00", "23.12.2026 09:00"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    WriteMenu();
    Boot();
    // A valid day 3 beside the unreadable time. Day 1 must be offered, not day 4, since without a
    // time nobody can tell whether the streak still holds.
    Keys::LastReward.Set(3);
    Keys::LastRewardTime.Set(text);
    OpenMenu();
    // A second of frames gives the calendar many chances to look at the bad value again, which is
    // what makes the count of one line below meaningful.
    RunFor(1);
    const auto started = Take();
    EXPECT_EQ(calendar().availableReward, 1);
    EXPECT_EQ(ErrorsNaming(started, "\"LastRewardTime\""), 1) << "one line for the bad value, not one per check";
    EXPECT_EQ(ErrorsNaming(started, text), 1);
    EXPECT_EQ(TextAt("Calendar/Canvas/TimeDue"), "You can claim your reward!");

    PressClaim();
    EXPECT_EQ(Keys::TotalCoins.Get(), 50);
    EXPECT_EQ(Keys::LastReward.Get(), 1);
    EXPECT_TRUE(DeviceTime::ParseRoundTrip(Keys::LastRewardTime.Get())) << "the claim writes a good time over it";
    EXPECT_EQ(calendar().availableReward, 0);
    Restart();
  }
}

// A claim moment the round-trip form cannot write (an extreme test offset, a clock past 9999)
// would read back as no claim at all, and day 1 would be claimable without end: the claim is
// refused with one line and nothing is stored.
TEST_F(StoredValuesTest, AClaimMomentOutsideTheYearsOneTo9999IsRefused) {
  for (const int debugHours : {INT_MAX, INT_MIN}) {
    SCOPED_TRACE(debugHours);
    WriteMenu();
    Boot();
    // Two thousand million hours is about 245,000 years, so the two extremes push the claim moment
    // far past either end of the range.
    Keys::DebugTime.Set(debugHours);
    OpenMenu();
    ASSERT_EQ(calendar().availableReward, 1);
    Take();
    PressClaim();
    const auto pressed = Take();
    EXPECT_EQ(ErrorsNaming(pressed, "outside the years 1 to 9999"), 1);
    EXPECT_TRUE(AnalyticsNames(pressed).empty()) << "no claim event";
    EXPECT_TRUE(OfKind(pressed, "notification").empty()) << "no reminder";
    EXPECT_FALSE(Keys::LastReward.Exists());
    EXPECT_FALSE(Keys::LastRewardTime.Exists());
    // Exists and not Get, because Get returns 0 for a total that was never stored.
    EXPECT_FALSE(Keys::TotalCoins.Exists());
    // A claim that goes through leaves 0 here, so the unchanged offset shows that the refusal came
    // before any key was written.
    EXPECT_EQ(Keys::DebugTime.Get(), debugHours);
    Restart();
  }
}

TEST_F(StoredValuesTest, LastClaimedDayOutsideTheListStartsTheStreakAgain) {
  struct Case {
    int stored;
    double hoursAgo;
  };
  // 8 is the first day past the list of seven. The last case is only 2 hours old, to show that a
  // bad day leaves the stored time in force.
  const Case cases[] = {{-1, 30}, {-40, 30}, {8, 30}, {9, 30}, {1000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LastReward " + std::to_string(c.stored));
    WriteMenu();
    Boot();
    StoreClaim(c.stored, c.hoursAgo);
    OpenMenu();
    const auto started = Take();
    EXPECT_EQ(ErrorsNaming(started, "\"LastReward\" " + std::to_string(c.stored)), 1);
    EXPECT_EQ(calendar().lastReward, 0);
    // Only the streak is dropped, not the wait: 30 hours after the claim day 1 is due, 2 hours
    // after it nothing is. Otherwise a bad day number would allow two claims within 24 hours.
    EXPECT_EQ(calendar().availableReward, c.hoursAgo >= 24 ? 1 : 0);
    for (const auto& card : panel().dailyRewardsUI)
      EXPECT_NE(card->state, DailyRewardState::CLAIMED) << "day " << card->day;
    if (c.hoursAgo >= 24) {
      PressClaim();
      EXPECT_EQ(Keys::TotalCoins.Get(), 50);
      EXPECT_EQ(Keys::LastReward.Get(), 1);
    }
    Restart();
  }
}

TEST_F(StoredValuesTest, ClaimLabelNamesTheDayAndWhatItGives) {
  struct Case {
    int day;
    Reward reward;
    const char* label;
  };
  // An amount of 0 marks a reward that is a thing and not a quantity, so its label has no number.
  const Case cases[] = {{3, {"Coins", 50, "coin"}, "Day 3: 50 Coins"},
                        {7, {"Coins", 300, "coin"}, "Day 7: 300 Coins"},
                        {2, {"Gems", 5, "star"}, "Day 2: 5 Gems"},
                        {1, {"Golden skin", 0, "banana"}, "Day 1: Golden skin"}};
  for (const Case& c : cases) EXPECT_EQ(DailyRewards::ClaimLabel(c.day, c.reward), c.label);
}

TEST_F(StoredValuesTest, DayThatIsNotCoinsGivesNoCoinsAndSaysWhatItWas) {
  WriteMenu(CalendarObject(kDays, {{"rewards", {{{"unit", "Golden skin"}, {"reward", 0}, {"sprite", "banana"}},
                                                {{"unit", "Gems"}, {"reward", 5}, {"sprite", "star"}}}}},
                           json::object(), 2));
  Boot();
  OpenMenu();
  // The card follows the same rule: the unit's name for an amount of 0, otherwise the bare number
  // without its unit.
  EXPECT_EQ(TextAt("Calendar/Canvas/Days/Grid/Day1/Amount"), "Golden skin");
  EXPECT_EQ(TextAt("Calendar/Canvas/Days/Grid/Day2/Amount"), "5");
  Take();
  PressClaim();
  const auto claim = Take();
  EXPECT_EQ(AnalyticsNames(claim), Strings{" Reward [Day 1: Golden skin] Claimed!"});
  EXPECT_EQ(Keys::TotalCoins.Get(), 0);
  // The day counts as claimed although no coins were paid, so the streak moves on.
  EXPECT_EQ(Keys::LastReward.Get(), 1);
  EXPECT_EQ(At("Calendar/Canvas/PanelReward/Picture").GetComponent<Image>()->sprite, "banana");
  EXPECT_EQ(TextAt("Calendar/Canvas/PanelReward/Text"), "") << "an amount of 0 writes no amount";
}

TEST_F(StoredValuesTest, CalendarWithNoDaysClaimsNothing) {
  WriteMenu(CalendarObject({}, {{"rewards", json::array()}}, json::object(), 0));
  Boot();
  OpenMenu();
  // Day 1 is due because no claim is stored; the length of the list plays no part until the claim
  // itself.
  EXPECT_EQ(calendar().availableReward, 1);
  EXPECT_FALSE(Shown("Calendar/Canvas/ClaimBtn")) << "no card to claim";
  Take();
  // Called directly because the button is hidden. The claim has to check the day against the list
  // itself, before it stores anything.
  calendar().ClaimPrize();
  const auto claim = Take();
  EXPECT_EQ(Lines(claim, "error", "DailyRewards: day 1 is not in the list of 0 days; nothing claimed"), 1);
  EXPECT_FALSE(Keys::LastReward.Exists());
  EXPECT_FALSE(Keys::LastRewardTime.Exists());
  EXPECT_TRUE(Scheduled().empty());
  EXPECT_TRUE(AnalyticsNames(claim).empty());
}

TEST_F(StoredValuesTest, RewardOfADayOutsideTheListIsEmpty) {
  WriteMenu();
  Boot();
  OpenMenu();
  Take();
  // 0 and 8 lie just outside the valid days 1 to 7; the last check below takes 7 itself, so a
  // lookup that is off by one fails on one side or the other.
  for (int day : {0, -1, 8, 1000}) {
    SCOPED_TRACE(day);
    EXPECT_EQ(calendar().GetReward(day), Reward{});
    EXPECT_EQ(Lines(Take(), "error", "DailyRewards: no reward for day " + std::to_string(day) + " in the list of 7 days"), 1);
  }
  EXPECT_EQ(calendar().GetReward(7), (Reward{"Coins", 300, "coin"}));
}

TEST_F(StoredValuesTest, FewerCardObjectsThanDaysBuildsWhatThereIs) {
  WriteMenu(CalendarObject(kDays, json::object(), json::object(), 4));
  Boot();
  OpenMenu();
  const auto started = Take();
  // Four cards for seven days: building stops at the first day without an object, and days 1 to 4
  // stay usable.
  EXPECT_EQ(ErrorsNaming(started, "no card object for day 5 of 7"), 1);
  EXPECT_EQ(panel().dailyRewardsUI.size(), 4u);
  EXPECT_TRUE(Shown("Calendar/Canvas/ClaimBtn"));
  PressClaim();
  EXPECT_EQ(Keys::TotalCoins.Get(), 50);
}

TEST_F(StoredValuesTest, SceneFileWithABadRewardIsRefusedNamingTheMember) {
  // The member is called "amount" here where a reward expects "reward". The error has to name it,
  // so that whoever edits the scene file can find the mistake.
  WriteMenu(CalendarObject(kDays, {{"rewards", {{{"unit", "Coins"}, {"amount", 50}}}}}));
  Boot();
  DeviceClock::Set(StartMoment());
  // Loaded directly and not through OpenMenu, because the refusal is the result under test.
  EXPECT_FALSE(scenes().LoadSceneNow(1));
  const std::string errors = Errors();
  EXPECT_NE(errors.find("01_menu.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find("amount"), std::string::npos) << errors;
  // A refused scene must leave no calendar behind, not even one without its rewards.
  EXPECT_EQ(DailyRewards::_instance.get(), nullptr);
}

}  // namespace
}  // namespace bb::test
