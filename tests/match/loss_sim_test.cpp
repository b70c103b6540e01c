// The loss path of a jungle level through the real binary: the fall, the revive offer with its
// countdown and ring, the revive (also through a rewarded video), giving up, a second fall in
// the same scene, and a fatal double blow.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::match::JungleArena;
using bbtest::match::Scenario;
using Strings = std::vector<std::string>;

// A snapshot returns these values in its "fields", keyed by the same path. The tests look them up
// with operator[] on const json, which must not be given a missing key, so a path that a test
// reads has to be listed here first.
const json kFields = {"GameManager.count", "GameManager.TimerForRewarded", "GameManager.RewardedTimer.text",
                      "GameManager.fillerImage.fillAmount", "PlayerMovement.HealthBar.value",
                      "PlayerMovement.Fill.color", "GameManager.allowRevivePanel"};
// Active() can only be asked about these three, for the same reason.
const json kObjects = {"Character0", "RevivePanel", "FailPanel"};

json Snapshot(const std::string& label) {
  return {{"snapshot", label}, {"get", kFields}, {"objects", kObjects}, {"routines", true}};
}

/// The fatal blow: the bar at 0, then the player's loss check.
std::vector<json> Fall() {
  // The order matters: LooseCheck reads the bar as it stands and does nothing while health is
  // left, so the bar has to be at 0 before the call. The two steps come back as a vector so that
  // Steps() can splice them between others.
  return {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 0}}, {{"call", "GameManager.LooseCheck"}}};
}

// Joins the parts in order into the one flat step list that a scenario takes, so that Fall() can
// stand between hand-written steps.
json Steps(std::initializer_list<std::vector<json>> parts) {
  // An explicit array, since a default json is null and would stay null if every part were empty.
  json steps = json::array();
  for (const auto& part : parts)
    for (const json& s : part) steps.push_back(s);
  return steps;
}

bool Active(const json& snapshot, const std::string& object) { return snapshot["objects"][object]["active_self"] == true; }
// get<double> throws on a value that is not a number, so the tests read the text and colour fields
// directly instead.
double Field(const json& snapshot, const std::string& field) { return snapshot["fields"][field].get<double>(); }

TEST(LossSim, BlowThatLeavesHealthDoesNothing) {
  // Half a point on a bar that a revive fills to 100: close to empty, yet still above the 0 that
  // counts as a fall. The 2 s wait outlasts the 1.5 s between a fall and its panel, so a fall
  // started by mistake would be visible in the snapshot.
  const json steps = {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 0.5}},
                      {{"call", "GameManager.LooseCheck"}},
                      {{"wait", 2}},
                      Snapshot("after")};
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_TRUE(Active(after, "Character0"));
  EXPECT_FALSE(Active(after, "RevivePanel"));
  EXPECT_TRUE(bbtest::match::AnalyticsNames(after).empty());
  EXPECT_EQ(bbtest::match::LogLines(after, "info", "***********You Failed************"), 0);
}

TEST(LossSim, FallThenCountdownFromFiveToZeroThenTheFailedPanel) {
  // The waits put one snapshot on each side of the 1.5 s delay: "lying" at about 1.4 s and "offer"
  // at about 1.6 s after the fall.
  json steps = Steps({Fall(), {Snapshot("fallen"), {{"wait", 1.4}}, Snapshot("lying"), {{"wait", 0.2}}, Snapshot("offer")}});
  // The countdown takes 5 s, so about 20 samples see it run and the rest see the state after it.
  // Four samples to a second also keep any shown digit from being skipped.
  constexpr int kSamples = 26;  // every quarter second, 6.5 s
  for (int i = 0; i < kSamples; ++i) {
    steps.push_back({{"wait", 0.25}});
    steps.push_back(Snapshot("t" + std::to_string(i)));
  }
  const bbtest::SimRun run =
      bbtest::RunSim({JungleArena(3, 1), bbtest::match::Hub()}, Scenario({{"CurrentLevel", 2}}, steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& fallen = run.Snap("fallen");
  EXPECT_FALSE(Active(fallen, "Character0")) << "the player vanishes at once";
  EXPECT_EQ(bbtest::match::Running(fallen, "DisablingChracter"), 1);
  // The analytics name carries the stored CurrentLevel as it is, 2, while the progression stage
  // below is one higher, "3".
  EXPECT_EQ(bbtest::match::AnalyticsNames(fallen), Strings{"Level Failed 2"});
  const auto progression = bbtest::match::OfKind(fallen, "progression");
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_EQ(progression[0]["status"], "failed");
  EXPECT_EQ(progression[0]["stage"], "3");
  EXPECT_EQ(bbtest::match::LogLines(fallen, "info", "***********You Failed************"), 1);

  const json& lying = run.Snap("lying");
  EXPECT_FALSE(Active(lying, "RevivePanel")) << "1.5 s of real time first";
  const json& offer = run.Snap("offer");
  EXPECT_TRUE(Active(offer, "RevivePanel"));
  // count is 1 while the countdown is on and 0 when it is off; the other tests wait for it or
  // check it in the same sense.
  EXPECT_EQ(offer["fields"]["GameManager.count"], 1);
  const auto haptics = bbtest::match::OfKind(offer, "haptic");
  ASSERT_EQ(haptics.size(), 1u);
  EXPECT_EQ(haptics[0]["pattern"], "nope");

  // Starts with the text at the offer and grows only when the text changes. The comparison after
  // the loop therefore checks the order too: a skipped digit or a step back from "3" to "4" would
  // give a different list.
  Strings shown = {offer["fields"]["GameManager.RewardedTimer.text"]};
  double ring = Field(offer, "GameManager.fillerImage.fillAmount");
  for (int i = 0; i < kSamples; ++i) {
    const json& s = run.Snap("t" + std::to_string(i));
    const std::string text = s["fields"]["GameManager.RewardedTimer.text"];
    if (text != shown.back()) shown.push_back(text);
    const double timer = Field(s, "GameManager.TimerForRewarded");
    // Comparing the two booleans checks both directions: the panel may neither come while time is
    // left nor be missing once the timer is at 0.
    EXPECT_EQ(Active(s, "FailPanel"), timer <= 0) << "failed panel only once the timer is out, sample " << i;
    // Two booleans that differ mean that exactly one of the two panels is up in every sample, with
    // no gap and no overlap at the change.
    EXPECT_NE(Active(s, "RevivePanel"), Active(s, "FailPanel")) << i;
    const double fill = Field(s, "GameManager.fillerImage.fillAmount");
    // Less or equal, because the ring stays at 0 in the samples after the countdown has run out.
    EXPECT_LE(fill, ring) << "the ring only empties";
    ring = fill;
  }
  EXPECT_EQ(shown, (Strings{"5", "4", "3", "2", "1", "0"}));
  const json& last = run.Snap("t" + std::to_string(kSamples - 1));
  // Exactly 0 although the samples go on for more than a second after the end: the timer stops at
  // zero and does not run on below it.
  EXPECT_EQ(Field(last, "GameManager.TimerForRewarded"), 0.0);
  EXPECT_EQ(Field(last, "GameManager.fillerImage.fillAmount"), 0.0) << "empties with the countdown";
  EXPECT_EQ(last["fields"]["GameManager.count"], 1) << "stays on until a button ends it";
}

TEST(LossSim, WithRevivesOffTheFailedPanelComesWithoutCountdown) {
  // The flag has to be off before the fall. The snapshots then come just after the 1.5 s delay and
  // a second later, so a countdown that began late would be caught as well.
  const json steps = Steps({{{{"set", "GameManager.allowRevivePanel"}, {"value", false}}},
                            Fall(),
                            {{{"wait", 1.6}}, Snapshot("failed"), {{"wait", 1}}, Snapshot("later")}});
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  for (const char* label : {"failed", "later"}) {
    SCOPED_TRACE(label);
    const json& s = run.Snap(label);
    EXPECT_TRUE(Active(s, "FailPanel"));
    EXPECT_FALSE(Active(s, "RevivePanel"));
    EXPECT_EQ(s["fields"]["GameManager.count"], 0);
    // The text still reads "5" a second after the panel came, so nothing has counted down behind
    // it.
    EXPECT_EQ(s["fields"]["GameManager.RewardedTimer.text"], "5");
  }
}

TEST(LossSim, SkipReviveShowsTheFailedPanelAndStopsTheCountdown) {
  // The fall takes 1.5 s of these 2 s, so the skip comes about half a second into the countdown,
  // with the timer already moving.
  const json steps = Steps({Fall(),
                            {{{"wait", 2}}, {{"call", "GameManager.skiprevive"}}, Snapshot("skipped"), {{"wait", 1}},
                             Snapshot("later")}});
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& skipped = run.Snap("skipped");
  const json& later = run.Snap("later");
  EXPECT_TRUE(Active(skipped, "FailPanel"));
  EXPECT_FALSE(Active(skipped, "RevivePanel"));
  EXPECT_EQ(skipped["fields"]["GameManager.count"], 0);
  // Compared exactly: a countdown still running would be about 1 lower after the extra second.
  EXPECT_EQ(Field(later, "GameManager.TimerForRewarded"), Field(skipped, "GameManager.TimerForRewarded"));
}

TEST(LossSim, ReviveAfterTwoPointNineSecondsThenASecondFallResumesTheCountdownWhereItStopped) {
  // "until" waits for the countdown itself to begin, so the 2.9 s are measured from there and not
  // from the fall. Its timeout of 3 s leaves room for the 1.5 s delay.
  const json steps = Steps({Fall(),
                            {{{"until", "GameManager.count == 1"}, {"timeout", 3}}, Snapshot("offer"), {{"wait", 2.9}},
                             {{"call", "GameManager.RevivePlayer"}},
                             Snapshot("revived"), {{"wait", 1}}, Snapshot("playing")},
                            Fall(),
                            {Snapshot("fallen again"), {{"until", "GameManager.count == 1"}, {"timeout", 3}},
                             Snapshot("offer again"), {{"wait", 1}},
                             Snapshot("counting again")}});
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& revived = run.Snap("revived");
  const double left = Field(revived, "GameManager.TimerForRewarded");
  const double ring = Field(revived, "GameManager.fillerImage.fillAmount");
  // 5 - 2.9 = 2.1 s left; the tolerance allows for the few frames between the steps.
  EXPECT_NEAR(left, 2.1, 0.05);
  // The ring loses 0.2 a second, so that 5 s empty it: 1 - 0.2 * 2.9 = 0.42, which is also 2.1 /
  // 5.
  EXPECT_NEAR(ring, 1 - 0.2 * 2.9, 0.02);
  EXPECT_TRUE(Active(revived, "Character0"));
  EXPECT_EQ(revived["fields"]["PlayerMovement.HealthBar.value"], 100.0);
  EXPECT_EQ(revived["fields"]["PlayerMovement.Fill.color"], json({0.0, 1.0, 0.0, 1.0})) << "the full end of the gradient";
  EXPECT_EQ(revived["fields"]["GameManager.count"], 0);
  EXPECT_TRUE(Active(revived, "RevivePanel")) << "the revive leaves the offer to the scene";

  const json& playing = run.Snap("playing");
  // Exact again: a second of play after the revive must not use up any of the remaining time.
  EXPECT_EQ(Field(playing, "GameManager.TimerForRewarded"), left) << "stopped while playing";

  const json& again = run.Snap("fallen again");
  // Only one name although this is the second fall of the run: a snapshot holds the events since
  // the one before it, and the first fall's event went into "offer". The level is 0 because this
  // scenario stores none.
  EXPECT_EQ(bbtest::match::AnalyticsNames(again), Strings{"Level Failed 0"}) << "a revive allows the next fall";
  EXPECT_EQ(bbtest::match::Running(again, "DisablingChracter"), 1);
  const json& offerAgain = run.Snap("offer again");
  EXPECT_EQ(offerAgain["fields"]["GameManager.count"], 1);
  // The second offer does not start again from 5 s; timer and ring both go on from the values kept
  // at the revive.
  EXPECT_EQ(Field(offerAgain, "GameManager.TimerForRewarded"), left) << "resumes from where it stopped";
  EXPECT_EQ(Field(offerAgain, "GameManager.fillerImage.fillAmount"), ring);
  const json& counting = run.Snap("counting again");
  EXPECT_NEAR(Field(counting, "GameManager.TimerForRewarded"), left - 1, 0.03);
  // About 1.1 s are left and the text says "2": the seconds are rounded up, which is why "0"
  // appears only when the time is out.
  EXPECT_EQ(counting["fields"]["GameManager.RewardedTimer.text"], "2");
}

TEST(LossSim, RevivePlayerAdRevivesWhenTheVideoIsWatched) {
  // The video starts about half a second into the offer and gets 1.5 s to finish. Some 3 s of the
  // countdown would still be left then, so the state checked below comes from the revive and not
  // from the timer running out.
  const json steps = Steps({Fall(),
                            {{{"wait", 2}}, {{"call", "GameManager.RevivePlayerAd"}}, {{"wait", 1.5}}, Snapshot("after")}});
  const bbtest::SimRun run =
      bbtest::RunSim({JungleArena(1, 1), bbtest::match::Hub()}, Scenario(json::object(), steps, true));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_TRUE(Active(after, "Character0"));
  EXPECT_EQ(after["fields"]["GameManager.count"], 0);
  EXPECT_EQ(after["fields"]["PlayerMovement.HealthBar.value"], 100.0);
}

TEST(LossSim, TwoFatalBlowsInOneStepStartOneFall) {
  // Two rivals' fists landing in the same physics step both call the loss check with the bar
  // at 0: one fall, one routine, one event.
  const json steps = Steps({Fall(), {{{"call", "GameManager.LooseCheck"}}, Snapshot("fallen"), {{"wait", 7}}, Snapshot("end")}});
  const bbtest::SimRun run = bbtest::RunSim({JungleArena(1, 2), bbtest::match::Hub()}, Scenario(json::object(), steps));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& fallen = run.Snap("fallen");
  EXPECT_EQ(bbtest::match::Running(fallen, "DisablingChracter"), 1);
  EXPECT_EQ(bbtest::match::AnalyticsNames(fallen), Strings{"Level Failed 0"});
  EXPECT_EQ(bbtest::match::OfKind(fallen, "progression").size(), 1u);
  EXPECT_EQ(bbtest::match::LogLines(fallen, "info", "***********You Failed************"), 1);
  // This snapshot holds what happened after "fallen", and the offer with its buzz comes in that
  // stretch; a second routine would have added a second buzz.
  EXPECT_EQ(bbtest::match::OfKind(run.Snap("end"), "haptic").size(), 1u) << "one buzz, one offer";
}

}  // namespace
