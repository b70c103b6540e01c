// End-to-end: the shipped daily reward calendar against a device clock that the player moves,
// through the panel's own buttons. Turning the clock back must never pay a day again nor
// break a streak; turning it forward is waiting, and pays as waiting would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "state/object_paths.h"
#include "support/process.h"

namespace {

using bbtest::TempDir;
using nlohmann::json;
namespace paths = bb::paths;

constexpr const char* kClaim = paths::kCalendarClaim;
constexpr const char* kGreat = paths::kCalendarConfirmationOk;
const std::string kTimeDue = std::string("path:") + paths::kCalendarCard + "/TimeDue:Text.text";

/// The device clock moved as a player moves it: the game goes to the background, the clock
/// changes, the game comes back.
json MoveClock(const std::string& clock) {
  return json::array({{{"app", "background"}}, {{"clock", clock}}, {{"app", "foreground"}}, {{"wait", 1}}});
}

json Look(const std::string& label) {
  return {{"snapshot", label},
          {"get", {"DailyRewards.availableReward", "DailyRewards.lastReward", kTimeDue}},
          {"objects", {kClaim}}};
}

TEST(CalendarClock, MovingTheClockNeverPaysADayTwiceNorBreaksAStreak) {
  struct Case {
    const char* name;
    const char* move;         // after claiming day 1 at 09:00 UTC
    int dueAfterMove;         // the day that can be claimed then (0: none)
    const char* countdown;    // the countdown then, when none is due
    int dueADayLater;         // the day that can be claimed once the clock has run on 24 hours more
  };
  const Case cases[] = {
      {"back 1 h", "-1h", 0, "Come back in 23:59:5\\d for your next reward", 2},
      {"back 23 h", "-23h", 0, "Come back in 23:59:5\\d for your next reward", 2},
      {"back 25 h", "-25h", 0, "Come back in 23:59:5\\d for your next reward", 2},
      {"back 50 h", "-50h", 0, "Come back in 23:59:5\\d for your next reward", 2},
      {"forward 30 h", "+30h", 2, nullptr, 1},
      {"forward 50 h", "+50h", 1, nullptr, 1},
      // The same instant two hours on, read in another zone: only the two hours count.
      {"to UTC+09:00", "2027-01-10T20:00:01+09:00", 0, "Come back in 21:59:5\\d for your next reward", 2},
  };
  const int amounts[] = {50, 75};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    json steps = {{{"wait", 1}}, {{"press", kClaim}}, {{"press", kGreat}}};
    for (const json& s : MoveClock(c.move)) steps.push_back(s);
    // The panel closed with the claim's confirmation; the menu's button opens it again.
    steps.push_back({{"press", "DailyRewardBtn"}});
    steps.push_back(Look("moved"));
    for (const json& s : MoveClock("+24h")) steps.push_back(s);
    steps.push_back(Look("a day later"));
    steps.push_back({{"press", kClaim}});
    steps.push_back({{"snapshot", "claimed"}});
    const json scenario = {{"seed", 1}, {"services", {{"clock", "2027-01-10T09:00:00+00:00"}}}, {"scene", 1}, {"steps", steps}};
    std::ofstream(dir.path() / "s.json") << scenario.dump();
    const auto report = dir.path() / "report.json";
    const auto r = bbtest::Run({"sim", (dir.path() / "s.json").string(), "--out", report.string()}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json snaps = json::parse(bbtest::ReadFile(report))["snapshots"];

    const json& moved = snaps[0];
    EXPECT_EQ(moved["fields"]["DailyRewards.availableReward"], c.dueAfterMove);
    EXPECT_EQ(moved["objects"][kClaim]["active"], c.dueAfterMove > 0) << "the claim button";
    if (c.countdown) {
      EXPECT_EQ(moved["fields"]["DailyRewards.lastReward"], 1) << "the streak is kept";
      const std::string shown = moved["fields"][kTimeDue];
      EXPECT_TRUE(std::regex_match(shown, std::regex(c.countdown))) << shown;
      EXPECT_EQ(moved["prefs"]["TotalCoins"], 50);
    }

    const json& later = snaps[1];
    EXPECT_EQ(later["fields"]["DailyRewards.availableReward"], c.dueADayLater);
    EXPECT_EQ(later["objects"][kClaim]["active"], true);
    EXPECT_EQ(snaps[2]["prefs"]["TotalCoins"], 50 + amounts[c.dueADayLater - 1]);
    EXPECT_EQ(snaps[2]["prefs"]["LastReward"], c.dueADayLater);
  }
}

}  // namespace
