// The buttons of a jungle level's panels through the real binary: next level (alone and after
// the unlock hook), skip level, home, replay, rate, the coin and full-health offers, and time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::match::JungleArena;
using bbtest::match::Scenario;
namespace arena = bbtest::arena;

// Coin, Bag and OpenHealthPanel are added by only some of the tests, so a test should ask only
// about objects that its own arena holds.
json Snapshot(const std::string& label) {
  return {{"snapshot", label},
          {"get", {"Time.timeScale", "PlayerMovement.HealthBar.value"}},
          {"objects", {"LoadingScreen", "CoinsPanel", "OpenHealthPanel", "Coin", "Bag"}}};
}

bool Active(const json& snapshot, const std::string& object) { return snapshot["objects"][object]["active_self"] == true; }

/// An object tagged `tag`, as the pick-ups are.
json Tagged(const std::string& name, const std::string& tag) {
  // Name and tag differ: a snapshot finds the pick-up by its name, such as "Coin", while the tag
  // is "Coins".
  json o = arena::Object(name, {});
  o["tag"] = tag;
  return o;
}

/// A hook object on the complete panel whose lists the scenario calls by name.
json CompleteHooks() { return arena::Object("CompleteHooks", {arena::Component("OnEvent")}); }

// The press always moves CurrentLevel up by one, but raises UnlockedLevels only when the level
// played was the highest unlocked one.
TEST(PanelButtonsSim, NextButtonStoresTheNextLevelAndShowsTheLoadingPanel) {
  struct Case {
    const char* what;
    int current, unlocked;
    bool hookFirst;  // the complete panel's unlock hook ran before the press
    int nextCurrent, nextUnlocked;
  };
  // Traced: 4 of 4 gives 5 and 5, while 3 of 5 gives 4 and leaves 5. In the last row the hook has
  // already turned 3 of 3 into 3 of 4, so the press finds a level below the highest and leaves 4;
  // unlocking twice would give 5.
  const Case cases[] = {
      {"the highest level", 4, 4, false, 5, 5},
      {"a replayed level", 3, 5, false, 4, 5},
      {"level 19 leads to the random levels", 19, 19, false, 20, 20},
      {"level 3 of 3 after the unlock hook", 3, 3, true, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = json::array();
    if (c.hookFirst) {
      // The hook reads CurrentLevel, so it has to run before the press changes it.
      steps.push_back({{"call", "OnEvent.UnlockLvl"}});
      steps.push_back({{"snapshot", "hooked"}});
    }
    steps.push_back({{"call", "GameManager.NextBtn"}});
    steps.push_back({{"frames", 2}});
    steps.push_back(Snapshot("next"));
    const bbtest::SimRun run =
        bbtest::RunSim({JungleArena(20, 1, json::object(), {CompleteHooks()}), bbtest::match::Hub()},
                       Scenario({{"CurrentLevel", c.current}, {"UnlockedLevels", c.unlocked}}, steps));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    if (c.hookFirst) {
      // Needed because the end state cannot show it: with a hook that did nothing, the press alone
      // would also turn 3 of 3 into 4 and 4.
      EXPECT_EQ(run.Snap("hooked")["prefs"]["UnlockedLevels"], c.current + 1);
    }
    const json& next = run.Snap("next");
    EXPECT_EQ(next["prefs"]["CurrentLevel"], c.nextCurrent);
    EXPECT_EQ(next["prefs"]["UnlockedLevels"], c.nextUnlocked);
    EXPECT_TRUE(Active(next, "LoadingScreen"));
    EXPECT_TRUE(bbtest::match::OfKind(next, "scene_load").empty()) << "the loading panel's bar loads the arena";
  }
}

TEST(PanelButtonsSim, SkipLevelVideoGoesOnToTheNextLevelOnceWatched) {
  // The second of waiting is for the video, since the level moves on only after it has been
  // watched.
  const json steps = {{{"call", "GameManager.SkipLevelAd"}}, {{"wait", 1}}, Snapshot("skipped")};
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(3, 1), bbtest::match::Hub()},
                                            Scenario({{"CurrentLevel", 2}, {"UnlockedLevels", 2}}, steps, true));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& skipped = run.Snap("skipped");
  // The same result as the next button on the highest level: 2 of 2 becomes 3 and 3.
  EXPECT_EQ(skipped["prefs"]["CurrentLevel"], 3);
  EXPECT_EQ(skipped["prefs"]["UnlockedLevels"], 3);
  EXPECT_TRUE(Active(skipped, "LoadingScreen"));
}

TEST(PanelButtonsSim, HomeReplayAndRateLeaveTheArenaTheirWay) {
  // `kind` is the event the button must cause, and `key` the field of that event which must hold
  // `value`; this lets scene loads and an opened address share one check.
  struct Case {
    const char* op;
    std::string kind, key, value;
  };
  const Case cases[] = {
      {"HomeBtn", "scene_load", "target", "Menu"},  // scene 1 of this test, by its name
      {"Replay", "scene_load", "target", "Gameplay"},
      {"RateUs", "url", "address", "https://store.example/bananabrawl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    const json steps = {{{"call", std::string("GameManager.") + c.op}}, Snapshot("pressed")};
    // The arena alone has no scene for HomeBtn to go to, so a small menu scene is added as number
    // 1. The event then names it "Menu".
    const bbtest::SimRun run =
        bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub(), {"01_menu.json", arena::SceneText(1, "Menu", {})}},
                       Scenario(json::object(), steps));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& pressed = run.Snap("pressed");
    const auto events = bbtest::match::OfKind(pressed, c.kind);
    // An ASSERT, because the next line indexes the first event and must not run on an empty list.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][c.key], c.value);
    // Only the two scene changes have a load mode and put up the loading panel, so the rate button
    // is left out here.
    if (c.kind == "scene_load") {
      EXPECT_EQ(events[0]["mode"], "background");
      EXPECT_TRUE(Active(pressed, "LoadingScreen"));
    }
  }
}

TEST(PanelButtonsSim, CoinVideoPaysOneHundredAndClearsTheCoinPickUps) {
  // "pressed" is taken before any waiting, while the video is still running: the total must still
  // be 7 and the coin still there. The reward comes only in the second that follows.
  const json steps = {{{"call", "GameManager.get100coins"}}, Snapshot("pressed"), {{"wait", 1}}, Snapshot("rewarded")};
  const bbtest::SimRun run = bbtest::RunSim(
      {JungleArena(1, 1, json::object(), {Tagged("Coin", "Coins"), Tagged("Bag", "HealthBag")}), bbtest::match::Hub()},
      Scenario({{"TotalCoins", 7}}, steps, true));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& pressed = run.Snap("pressed");
  EXPECT_EQ(pressed["prefs"]["TotalCoins"], 7);
  EXPECT_TRUE(Active(pressed, "Coin"));
  const json& rewarded = run.Snap("rewarded");
  // 7 + 100: the reward is added to the stored total and does not replace it.
  EXPECT_EQ(rewarded["prefs"]["TotalCoins"], 107);
  EXPECT_FALSE(Active(rewarded, "Coin"));
  // Only the pick-ups tagged "Coins" go; the health bag stays, as the coin does in the health test
  // below.
  EXPECT_TRUE(Active(rewarded, "Bag"));
}

TEST(PanelButtonsSim, HealthOfferFillsTheBarOrClosesAndGameTimeRunsAgain) {
  struct Case {
    const char* what;
    const char* op;
    double health;  // after
    bool bag;       // the health-bag pick-up still there
  };
  // Both ways out start from 30. The video raises the bar to 100 and takes the bag away; closing
  // leaves the 30 and the bag as they were.
  const Case cases[] = {{"the video", "GameManager.getfullhealth", 100, false},
                        {"closed", "GameManager.closehealthpanel", 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A value between empty and full, so that a refill and an unchanged bar can be told apart.
    const json steps = {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 30}},
                        {{"set", "Time.timeScale"}, {"value", 0}},
                        {{"call", c.op}},
                        {{"wait", 1}},
                        Snapshot("after")};
    // The offer is up, as the pick-up of a health bag leaves it.
    const bbtest::SimRun run = bbtest::RunSim(
        {JungleArena(1, 1, {{"healthpanel", "OpenHealthPanel"}},
                     {Tagged("Coin", "Coins"), Tagged("Bag", "HealthBag"), bbtest::match::Panel("OpenHealthPanel", true)}),
         bbtest::match::Hub()},
        Scenario(json::object(), steps, true));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& after = run.Snap("after");
    EXPECT_EQ(after["fields"]["PlayerMovement.HealthBar.value"], c.health);
    // Checked for both cases, since a way out that left the scale at 0 would leave the level
    // frozen.
    EXPECT_EQ(after["fields"]["Time.timeScale"], 1.0);
    EXPECT_FALSE(Active(after, "OpenHealthPanel"));
    // Compared with the case's flag, so the bag must be gone after the video and must still be
    // there after closing.
    EXPECT_EQ(Active(after, "Bag"), c.bag);
    EXPECT_TRUE(Active(after, "Coin"));
  }
}

}  // namespace
