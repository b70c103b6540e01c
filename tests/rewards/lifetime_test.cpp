// The calendar's life across scenes: it survives leaving the menu, a second copy from the menu
// loaded again removes itself before any of its hooks show anything, the live calendar then
// refreshes the new menu's coin labels, and the opener on a menu button reaches it. The panel
// stops hearing of claims while it is inactive.
#include <gtest/gtest.h>

#include "support/calendar_fixture.h"
#include "rewards/daily_rewards_opener.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

class LifetimeTest : public CalendarTest {
 protected:
  int Count(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine().Objects()) n += o->name() == name;
    return n;
  }
  /// A menu button that opens the calendar.
  static json OpenerButton() {
    json b = ButtonObject("OpenBtn", {{{"component", "DailyRewardsOpener"}, {"op", "Open"}}});
    b["components"].push_back(Component("DailyRewardsOpener"));
    return b;
  }
};

TEST_F(LifetimeTest, SecondCopyRemovesItselfAndTheFirstLivesOn) {
  WriteMenu(CalendarObject(), {OpenerButton()});
  Boot();
  OpenMenu();
  DailyRewards* first = &calendar();
  EXPECT_TRUE(first->gameObject().survivesSceneLoads());
  PressClaim();
  RunFor(6);  // the panel hides itself after the claim
  ASSERT_FALSE(Shown("Calendar/Canvas"));

  LoadScene(2);
  ASSERT_EQ(DailyRewards::_instance.get(), first);
  EXPECT_EQ(Count("Calendar"), 1);
  EXPECT_EQ(MainMenu::ins.get(), nullptr);
  Take();

  LoadScene(1);
  const auto reloaded = Take();
  EXPECT_EQ(DailyRewards::_instance.get(), first);
  EXPECT_EQ(Count("Calendar"), 1) << "the copy is gone by the end of its first frame";
  EXPECT_FALSE(Shown("Calendar/Canvas")) << "no copy's panel shows, and the live one stays closed";
  EXPECT_EQ(Lines(reloaded, "info", " Last claim was 0 hours ago."), 0) << "the copy never started";
  EXPECT_EQ(first->onClaimPrize.CountOf(&panel()), 1u);

  // The live calendar works on with the new menu: the opener shows it, and a claim the next
  // day reaches the new menu's labels.
  Press("OpenBtn");
  EXPECT_TRUE(Shown("Calendar/Canvas"));
  EXPECT_TRUE(Shown("Calendar/Canvas/CloseBtn"));
  EXPECT_FALSE(Shown("Calendar/Canvas/ClaimBtn"));
  engine().SetAppPaused(true);
  ASSERT_TRUE(DeviceClock::Shift(30 * kHour));
  engine().SetAppPaused(false);
  Frames(1);
  PressClaim();
  EXPECT_EQ(Keys::TotalCoins.Get(), 125);
  EXPECT_EQ(TextAt("Menu/Coins"), "125");
  EXPECT_EQ(TextAt("Menu/Coins1"), "125");
}

TEST_F(LifetimeTest, ClaimWithoutAMenuShowsNoCoinsAndSaysSo) {
  WriteMenu();
  Boot();
  OpenMenu();
  GameObject::Destroy(&At("Menu"));
  Frames(1);
  Take();
  PressClaim();
  const auto claim = Take();
  EXPECT_EQ(Keys::TotalCoins.Get(), 50);
  EXPECT_EQ(Lines(claim, "error", "DailyRewards: no main menu to show the coin total 50 on"), 1);
}

TEST_F(LifetimeTest, OpenerShowsTheLivePanelOrSaysThereIsNone) {
  WriteMenu(CalendarObject(kDays, {{"keepOpen", false}}), {OpenerButton()});
  Boot();
  StoreClaim(1, 2);
  OpenMenu();
  ASSERT_FALSE(Shown("Calendar/Canvas"));
  At("Calendar/Canvas/PanelReward").SetActive(true);  // left over from an earlier claim
  Press("OpenBtn");
  EXPECT_TRUE(Shown("Calendar/Canvas"));
  EXPECT_FALSE(Shown("Calendar/Canvas/PanelReward"));
  EXPECT_TRUE(Shown("Calendar/Canvas/CloseBtn"));
  Press("Calendar/Canvas/CloseBtn");
  EXPECT_FALSE(Shown("Calendar/Canvas"));

  GameObject::Destroy(&At("Calendar"));
  Frames(1);
  Take();
  Press("OpenBtn");
  EXPECT_EQ(Lines(Take(), "error", "DailyRewardsOpener: no live calendar panel to open"), 1);
}

TEST_F(LifetimeTest, InactivePanelHearsNoClaimsAndComesBackWithOneSetOfCards) {
  WriteMenu();
  Boot();
  OpenMenu();
  DailyRewards& c = calendar();
  DailyRewardsInterface& p = panel();
  EXPECT_EQ(c.onClaimPrize.CountOf(&p), 1u);

  c.gameObject().SetActive(false);
  EXPECT_EQ(c.onClaimPrize.CountOf(&p), 0u);
  c.ClaimPrize();
  EXPECT_EQ(Keys::TotalCoins.Get(), 50) << "the claim itself is made";
  EXPECT_FALSE(At("Calendar/Canvas/PanelReward").activeSelf()) << "but no panel hears of it";
  EXPECT_TRUE(Scheduled().empty());

  c.gameObject().SetActive(true);
  EXPECT_EQ(c.onClaimPrize.CountOf(&p), 1u);
  EXPECT_EQ(p.dailyRewardsUI.size(), kDays.size()) << "the cards are built again, not added twice";
}

}  // namespace
}  // namespace bb::test
