// The shipped tutorial and main menu through the real binary, where their screens answer a
// player in ways the scenes themselves set up: the tutorial's failed panel starts the tutorial
// over or leaves it for the jungle, its win leads on by its own Continue panel alone, its bunch
// label waits for a bunch; the level list's video offer says when the level is open, and is an
// offer again the next time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/object_paths.h"
#include "support/sim_run.h"
#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::match::OfKind;
namespace paths = bb::paths;

json Snap(const std::string& label, const std::vector<std::string>& objects = {}) {
  return {{"snapshot", label}, {"objects", objects}};
}

/// A run of the shipped scene `scene` with `prefs` stored and a rewarded video always there.
bbtest::SimRun RunShipped(int scene, const json& prefs, const json& steps) {
  json all = json::array({{{"call", "AdsManagerWrapper.initialize"}, {"args", {false}}},
                          {{"until", "AdsManagerWrapper.IsRewardedVideoAvailable == true"}, {"timeout", 5}}});
  for (const json& s : steps) all.push_back(s);
  return bbtest::RunSim({}, {{"seed", 7},
                             {"prefs", prefs},
                             {"services", {{"ads", {{"fill", true}, {"watch", "complete"}, {"video_seconds", 0.2}}}}},
                             {"scene", scene},
                             {"steps", all}});
}

bool Shown(const json& snapshot, const std::string& object) {
  const json& o = snapshot["objects"][object];
  EXPECT_FALSE(o.is_null()) << "no object " << object;
  return !o.is_null() && o["active"].get<bool>();
}

const json kFreshTutorial = {{"TutorialComplete", 0}, {"CurrentLevel", 0}, {"UnlockedLevels", 0}, {"UserConsent", 1}};

TEST(ShippedTutorial, TheFailedPanelStartsTheTutorialOverOrLeavesItForTheJungle) {
  struct Case {
    const char* button;
    const char* target;  // the scene the press loads
    const char* mode;
    int tutorialComplete;
  };
  const Case cases[] = {
      {"ReplayBtn", "Tutorial", "now", 0},     // "Try again": this tutorial again, not the first level
      {"SkipLevelBtn", "Gameplay", "background", 1},  // "Skip tutorial": done, on to the jungle, no video
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const json steps = {{{"wait", 2}},
                        Snap("start", {paths::kBunchLabel}),
                        {{"set", "PlayerMovement.HealthBar.value"}, {"value", 0}},
                        {{"call", "GameManager.LooseCheck"}},
                        {{"wait", 2.5}},
                        {{"press", "NoThanksBtn"}},
                        {{"frames", 2}},
                        Snap("failed", {paths::kFailPanel}),
                        {{"press", c.button}},
                        {{"frames", 2}},
                        Snap("pressed")};
    const bbtest::SimRun run = RunShipped(3, kFreshTutorial, steps);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    EXPECT_FALSE(Shown(run.Snap("start"), paths::kBunchLabel)) << "no bunch eaten yet";
    ASSERT_TRUE(Shown(run.Snap("failed"), paths::kFailPanel));
    const json& pressed = run.Snap("pressed");
    const std::vector<json> loads = OfKind(pressed, "scene_load");
    ASSERT_EQ(loads.size(), 1u) << pressed.dump();
    EXPECT_EQ(loads[0]["target"], c.target);
    EXPECT_EQ(loads[0]["mode"], c.mode);
    EXPECT_EQ(pressed["prefs"]["TutorialComplete"], c.tutorialComplete);
    EXPECT_EQ(pressed["prefs"]["CurrentLevel"], 0) << "the first level is still the one to play";
    EXPECT_EQ(pressed["prefs"]["UnlockedLevels"], 0);
  }
}

TEST(ShippedTutorial, TheWinLeadsOnByTheContinuePanelAlone) {
  // The match opens its complete panel a while after the win; in the tutorial that is the
  // Continue panel, and the match's own complete panel, whose hook unlocks a level, stays shut.
  const json steps = {{{"wait", 2}}, {{"call", "GameManager.AcitvateCompletePanel"}}, {{"frames", 2}},
                      Snap("after", {paths::kTutorialNextScene, paths::kCompletePanel})};
  const bbtest::SimRun run = RunShipped(3, kFreshTutorial, steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_TRUE(Shown(after, paths::kTutorialNextScene));
  EXPECT_FALSE(Shown(after, paths::kCompletePanel));
  EXPECT_EQ(after["prefs"]["UnlockedLevels"], 0);
}

TEST(ShippedMenu, TheVideoOfferSaysTheLevelIsOpenAndIsAnOfferAgainNextTime) {
  const std::string offer = paths::kJungleRewardedLocked;
  const std::string card = offer + "/Card/";
  const std::vector<std::string> parts = {offer,           card + "Title",  card + "LockIcon",
                                          card + "Offer",  card + "UnlockBtn", card + "Opened"};
  const json prefs = {{"TutorialComplete", 1}, {"CurrentLevel", 4}, {"UnlockedLevels", 4}, {"UserConsent", 1}};
  const json steps = {{{"frames", 2}},
                      {{"press", "LevelsBtn"}},
                      {{"press", "JungleLevel6"}},
                      Snap("offer", parts),
                      {{"press", "UnlockBtn"}},
                      {{"wait", 1}},
                      Snap("rewarded", parts),
                      {{"press", card + "CloseBtn"}},
                      {{"press", "JungleLevel7"}},
                      Snap("next offer", parts)};
  const bbtest::SimRun run = RunShipped(1, prefs, steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  struct Expect {
    const char* snapshot;
    bool offering;  // the lock, the offer and "Unlock"; else "Level open!"
  };
  for (const Expect e : {Expect{"offer", true}, Expect{"rewarded", false}, Expect{"next offer", true}}) {
    SCOPED_TRACE(e.snapshot);
    const json& s = run.Snap(e.snapshot);
    EXPECT_TRUE(Shown(s, offer));
    for (const char* part : {"Title", "LockIcon", "Offer", "UnlockBtn"}) EXPECT_EQ(Shown(s, card + part), e.offering) << part;
    EXPECT_EQ(Shown(s, card + "Opened"), !e.offering);
  }
  EXPECT_EQ(run.Snap("rewarded")["prefs"]["UnlockedLevels"], 5);
}

}  // namespace
