// The calendar as the content scripts make it for the main menu scene (scripts/content/
// calendar.py): its objects and the menu's open button, placed in a menu scene of this test,
// load and work: seven coin days on the cards, the claim and the doubled claim, the
// confirmation and the close buttons, the opener, and the test panel when a scene asks for it.
// A claim takes the claim buttons away, and the countdown follows it. Claimed days are marked,
// the last day is a wide card, and the panel opens by itself only when a reward waits. Every
// button is a large touch target.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/calendar_fixture.h"
#include "state/object_paths.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

constexpr const char* kCard = paths::kCalendarCard;
constexpr const char* kGrid = paths::kCalendarGrid;
constexpr const char* kConfirmation = paths::kCalendarConfirmation;
constexpr const char* kBox = paths::kCalendarConfirmationBox;

/// What the content script makes: {"calendar": calendar_objects(), "button": open_button(...)}
/// or null when Python cannot be run here.
json ContentObjects() {
  const std::string command = "cd '" BB_TESTS_DIR "/../scripts' && python3 -c 'import json; "
                              "from content import calendar; "
                              "print(json.dumps({\"calendar\": calendar.calendar_objects(), "
                              "\"button\": calendar.open_button((0, 420))}))' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return nullptr;
  std::string out;
  char chunk[4096];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
  const int status = pclose(pipe);
  if (status != 0) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return nullptr;  // no python3
    ADD_FAILURE() << "the content script failed:\n" << out;
    return nullptr;
  }
  return json::parse(out);
}

class CalendarContentTest : public CalendarTest {
 protected:
  /// The menu scene with the content's calendar, the main menu and a menu canvas holding the
  /// open button; `patch` is merged into the calendar's interface fields.
  bool WriteContentMenu(const json& interfacePatch = json::object()) {
    const json content = ContentObjects();
    if (content.is_null()) return false;
    json objects = content["calendar"];
    for (json& component : objects[0]["components"])
      if (component["type"] == "DailyRewardsInterface") component["fields"].merge_patch(interfacePatch);
    objects.push_back(MenuObject());
    objects.push_back(Object("MenuCanvas", {Component("Canvas")}, content["button"]));
    WriteScene("01_menu.json", SceneDocument(1, "Menu", objects));
    WriteScene("02_elsewhere.json", SceneDocument(2, "Elsewhere", json::array()));
    return true;
  }
  std::string Card(int day, const std::string& part) {
    return std::string(kGrid) + "/Day" + std::to_string(day) + (part.empty() ? "" : "/" + part);
  }
};

TEST_F(CalendarContentTest, SevenCoinDaysAndAClaimOnTheGeneratedPanel) {
  if (!WriteContentMenu()) GTEST_SKIP() << "python3 is not available to run the content script";
  Boot();
  OpenMenu();
  ASSERT_NE(DailyRewards::_instance.get(), nullptr) << Errors();
  EXPECT_EQ(Lines(Take(), "error", "DailyRewards", false), 0) << "the generated scene gives the panel every widget";

  const int amounts[] = {50, 75, 100, 125, 150, 200, 300};
  ASSERT_EQ(calendar().rewards.size(), 7u);
  EXPECT_FALSE(panel().isDebug);
  EXPECT_FALSE(Shown(paths::kCalendarDebugPanel));
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(calendar().rewards[static_cast<std::size_t>(day - 1)], (Reward{"Coins", amounts[day - 1], "coin"}));
    EXPECT_EQ(TextAt(Card(day, "DayNumber")), std::to_string(day));
    EXPECT_EQ(TextAt(Card(day, "Amount")), std::to_string(amounts[day - 1]));
    EXPECT_EQ(Shown(Card(day, "Selected")), day == 1);
    EXPECT_EQ(Shown(Card(day, "Reached")), day == 1);
  }

  // The grid places the cards inside the scroll view, one beside the other.
  Frames(1);
  const ScreenRect view = At(std::string(kCard) + "/Days").GetComponent<Rect>()->WorldRect();
  for (int day = 1; day <= 7; ++day) {
    const ScreenRect r = At(Card(day, "")).GetComponent<Rect>()->WorldRect();
    EXPECT_TRUE(r.min.x >= view.min.x - 0.5f && r.min.y >= view.min.y - 0.5f && r.max.x <= view.max.x + 0.5f &&
                r.max.y <= view.max.y + 0.5f)
        << "day " << day;
    if (day > 1) {
      const ScreenRect before = At(Card(day - 1, "")).GetComponent<Rect>()->WorldRect();
      EXPECT_TRUE(r.min.x >= before.max.x - 0.5f || r.min.y >= before.max.y - 0.5f)
          << "day " << day << " overlaps the day before";
    }
  }

  EXPECT_TRUE(Shown(paths::kCalendar));
  EXPECT_EQ(TextAt(std::string(kCard) + "/TimeDue"), "You can claim your reward!");
  EXPECT_TRUE(Shown(paths::kCalendarClaimDouble));
  EXPECT_FALSE(Shown(std::string(kCard) + "/CloseBtn"));
  Press(paths::kCalendarClaim);
  EXPECT_EQ(Keys::TotalCoins.Get(), 50);
  EXPECT_EQ(TextAt("Menu/Coins"), "50");
  const std::string box = kBox;
  EXPECT_TRUE(Shown(box));
  EXPECT_EQ(TextAt(box + "/Text"), "Reward Claimed: 50 Coins");
  ASSERT_EQ(Scheduled().size(), 1u);

  Press(paths::kCalendarConfirmationOk);
  EXPECT_FALSE(Shown(box));
  EXPECT_FALSE(Shown(paths::kCalendar)) << "the panel goes with the confirmation: the day is taken";

  // The menu's button opens it again, now counting down.
  Press("MenuCanvas/DailyRewardBtn");
  EXPECT_TRUE(Shown(paths::kCalendar));
  Frames(1);
  EXPECT_FALSE(Shown(paths::kCalendarClaim));
  EXPECT_TRUE(Shown(std::string(kCard) + "/CloseBtn"));
  EXPECT_EQ(TextAt(std::string(kCard) + "/TimeDue").rfind("Come back in 23:59:", 0), 0u);
  Press(std::string(kCard) + "/CloseBtn");
  EXPECT_FALSE(Shown(paths::kCalendar));
}

TEST_F(CalendarContentTest, DoubledClaimButtonPlaysAVideo) {
  if (!WriteContentMenu()) GTEST_SKIP() << "python3 is not available to run the content script";
  Boot(true);
  OpenMenu();
  Press(paths::kCalendarClaimDouble);
  ASSERT_TRUE(RunUntil([] { return Keys::TotalCoins.Get() > 0; }));
  EXPECT_EQ(Keys::TotalCoins.Get(), 100);
  EXPECT_EQ(TextAt(std::string(kBox) + "/Text"), "Reward Claimed: 100 Coins");
  EXPECT_EQ(TextAt(std::string(kBox) + "/Note"), "Reward Claimed ");
}

TEST_F(CalendarContentTest, TestPanelMovesTheClockAndForgetsTheClaims) {
  if (!WriteContentMenu({{"isDebug", true}})) GTEST_SKIP() << "python3 is not available to run the content script";
  Boot();
  OpenMenu();
  const std::string debug = paths::kCalendarDebugPanel;
  ASSERT_TRUE(Shown(debug));
  Press(paths::kCalendarClaim);
  Press(paths::kCalendarConfirmationOk);
  Press("MenuCanvas/DailyRewardBtn");  // the panel went with the confirmation

  Press(debug + "/AdvanceHourBtn");
  EXPECT_EQ(calendar().availableReward, 0);
  Press(debug + "/AdvanceDayBtn");
  EXPECT_EQ(calendar().availableReward, 2) << "25 hours on the calendar's clock";
  EXPECT_TRUE(Shown(paths::kCalendarClaim));
  const LocalDateTime claimAt = Moved(calendar().now, 25);
  Press(paths::kCalendarClaim);
  EXPECT_EQ(Keys::TotalCoins.Get(), 125);
  EXPECT_EQ(Keys::DebugTime.Get(), 25);
  EXPECT_EQ(Keys::LastRewardTime.Get(), DeviceTime::FormatRoundTrip(claimAt));

  Press(debug + "/ResetBtn");
  EXPECT_FALSE(Keys::LastReward.Exists());
  EXPECT_FALSE(Keys::LastRewardTime.Exists());
  EXPECT_FALSE(Keys::DebugTime.Exists());
  EXPECT_EQ(calendar().debugTime.count(), 0);
  Frames(1);
  EXPECT_EQ(calendar().availableReward, 1);
  EXPECT_TRUE(panel().readyToClaim);
  EXPECT_EQ(TextAt(std::string(kCard) + "/TimeDue"), "You can claim your reward!");

  // Reloading the scene keeps the calendar that is live.
  DailyRewards* live = &calendar();
  Press(debug + "/ReloadBtn");
  Frames(2);
  EXPECT_EQ(DailyRewards::_instance.get(), live);
  EXPECT_EQ(Scenes::ActiveIndex(), 1);
}

/// A claim, single (false) or doubled by a video (true), on the generated panel.
class CalendarClaimContentTest : public CalendarContentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CalendarClaimContentTest, TheClaimButtonsGoAtTheClaimAndTheCountdownFollowsTheConfirmation) {
  const bool doubled = GetParam();
  if (!WriteContentMenu()) GTEST_SKIP() << "python3 is not available to run the content script";
  Boot(doubled);
  OpenMenu();
  const std::string card = kCard;
  ASSERT_TRUE(Shown(paths::kCalendarClaim));
  if (doubled) {
    Press(paths::kCalendarClaimDouble);
    ASSERT_TRUE(RunUntil([] { return Keys::TotalCoins.Get() > 0; }));
  } else {
    Press(paths::kCalendarClaim);
  }
  ASSERT_TRUE(Shown(kConfirmation));
  // With the confirmation up, nothing offers a second claim: "x2" would play a video for a
  // day already claimed.
  EXPECT_FALSE(Shown(paths::kCalendarClaim));
  EXPECT_TRUE(Shown(card + "/CloseBtn"));

  Press(paths::kCalendarConfirmationOk);
  Frames(1);
  Press("MenuCanvas/DailyRewardBtn");
  Frames(1);
  EXPECT_FALSE(Shown(paths::kCalendarClaim));
  EXPECT_TRUE(Shown(card + "/CloseBtn"));
  EXPECT_EQ(TextAt(card + "/TimeDue").rfind("Come back in 23:59:", 0), 0u) << TextAt(card + "/TimeDue");
  EXPECT_EQ(Keys::TotalCoins.Get(), doubled ? 100 : 50);
}

INSTANTIATE_TEST_SUITE_P(SingleAndDoubled, CalendarClaimContentTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Doubled" : "Single"; });

TEST_F(CalendarContentTest, ClaimedDaysAreMarkedAndTheLastDayIsAWideCard) {
  if (!WriteContentMenu()) GTEST_SKIP() << "python3 is not available to run the content script";
  Boot();
  StoreClaim(3, 30);  // days 1 to 3 taken, day 4 due
  OpenMenu();
  ASSERT_TRUE(Shown(paths::kCalendar));
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(Shown(Card(day, "Claimed")), day <= 3);
    EXPECT_EQ(Shown(Card(day, "Selected")), day == 4);
  }
  // Day 4 claimed: marked once the confirmation is closed, when the panel opens again.
  PressClaim();
  Press(paths::kCalendarConfirmationOk);
  Press("MenuCanvas/DailyRewardBtn");
  EXPECT_TRUE(Shown(Card(4, "Claimed")));
  EXPECT_FALSE(Shown(Card(5, "Claimed")));

  // Day 7's face spans the whole row under the six others; the mark covers the same.
  Frames(1);
  auto rectOf = [&](const std::string& path) { return At(path).GetComponent<Rect>()->WorldRect(); };
  const ScreenRect wide = rectOf(Card(7, "Face"));
  const ScreenRect first = rectOf(Card(1, "")), third = rectOf(Card(3, "")), sixth = rectOf(Card(6, ""));
  EXPECT_NEAR(wide.min.x, first.min.x, 0.5f);
  EXPECT_NEAR(wide.max.x, third.max.x, 0.5f);
  EXPECT_GE(wide.min.y, sixth.max.y - 0.5f);
  EXPECT_NEAR(rectOf(Card(7, "Claimed")).max.x, wide.max.x, 0.5f);
  EXPECT_NEAR(rectOf(Card(7, "Selected")).max.x, wide.max.x, 0.5f);
  EXPECT_EQ(TextAt(Card(7, "Amount")), "300");
}

TEST_F(CalendarContentTest, OpensByItselfOnlyWhenARewardWaits) {
  struct Case {
    const char* when;
    int lastDay;       // 0: never claimed
    double hoursAgo;   // since that claim
    bool opens;
  };
  const Case cases[] = {
      {"a fresh game", 0, 0, true},
      {"two hours after a claim", 2, 2, false},
      {"a day and a bit after a claim", 2, 30, true},
      {"the streak lost", 5, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    if (!WriteContentMenu()) GTEST_SKIP() << "python3 is not available to run the content script";
    Boot();
    if (c.lastDay > 0) StoreClaim(c.lastDay, c.hoursAgo);
    OpenMenu();
    EXPECT_EQ(Shown(paths::kCalendar), c.opens);
    // The menu's button opens it whenever the player likes.
    if (!c.opens) {
      Press("MenuCanvas/DailyRewardBtn");
      EXPECT_TRUE(Shown(paths::kCalendar));
      EXPECT_TRUE(Shown(std::string(kCard) + "/CloseBtn"));
    }
    Restart();
  }
}

TEST_F(CalendarContentTest, EveryButtonIsALargeTouchTarget) {
  if (!WriteContentMenu({{"isDebug", true}})) GTEST_SKIP() << "python3 is not available to run the content script";
  Boot();
  OpenMenu();
  At(std::string(kConfirmation)).SetActive(true);
  Frames(1);
  int buttons = 0;
  for (GameObject* o : engine().Objects()) {
    if (!o->GetComponent<Button>()) continue;
    ++buttons;
    const Vec2 size = o->GetComponent<Rect>()->WorldRect().size();
    EXPECT_GE(size.x, 88) << o->Path();
    EXPECT_GE(size.y, 88) << o->Path();
  }
  EXPECT_EQ(buttons, 10) << "claim, doubled claim, close, close window, confirmation, four test buttons, open";
}

}  // namespace
}  // namespace bb::test
