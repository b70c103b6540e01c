// The calendar's clock: the countdown to the next claim, which runs on real time frame by
// frame and brings the claim back when it runs out; the clock read again when the app returns
// to the foreground; and claims across time zones, which count instants, not wall-clock hours.
#include <gtest/gtest.h>

#include <regex>

#include "support/calendar_fixture.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

class ClockTest : public CalendarTest {
 protected:
  std::string Countdown() { return TextAt("Calendar/Canvas/TimeDue"); }
  double HoursLeft() {
    return static_cast<double>(calendar().GetTimeDifference().count()) / static_cast<double>(kHour);
  }
};

TEST_F(ClockTest, CountdownTwoHoursAfterAClaimRunsDownEveryFrameOnRealTime) {
  WriteMenu();
  Boot();
  StoreClaim(1, 2);
  OpenMenu();
  ASSERT_EQ(calendar().availableReward, 0);
  EXPECT_FALSE(panel().readyToClaim);
  EXPECT_NEAR(HoursLeft(), 22, 1.0 / 3600);
  EXPECT_TRUE(std::regex_match(Countdown(), std::regex("Come back in 2(2:00:00|1:59:5[0-9]) for your next reward")))
      << Countdown();
  EXPECT_FALSE(Shown("Calendar/Canvas/ClaimBtn"));
  EXPECT_TRUE(Shown("Calendar/Canvas/CloseBtn"));

  // Each frame moves it by that frame's real time, and a game frozen by the time scale does
  // not stop it.
  double before = HoursLeft();
  Frames(1);
  EXPECT_NEAR((before - HoursLeft()) * 3600, 1.0 / 60, 1e-5);
  Time::SetTimeScale(0);
  before = HoursLeft();
  const std::string shown = Countdown();
  Frames(61);
  EXPECT_NEAR((before - HoursLeft()) * 3600, 61.0 / 60, 1e-4);
  EXPECT_NE(Countdown(), shown);
}

TEST_F(ClockTest, CountdownShowsTheHoursMinutesAndSecondsComponents) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  const Case cases[] = {{7 * 3600 + 5 * 60 + 9, "Come back in 07:05:09 for your next reward"},
                        {1, "Come back in 00:00:01 for your next reward"},
                        {24 * 3600 - 1, "Come back in 23:59:59 for your next reward"},
                        // More than a day shows every hour left, not the hours past the last day.
                        {25 * 3600 + 61, "Come back in 25:01:01 for your next reward"},
                        {73 * 3600 + 54 * 60, "Come back in 73:54:00 for your next reward"}};
  for (const Case& c : cases)
    EXPECT_EQ(DailyRewardsInterface::CountdownText(std::chrono::seconds(c.seconds)), c.text);
}

TEST_F(ClockTest, CountdownRunningOutBringsTheNextDayBack) {
  WriteMenu();
  Boot();
  StoreClaim(2, 24 - 2.0 / 3600);  // two seconds to go
  OpenMenu();
  ASSERT_EQ(calendar().availableReward, 0);
  EXPECT_EQ(Countdown(), "Come back in 00:00:01 for your next reward");
  RunFor(1.5);
  EXPECT_FALSE(panel().readyToClaim);
  RunFor(1);
  EXPECT_TRUE(panel().readyToClaim);
  EXPECT_EQ(calendar().availableReward, 3);
  EXPECT_EQ(Countdown(), "You can claim your reward!");
  EXPECT_TRUE(Shown("Calendar/Canvas/ClaimBtn"));
  EXPECT_TRUE(Shown("Calendar/Canvas/Days/Grid/Day3/Selected"));
  PressClaim();
  EXPECT_EQ(Keys::TotalCoins.Get(), 100);
}

TEST_F(ClockTest, ReturningToTheForegroundReadsTheDeviceClockAgain) {
  struct Case {
    const char* what;
    double hoursAway;
    bool returns;
    int available;
  };
  const Case cases[] = {{"back a day and a bit later", 30, true, 2},
                        {"back two days later", 50, true, 1},
                        {"back an hour later", 1, true, 0},
                        {"still away", 30, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteMenu();
    Boot();
    OpenMenu();
    PressClaim();
    ASSERT_EQ(calendar().availableReward, 0);
    engine().SetAppPaused(true);
    ASSERT_TRUE(DeviceClock::Shift(static_cast<std::int64_t>(c.hoursAway * static_cast<double>(kHour))));
    if (c.returns) engine().SetAppPaused(false);
    EXPECT_EQ(calendar().availableReward, c.available);
    if (c.returns) {
      EXPECT_EQ(calendar().now, DeviceTime::Now());
    }
    Frames(1);
    EXPECT_EQ(panel().readyToClaim, c.available > 0);
    if (c.available > 0) {
      EXPECT_EQ(Countdown(), "You can claim your reward!");
      EXPECT_TRUE(Shown("Calendar/Canvas/ClaimBtn"));
    }
    Restart();
  }
}

TEST_F(ClockTest, ElapsedTimeAcrossTimeZonesFollowsInstants) {
  // Claimed at 23:00 in UTC+01:00; then the device travels. Wall-clock hours and elapsed
  // hours differ by the change of zone; the calendar goes by elapsed time.
  const LocalDateTime claimedAt = *DeviceTime::ParseRoundTrip("2026-03-10T23:00:00+01:00");
  struct Case {
    int offsetMinutes;
    double hoursLater;  // elapsed, instant to instant
    int available;
    const char* countdown;
  };
  const Case cases[] = {
      {300, 20, 0, "Come back in 0(4:00:00|3:59:5[0-9]) for your next reward"},  // 24 h on the wall clock
      {300, 30, 2, nullptr},                                                     // 34 h on the wall clock
      {-300, 26, 2, nullptr},                                                    // 20 h on the wall clock
      {-300, 47, 2, nullptr},                                                    // 41 h on the wall clock
      {300, 49, 1, nullptr},                                                     // 53 h on the wall clock
      {-300, 23, 0, "Come back in 0(1:00:00|0:59:5[0-9]) for your next reward"},  // 17 h on the wall clock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hoursLater) + " hours later in UTC" + std::to_string(c.offsetMinutes / 60));
    WriteMenu();
    Boot();
    OpenMenu(claimedAt);
    PressClaim();
    ASSERT_EQ(Keys::LastRewardTime.Get().substr(0, 19), "2026-03-10T23:00:00");
    EXPECT_EQ(Keys::LastRewardTime.Get().substr(27), "+01:00");

    engine().SetAppPaused(true);
    LocalDateTime there = Moved(claimedAt, c.hoursLater);
    there.offsetMinutes = c.offsetMinutes;
    DeviceClock::Set(there);
    engine().SetAppPaused(false);
    Frames(1);
    EXPECT_EQ(calendar().availableReward, c.available);
    if (c.countdown) {
      EXPECT_TRUE(std::regex_match(Countdown(), std::regex(c.countdown))) << Countdown();
    } else {
      PressClaim();
      EXPECT_EQ(Keys::LastReward.Get(), c.available);
      EXPECT_EQ(Keys::LastRewardTime.Get().substr(27), c.offsetMinutes > 0 ? "+05:00" : "-05:00")
          << "a claim is stored in the zone the device is in";
    }
    Restart();
  }
}

}  // namespace
}  // namespace bb::test
