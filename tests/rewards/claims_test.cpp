// Claims on the calendar: the first run, a claim and all it leaves behind (coins, stored
// claim, log and analytics line, confirmation, the panel hidden 5 seconds later, tomorrow's
// reminder), the doubled claim through a rewarded video, and a second claim on the same day.
#include <gtest/gtest.h>

#include "support/calendar_fixture.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

// Drives the calendar through start-up and claims, then compares the stored keys, the log, the
// analytics events and the panel with what a claim should leave. A test writes the menu scene,
// boots, stores an earlier claim if it needs one, and only then opens the menu, because the
// calendar works out what is due as it starts. Take hands over the output recorded so far and
// empties it, so a Take just before a press leaves the next one holding that press's output alone.
// The table tests call Restart after a case so that the next begins without its coins and claim.
class ClaimsTest : public CalendarTest {};

TEST_F(ClaimsTest, FirstRunOffersDayOneOnAShownPanel) {
  WriteMenu();
  Boot();
  OpenMenu();
  // Days count from 1, so 0 is free to mean none: no day due in availableReward, no claim to build
  // on in lastReward.
  EXPECT_EQ(calendar().availableReward, 1);
  EXPECT_EQ(calendar().lastReward, 0);
  EXPECT_TRUE(calendar().isInitialized);
  EXPECT_TRUE(Shown("Calendar/Canvas"));
  EXPECT_EQ(TextAt("Calendar/Canvas/TimeDue"), "You can claim your reward!");
  EXPECT_TRUE(panel().readyToClaim);
  // The two buttons take turns: Claim shows while a day is due, Close while the countdown runs.
  EXPECT_TRUE(Shown("Calendar/Canvas/ClaimBtn"));
  EXPECT_FALSE(Shown("Calendar/Canvas/CloseBtn"));

  // The cards, day 1 first, with day 1 highlighted and marked.
  ASSERT_EQ(panel().dailyRewardsUI.size(), kDays.size());
  for (std::size_t i = 0; i < kDays.size(); ++i) {
    SCOPED_TRACE("day " + std::to_string(i + 1));
    const std::string card = "Calendar/Canvas/Days/Grid/Day" + std::to_string(i + 1);
    EXPECT_EQ(panel().dailyRewardsUI[i]->day, static_cast<int>(i + 1));
    EXPECT_EQ(TextAt(card + "/Number"), std::to_string(i + 1));
    EXPECT_EQ(TextAt(card + "/Amount"), std::to_string(kDays[i]));
    EXPECT_EQ(At(card + "/Picture").GetComponent<Image>()->sprite, "coin");
    EXPECT_EQ(panel().dailyRewardsUI[i]->state,
              i == 0 ? DailyRewardState::UNCLAIMED_AVAILABLE : DailyRewardState::UNCLAIMED_UNAVAILABLE);
    EXPECT_EQ(Shown(card + "/Selected"), i == 0);
    EXPECT_EQ(Shown(card + "/Reached"), i == 0);
  }
  // Opening the calendar must not write these keys. Only a claim does, otherwise a player who just
  // looked would lose day 1.
  EXPECT_FALSE(Keys::LastReward.Exists());
  EXPECT_FALSE(Keys::LastRewardTime.Exists());
}

TEST_F(ClaimsTest, AClaimOfFiftyCoinsLeavesEverythingItShould) {
  WriteMenu();
  Boot();
  OpenMenu();
  // Starting from 7 coins shows that the claim adds to the total: 7 + 50 = 57. From 0, a claim
  // that overwrote the total would pass too.
  Keys::TotalCoins.Set(7);
  Take();

  // Both moments are read before the press, since time moves on with the frames. The stored claim
  // is compared with the calendar's own time, the reminder with the device's clock.
  const LocalDateTime claimedAt = calendar().now;
  const LocalDateTime deviceAt = DeviceTime::Now();
  PressClaim();
  const auto claim = Take();

  EXPECT_EQ(Keys::TotalCoins.Get(), 57);
  EXPECT_EQ(Keys::LastReward.Get(), 1);
  EXPECT_EQ(Keys::LastRewardTime.Get(), DeviceTime::FormatRoundTrip(claimedAt));
  EXPECT_EQ(Keys::DebugTime.Get(), 0);
  // The value 0 alone could be the default of a missing key; this shows that the key is really
  // stored.
  EXPECT_TRUE(Keys::DebugTime.Exists());
  EXPECT_EQ(Lines(claim, "info", " Reward [Day 1: 50 Coins] Claimed!"), 1);
  EXPECT_EQ(AnalyticsNames(claim), Strings{" Reward [Day 1: 50 Coins] Claimed!"});
  // The new total is logged at error level although nothing failed, so a good claim cannot be
  // recognised by the absence of error lines.
  EXPECT_EQ(Lines(claim, "error", "57 COINS ARE"), 1);
  EXPECT_EQ(TextAt("Menu/Coins"), "57");
  EXPECT_EQ(TextAt("Menu/Coins1"), "57");
  EXPECT_EQ(MainMenu::ins->TotalCoins, 57) << "the menu's own refresh shows the new total too";

  // The confirmation, and the calendar now sees today's claim.
  EXPECT_TRUE(Shown("Calendar/Canvas/PanelReward"));
  EXPECT_EQ(TextAt("Calendar/Canvas/PanelReward/Text"), "Reward Claimed: 50 Coins");
  EXPECT_EQ(At("Calendar/Canvas/PanelReward/Picture").GetComponent<Image>()->sprite, "coin");
  EXPECT_EQ(calendar().availableReward, 0);
  EXPECT_FALSE(panel().readyToClaim);
  EXPECT_EQ(TextAt("Calendar/Canvas/PanelReward/Note"), "") << "only a doubled claim writes the note";

  // Tomorrow's reminder, on the device's clock.
  ASSERT_EQ(Scheduled().size(), 1u);
  const json sent = Scheduled()[0];
  EXPECT_EQ(sent["channel"], "2222");
  EXPECT_EQ(sent["title"], "Daily Reward");
  EXPECT_EQ(sent["text"], "Come Back Tomorrow to Get Your Reward.");
  EXPECT_EQ(sent["fire_at"], DeviceTime::FormatRoundTrip(Moved(deviceAt, 24)));

  // The panel goes 5 seconds of game time later; the countdown runs meanwhile.
  RunFor(4.9);
  EXPECT_TRUE(Shown("Calendar/Canvas"));
  // rfind with position 0 tests for a prefix. After 4.9 seconds 23:59:55.1 is left, and leaving
  // the last digit open keeps the check from depending on exact frame timing.
  EXPECT_EQ(TextAt("Calendar/Canvas/TimeDue").rfind("Come back in 23:59:5", 0), 0u) << TextAt("Calendar/Canvas/TimeDue");
  // 4.9 + 0.2 = 5.1 seconds, so the two checks close in on the 5 second mark from both sides.
  RunFor(0.2);
  EXPECT_FALSE(Shown("Calendar/Canvas"));
}

TEST_F(ClaimsTest, DoubledClaimThroughAVideo) {
  struct Case {
    const char* what;
    outside::WatchOutcome watch;
    int coins;
  };
  const Case cases[] = {{"watched to the end", outside::WatchOutcome::Complete, 100},
                        {"closed early", outside::WatchOutcome::Close, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.ads.watch = c.watch;
    WriteMenu();
    Boot(true);
    OpenMenu();
    Take();
    Press("Calendar/Canvas/ClaimDoubleBtn");
    // The press only starts the video. Coins paid here would also go to a player who closes it
    // early.
    EXPECT_EQ(Keys::TotalCoins.Get(), 0) << "nothing before the video's reward";
    // Gives the video time to finish or be closed and its outcome time to reach the calendar.
    RunFor(2);
    const auto after = Take();
    EXPECT_EQ(Keys::TotalCoins.Get(), c.coins);
    if (c.coins > 0) {
      EXPECT_EQ(Keys::LastReward.Get(), 1);
      EXPECT_EQ(TextAt("Calendar/Canvas/PanelReward/Text"), "Reward Claimed: 100 Coins");
      EXPECT_EQ(TextAt("Calendar/Canvas/PanelReward/Note"), "Reward Claimed ");
      EXPECT_EQ(Lines(after, "error", "100COINS ARE"), 1);
      // The claim line names the day's plain reward, 50 Coins, even when 100 are paid; the doubled
      // amount appears in the confirmation and the total.
      EXPECT_EQ(Lines(after, "info", " Reward [Day 1: 50 Coins] Claimed!"), 1);
      EXPECT_EQ(TextAt("Menu/Coins"), "100");
      EXPECT_EQ(Scheduled().size(), 1u);
      EXPECT_EQ(calendar().availableReward, 0);
    } else {
      // A video closed early uses nothing up: no claim is stored and day 1 stays due, so the
      // player can still claim it.
      EXPECT_FALSE(Keys::LastReward.Exists());
      EXPECT_FALSE(Shown("Calendar/Canvas/PanelReward"));
      EXPECT_TRUE(Scheduled().empty());
      EXPECT_EQ(calendar().availableReward, 1);
    }
    // The next case expects 0 coins after its press, so the 100 stored by this one must be gone by
    // then.
    Restart();
  }
}

TEST_F(ClaimsTest, SecondClaimTheSameDayLogsTheErrorAndAddsNothing) {
  WriteMenu();
  Boot();
  OpenMenu();
  PressClaim();
  Take();
  PressClaim();
  const auto second = Take();
  EXPECT_EQ(Lines(second, "error", "Error! The player is trying to claim the same reward twice."), 1);
  EXPECT_EQ(Keys::TotalCoins.Get(), 50);
  EXPECT_EQ(Keys::LastReward.Get(), 1);
  EXPECT_TRUE(AnalyticsNames(second).empty());
  // Still the first claim's reminder; the refused claim must not schedule another.
  EXPECT_EQ(Scheduled().size(), 1u);

  // Nor does a doubled claim's reward arriving after it.
  calendar().ClaimDouble();
  // ClaimDouble is called directly, as a video's late reward would do it, and meets the same
  // refusal. Without that the total would be 150.
  EXPECT_EQ(Keys::TotalCoins.Get(), 50);
  EXPECT_EQ(Lines(Take(), "error", "Error! The player is trying to claim the same reward twice."), 1);
}

TEST_F(ClaimsTest, DayTheStreakHasReachedDecidesTheClaim) {
  // The streak is kept from 24 to 48 hours after a claim, restarts from then on, and starts
  // again after the last day of the list.
  struct Case {
    int lastDay;
    double hoursAgo;
    int available, lastReward;
    // Null where no extra log line is checked for the case.
    const char* line;
  };
  // The pairs 23.99 and 24, 47.9 and 48 stand on either side of the two limits. With day 3
  // claimed, 23.99 hours gives nothing, 24 and 47.9 give day 4, and 48 goes back to day 1.
  const Case cases[] = {
      {3, 30, 4, 3, " Player can claim prize 4"},
      {3, 50, 1, 0, " Prize reset "},
      {7, 30, 1, 0, nullptr},
      {3, 2, 0, 3, nullptr},
      {3, 23.99, 0, 3, nullptr},
      {3, 24, 4, 3, " Player can claim prize 4"},
      {3, 47.9, 4, 3, " Player can claim prize 4"},
      {3, 48, 1, 0, " Prize reset "},
      {6, 25, 7, 6, " Player can claim prize 7"},
      // A claim "in the future" (the clock went back) is taken as made now: nothing is due,
      // and the streak is kept for the day after.
      {3, -30.5, 0, 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.lastDay) + ", " + std::to_string(c.hoursAgo) + " hours ago");
    WriteMenu();
    Boot();
    // Has to come before OpenMenu: the calendar reads the stored claim when it starts.
    StoreClaim(c.lastDay, c.hoursAgo);
    OpenMenu();
    const auto started = Take();
    EXPECT_EQ(calendar().availableReward, c.available);
    EXPECT_EQ(calendar().lastReward, c.lastReward);
    // The log shows whole hours, cut off and not rounded: 23.99 is logged as 23 and 47.9 as 47. A
    // claim in the future is logged as 0.
    const int hoursLogged = c.hoursAgo < 0 ? 0 : static_cast<int>(c.hoursAgo);
    // At least one, because the calendar may check the claim more than once while starting.
    EXPECT_GE(Lines(started, "info", " Last claim was " + std::to_string(hoursLogged) + " hours ago."), 1);
    if (c.line) {
      EXPECT_GE(Lines(started, "info", c.line), 1);
    }
    EXPECT_EQ(panel().readyToClaim, c.available > 0);
    EXPECT_TRUE(Shown("Calendar/Canvas")) << "kept open";

    // The cards: days up to the streak claimed, the claimable one highlighted.
    for (std::size_t i = 0; i < panel().dailyRewardsUI.size(); ++i) {
      const int day = static_cast<int>(i) + 1;
      // The due day is tested first, then the claimed ones. For day 3 claimed 30 hours ago, days 1
      // to 3 are CLAIMED, day 4 is available and days 5 to 7 are not. After a reset lastReward is
      // 0, so no card is CLAIMED.
      const DailyRewardState expected = day == c.available     ? DailyRewardState::UNCLAIMED_AVAILABLE
                                        : day <= c.lastReward ? DailyRewardState::CLAIMED
                                                              : DailyRewardState::UNCLAIMED_UNAVAILABLE;
      EXPECT_EQ(panel().dailyRewardsUI[i]->state, expected) << "day " << day;
    }
    if (c.available > 0) {
      // Day numbers start at 1 and the list at 0. The check above keeps an available of 0 from
      // becoming index -1.
      const int coins = kDays[static_cast<std::size_t>(c.available - 1)];
      PressClaim();
      EXPECT_EQ(Keys::TotalCoins.Get(), coins);
      EXPECT_EQ(Keys::LastReward.Get(), c.available);
      EXPECT_EQ(Lines(Take(), "info", " Reward [Day " + std::to_string(c.available) + ": " + std::to_string(coins) +
                                          " Coins] Claimed!"),
                1);
    }
    Restart();
  }
}

// With keepOpen false the panel opens by itself only for a due claim: 2 hours after one it stays
// closed, at 30 hours day 2 is due and it shows.
TEST_F(ClaimsTest, KeptClosedPanelShowsOnlyWhenAClaimIsDue) {
  struct Case {
    double hoursAgo;
    bool shown;
  };
  for (const Case c : {Case{2, false}, Case{30, true}}) {
    SCOPED_TRACE(std::to_string(c.hoursAgo) + " hours after a claim");
    WriteMenu(CalendarObject(kDays, {{"keepOpen", false}}));
    Boot();
    StoreClaim(1, c.hoursAgo);
    OpenMenu();
    EXPECT_EQ(Shown("Calendar/Canvas"), c.shown);
    Restart();
  }
}

}  // namespace
}  // namespace bb::test
