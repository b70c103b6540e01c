// The fighters' contacts through the real binary: the player walks into a banana and into a
// rival's fists, the punch button lands the player's fist on a rival until it falls, and the
// rival's fall, its win test and its death effect play out in the jungle, tutorial and city
// arenas.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/sim_arena.h"
#include "support/sim_contacts.h"
#include "support/sim_run.h"

namespace {

using nlohmann::json;
namespace arena = bbtest::arena;
namespace contacts = bbtest::contacts;

// Log lines are matched with ==, so this text must equal the game's line character for character,
// asterisks included.
constexpr const char* kFailed = "***********You Failed************";
// The leading 1 is the kill count itself, so this line stands for the first kill alone; a second
// kill counted by the same manager would not match it.
constexpr const char* kOneKill = "1Enemy Killed Count";
// Passed as prefs by the tests that expect sound or haptic events, which are checked with both
// settings at 1.
const json kSettingsOn = {{"Sound", 1}, {"Vibration", 1}};

/// Every snapshot's events, in order.
std::vector<json> AllEvents(const bbtest::SimRun& run) {
  // Copies the events into one flat list. The counts taken from a single snapshot in the tests
  // below rely on a snapshot holding just the events since the one before it, so joining them here
  // neither repeats nor drops one. Whatever happens after a run's last snapshot is not seen.
  std::vector<json> out;
  // The report is const here, so [] cannot add an absent key: each snapshot has to carry an
  // "events" array.
  for (const json& s : run.report["snapshots"])
    for (const json& e : s["events"]) out.push_back(e);
  return out;
}
int CountLines(const bbtest::SimRun& run, const std::string& text) {
  int n = 0;
  // The assignment binds loosest, so the whole && result is added as 0 or 1. Testing "kind" first
  // matters: "text" is then read from log events alone, and the sound and haptic events the tests
  // expect have no such key.
  for (const json& e : AllEvents(run)) n += e["kind"] == "log" && e["text"] == text;
  return n;
}
/// The fight's own error lines of a run.
std::vector<std::string> FightErrors(const bbtest::SimRun& run) {
  std::vector<std::string> out;
  // The same order of tests as in CountLines: kind, then level, and only then the text, which
  // FightersError judges. Error lines it does not accept are left out of the result.
  for (const json& e : AllEvents(run))
    if (e["kind"] == "log" && e["level"] == "error" && contacts::FightersError(e["text"].get<std::string>()))
      out.push_back(e["text"]);
  return out;
}

// One walk along +x carries the player through the banana at x = 3. The "until" step ends on the
// score of 10, so the "ate" snapshot shows the moment of the pickup and the later waits are
// measured from there.
TEST(ContactsSim, ThePlayerEatsABananaAtNinetyFiveAndTheBananaComesBackTwoSecondsLater) {
  // The player's fields point to scene objects by name, so "EatFx" and "MunchSound" must be
  // spelled the same in the field map and in the objects they name.
  const std::string scene = arena::SceneText(
      11, "Eating",
      {arena::Ground(), arena::Joystick(), contacts::BananaLabel(), contacts::BunchLabel(), contacts::Spawner(),
       contacts::JungleManager(), contacts::HealthBar("PlayerBar"), contacts::HiddenEffect("EatFx"),
       contacts::Sound("MunchSound", "munch"),
       contacts::Player({{"bananaEatEffect", "EatFx"}, {"Banancollector", "MunchSound"}}, 3.5),
       contacts::Banana("Banana", {3, 0.5, 0})});
  const json fields = {"PlayerMovement.Score", "PlayerMovement.HealthBar.value", "PlayerMovement.Fill.color"};
  // The waits after the pickup bracket two deadlines. 0.7 s is just past the 0.6 s show; 0.7 +
  // 1.15 = 1.85 s is just short of the two-second return, and another 0.3 makes 2.15 s, just past
  // it. Changing one wait shifts all the later snapshots.
  const json shown = {"Banana", "EatFx", "BananaLabel", "BunchLabel"};
  // The stick stays on: the player walks on past the spot, so the banana's return is not eaten
  // again at once.
  const json steps = {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 95}},
                      {{"frames", 1}},
                      {{"snapshot", "start"}, {"objects", shown}},
                      {{"stick", {1, 0}}},
                      {{"until", "PlayerMovement.Score == 10"}, {"timeout", 3}},
                      {{"snapshot", "ate"}, {"get", fields}, {"objects", shown}},
                      {{"wait", 0.7}},
                      {{"snapshot", "shown"}, {"objects", shown}},
                      {{"wait", 1.15}},
                      {{"snapshot", "away"}, {"objects", shown}},
                      {{"wait", 0.3}},
                      {{"snapshot", "back"}, {"get", fields}, {"objects", shown}}};
  // The scene number appears three times, in SceneText, in the file name's prefix and in the
  // "scene" option, and the three have to agree.
  const bbtest::SimRun run =
      bbtest::RunSim({{"11_eating.json", scene}}, {{"scene", 11}, {"prefs", kSettingsOn}, {"steps", steps}});
  // A fatal check: if the run failed, the test ends here with the error output and the report
  // printed, before a snapshot is looked up.
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& start = run.Snap("start")["objects"];
  EXPECT_EQ(start["BananaLabel"]["active_self"], false) << "the labels are hidden until a pickup";
  EXPECT_EQ(start["BunchLabel"]["active_self"], false);

  const json& ate = run.Snap("ate");
  EXPECT_EQ(ate["fields"]["PlayerMovement.HealthBar.value"], 100.0) << "95 + 10 stops at a full bar";
  EXPECT_EQ(ate["fields"]["PlayerMovement.Fill.color"], json({0.0, 1.0, 0.0, 1.0})) << "the full bar's colour";
  EXPECT_EQ(ate["objects"]["Banana"]["active_self"], false);
  EXPECT_EQ(ate["objects"]["EatFx"]["active_self"], true);
  EXPECT_EQ(ate["objects"]["BananaLabel"]["active_self"], true);
  EXPECT_EQ(ate["objects"]["BunchLabel"]["active_self"], false);
  // Comparing whole vectors asserts exactly one sound from exactly this source; a second munch in
  // the same snapshot would fail too.
  EXPECT_EQ(contacts::EventsOf(ate, "sound"), (std::vector<json>{{{"kind", "sound"}, {"source", "MunchSound"}}}));
  EXPECT_EQ(contacts::EventsOf(ate, "haptic"), (std::vector<json>{{{"kind", "haptic"}, {"pattern", "pop"}}}));

  const json& after = run.Snap("shown")["objects"];
  EXPECT_EQ(after["EatFx"]["active_self"], false) << "the show lasts 0.6 s";
  EXPECT_EQ(after["BananaLabel"]["active_self"], false);
  EXPECT_EQ(run.Snap("away")["objects"]["Banana"]["active_self"], false) << "still away 1.85 s after";
  const json& back = run.Snap("back");
  EXPECT_EQ(back["objects"]["Banana"]["active_self"], true) << "back 2.15 s after";
  // Still 10, so the banana that came back was not eaten a second time.
  EXPECT_EQ(back["fields"]["PlayerMovement.Score"], 10);
  // Comparing with an empty list, instead of checking a count, makes a failure print the offending
  // error lines.
  EXPECT_EQ(FightErrors(run), std::vector<std::string>{});
}

TEST(ContactsSim, RivalBlowsCostThePlayerHealthAndOnlyTheOneThatEmptiesTheBarFailsTheLevel) {
  // At size 5.5 a blow costs 2: from 2.5 the first leaves 0.5 (no failure), the second 0 (the
  // bar stops there) and the loss test fails the level exactly then. Each blow leaves a hit
  // effect copy that goes once it has played.
  const std::string scene = arena::SceneText(
      11, "Blows",
      {arena::Ground(), arena::Joystick(), contacts::JungleManager(), contacts::HealthBar("PlayerBar"),
       contacts::EffectTemplate("HitFx", 0.5), contacts::Sound("PunchSound", "punch"),
       contacts::Player({{"HitEffect", "HitFx"}, {"PunchSound", "PunchSound"}}, 5.5),
       contacts::Trigger("RivalFist1", "EnemyPunching", {3, 0.5, 0}, 0.3),
       contacts::Trigger("RivalFist2", "EnemyPunching", {6, 0.5, 0}, 0.3)});
  const json fields = {"PlayerMovement.HealthBar.value", "Enavling_Chracter.size"};
  // The thresholds are strict on purpose. "< 2.5" ends at the first blow, which leaves 0.5; 0.5 is
  // not "< 0.5", so the second wait cannot end early and lasts until the next blow brings the bar
  // to 0. The fists stand at x = 3 and x = 6, so the walk meets them one after the other.
  const json steps = {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 2.5}},
                      {{"stick", {1, 0}}},
                      {{"until", "PlayerMovement.HealthBar.value < 2.5"}, {"timeout", 3}},
                      {{"snapshot", "first"}, {"get", fields}, {"objects", {"tag:HitFx", "player"}}},
                      {{"until", "PlayerMovement.HealthBar.value < 0.5"}, {"timeout", 3}},
                      {{"snapshot", "second"}, {"get", fields}, {"objects", {"tag:HitFx"}}},
                      {{"wait", 0.6}},
                      {{"snapshot", "cleared"}, {"objects", {"tag:HitFx"}}}};
  const bbtest::SimRun run =
      bbtest::RunSim({{"11_blows.json", scene}}, {{"scene", 11}, {"prefs", kSettingsOn}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  const json& first = run.Snap("first");
  EXPECT_EQ(first["fields"]["Enavling_Chracter.size"], 5.5);
  EXPECT_NEAR(first["fields"]["PlayerMovement.HealthBar.value"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(contacts::LogLines(first, kFailed), 0);
  EXPECT_EQ(contacts::EventsOf(first, "sound"), (std::vector<json>{{{"kind", "sound"}, {"source", "PunchSound"}}}));
  // Fatal because element 0 is read next. The count of 1 also shows that the template in the scene
  // is not itself found under the tag, only its copy.
  ASSERT_EQ(first["objects"]["tag:HitFx"].size(), 1u);
  const json& copy = first["objects"]["tag:HitFx"][0];
  EXPECT_EQ(copy["name"], "HitFx");
  // Both heights come from the same snapshot, so the check holds wherever the player stands at
  // that moment.
  EXPECT_NEAR(copy["position"][1].get<double>(), first["objects"]["player"]["position"][1].get<double>() + 5, 0.05)
      << "5 units above the fighter";

  const json& second = run.Snap("second");
  // 0.5 - 2 would be -1.5; the exact 0 shows that the bar stops at its lower end.
  EXPECT_EQ(second["fields"]["PlayerMovement.HealthBar.value"], 0.0);
  EXPECT_EQ(contacts::LogLines(second, kFailed), 1);
  EXPECT_EQ(second["objects"]["tag:HitFx"].size(), 1u) << "the first copy has gone, the second shows";
  EXPECT_TRUE(run.Snap("cleared")["objects"]["tag:HitFx"].empty()) << "no copy outlives its burst";
  // Counted over the whole run, so the failure is not logged again while the bar stays at 0 up to
  // the "cleared" snapshot.
  EXPECT_EQ(CountLines(run, kFailed), 1);
}

TEST(ContactsSim, ACoinOpensItsPanelAndAHealthBagOpensItsPanelAndPausesTheGame) {
  // The hidden-effect helper serves for the panels as well: the test watches nothing but whether
  // they turn active.
  json coinsPanel = contacts::HiddenEffect("CoinsPanel"), bagPanel = contacts::HiddenEffect("BagPanel");
  const std::string scene = arena::SceneText(
      11, "Pickups",
      {arena::Ground(), arena::Joystick(), coinsPanel, bagPanel, contacts::HealthBar("PlayerBar"),
       contacts::Player({{"CoinsRewardedPanel", "CoinsPanel"}, {"healthbag", "BagPanel"}}, 3.5),
       contacts::Trigger("Coin", "Coins", {3, 0.5, 0}, 0.3), contacts::Trigger("Bag", "HealthBag", {6, 0.5, 0}, 0.3)});
  const json seen = {"CoinsPanel", "BagPanel", "Coin", "Bag", "player"};
  // Fixed waits, so the times depend on the walking speed and the positions. At 0.8 s the player
  // must have touched the coin at x = 3 but not yet the bag at x = 6; by 1.8 s it must have
  // reached the bag. Moving a trigger or changing the player's size may need new waits.
  const json steps = {{{"stick", {1, 0}}},
                      {{"wait", 0.8}},
                      {{"snapshot", "coin"}, {"get", {"Time.timeScale"}}, {"objects", seen}},
                      {{"wait", 1.0}},
                      {{"snapshot", "bag"}, {"get", {"Time.timeScale"}}, {"objects", seen}},
                      {{"wait", 0.5}},
                      {{"snapshot", "paused"}, {"objects", seen}}};
  const bbtest::SimRun run = bbtest::RunSim({{"11_pickups.json", scene}}, {{"scene", 11}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& coin = run.Snap("coin")["objects"];
  EXPECT_EQ(coin["CoinsPanel"]["active_self"], true);
  EXPECT_EQ(coin["Coin"]["active_self"], true) << "the coin stays; the panel decides";
  EXPECT_EQ(coin["BagPanel"]["active_self"], false);
  // Time still runs after the coin, so the zero seen in the next snapshot is the bag's doing.
  EXPECT_EQ(run.Snap("coin")["fields"]["Time.timeScale"], 1.0);
  const json& bag = run.Snap("bag");
  EXPECT_EQ(bag["objects"]["BagPanel"]["active_self"], true);
  EXPECT_EQ(bag["objects"]["Bag"]["active_self"], true);
  EXPECT_EQ(bag["fields"]["Time.timeScale"], 0.0);
  // The stick is still held, and the positions are compared without tolerance, so any drift during
  // the last 0.5 s fails.
  EXPECT_EQ(run.Snap("paused")["objects"]["player"]["position"], bag["objects"]["player"]["position"])
      << "the paused game holds the player still";
}

/// The player at size `size` facing -Z with its punching fist, the punch button, and a rival
/// half a punch away at `health`, in scene `index`; `managers` are the match managers present.
std::string PunchArena(int index, double size, double health, const std::vector<json>& managers,
                       double knockback = 0) {
  // The objects every punching scene shares. DieFx is present even when no manager in the list
  // refers to it, which lets the city case tell "no effect was made" from "no effect exists".
  std::vector<json> objects = {arena::Ground(),
                               arena::Joystick(),
                               arena::Controls(),
                               arena::ActionButton("PunchBtn", "Punch"),
                               contacts::EffectTemplate("DieFx", 0.5),
                               contacts::EffectTemplate("RivalHitFx", 0.5),
                               contacts::Sound("RivalPunchSound", "punch"),
                               contacts::HealthBar("PlayerBar"),
                               contacts::HealthBar("RivalBar", health)};
  // The managers keep the caller's order, and there may be more than one.
  for (const json& m : managers) objects.push_back(m);
  json player = contacts::Player(json::object(), size, {contacts::PunchingFist()});
  // A half turn about the vertical axis, in degrees, turns the player from +Z to -Z, where the
  // rival stands at z = -1.3. It has to be set before push_back, which stores a copy.
  player["rotation"] = {0, 180, 0};
  objects.push_back(player);
  // The knockback goes into the rival's "speed" field. With the default of 0 the rival is not
  // pushed, so repeated punches from one spot keep reaching it.
  objects.push_back(contacts::StandingRival(
      "Rival", {0, 0, -1.3}, {{"HitEffect", "RivalHitFx"}, {"PunchSound", "RivalPunchSound"}, {"speed", knockback}}));
  return arena::SceneText(index, "Punching", objects);
}

TEST(ContactsSim, FourPunchesAtSizeFiveAndAHalfKnockARivalOutAndItLeavesWithItsDeathEffect) {
  const json fields = {"Enemy_Script.EnemyHealth.value", "Enemy_Script.IsAlive", "Enemy_Script.rb.velocity"};
  json steps = {{{"frames", 2}}};
  // Five presses for a rival that falls at the fourth: the fifth shows that a fallen rival takes
  // no further blow. The 0.7 s after each press lets the punch land and its hit effect go before
  // the snapshot.
  for (int i = 1; i <= 5; ++i) {
    steps.push_back({{"press", "PunchBtn"}});
    steps.push_back({{"wait", 0.7}});
    steps.push_back({{"snapshot", "blow " + std::to_string(i)}, {"get", fields}, {"objects", {"tag:RivalHitFx"}}});
  }
  // The fourth press was 1.4 s ago: the rival leaves 2 s after it fell, its effect 3 s later.
  const json watched = {"Rival", "tag:DieFx"};
  // Times counted from the fourth press: "gone" is at 1.4 + 1.2 = 2.6 s, after the rival leaves at
  // about 2 s; "lingering" is at 4.6 s, before the effect goes at about 5 s; "cleared" is at 5.7
  // s, after it.
  steps.push_back({{"wait", 1.2}});
  steps.push_back({{"snapshot", "gone"}, {"objects", watched}});
  steps.push_back({{"wait", 2.0}});
  steps.push_back({{"snapshot", "lingering"}, {"objects", watched}});
  steps.push_back({{"wait", 1.1}});
  steps.push_back({{"snapshot", "cleared"}, {"objects", watched}, {"routines", true}});
  const bbtest::SimRun run =
      bbtest::RunSim({{"11_punching.json", PunchArena(11, 5.5, 100, {contacts::JungleManager("DieFx")})}},
                     {{"scene", 11}, {"prefs", kSettingsOn}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();

  // Each blow costs 30: 100 becomes 70, 40 and 10, and the fourth stops at 0 instead of -20. The
  // fifth entry stays 0.
  const double expected[] = {70, 40, 10, 0, 0};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE("blow " + std::to_string(i));
    const json& s = run.Snap("blow " + std::to_string(i));
    EXPECT_EQ(s["fields"]["Enemy_Script.EnemyHealth.value"], expected[i - 1]);
    EXPECT_EQ(s["fields"]["Enemy_Script.IsAlive"], i < 4);
    EXPECT_TRUE(s["objects"]["tag:RivalHitFx"].empty()) << "each hit effect went after 0.2 s";
    // The hit sound plays for every blow that finds the rival standing, none after.
    EXPECT_EQ(contacts::EventsOf(s, "sound").size(), i <= 4 ? 1u : 0u);
    // The kill is logged in the snapshot of the felling blow and not again at the fifth press.
    EXPECT_EQ(contacts::LogLines(s, kOneKill), i == 4 ? 1 : 0);
  }
  const json& gone = run.Snap("gone")["objects"];
  EXPECT_EQ(gone["Rival"]["active_self"], false);
  EXPECT_EQ(gone["tag:DieFx"].size(), 1u);
  EXPECT_EQ(run.Snap("lingering")["objects"]["tag:DieFx"].size(), 1u);
  EXPECT_TRUE(run.Snap("cleared")["objects"]["tag:DieFx"].empty()) << "removed although the rival is inactive";
  // Unlike the check in the loop, this count takes in the three later snapshots, so the rival's
  // leaving must not log the kill again.
  EXPECT_EQ(CountLines(run, kOneKill), 1);
  EXPECT_EQ(FightErrors(run), std::vector<std::string>{});
}

TEST(ContactsSim, AKnockOutAsksTheManagerOfItsArenaAndTheRivalLeavesInEachArena) {
  // The tutorial is run by the jungle manager; the city by its own, also when a jungle manager
  // is present. The death effect comes from the jungle manager wherever there is one; without
  // it (the city) the rival still leaves, without an effect, and nothing fails.
  struct Case {
    // Names the case in the output of a failed check.
    const char* what;
    int index;
    std::vector<json> managers;
    // How often the jungle manager's kill line is expected in the whole run; 0 in the city even
    // where that manager is present.
    int jungleKills;
    // Copies of the death effect expected once the rival has left. It differs from jungleKills in
    // the mixed case, where the jungle manager supplies the effect but is not asked about the win.
    std::size_t effects;
  };
  const Case cases[] = {
      {"tutorial", 3, {contacts::JungleManager("DieFx")}, 1, 1},
      {"city with a jungle manager too", 4, {contacts::CityManager(), contacts::JungleManager("DieFx")}, 0, 1},
      {"city", 4, {contacts::CityManager()}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The single "0" gives the two-digit prefix, as in "03_punching.json", and so suits one-digit
    // scene numbers only.
    const std::string file = "0" + std::to_string(c.index) + "_punching.json";
    // "gone" comes 0.5 + 2.0 = 2.5 s after the press: late enough for the rival to have left after
    // its 2 s, early enough for the effect, which stays 3 s longer, to be counted.
    const json steps = {{{"frames", 2}},
                        {{"press", "PunchBtn"}},
                        {{"wait", 0.5}},
                        {{"snapshot", "down"}, {"get", {"Enemy_Script.IsAlive"}}, {"objects", {"Rival"}}},
                        {{"wait", 2.0}},
                        {{"snapshot", "gone"}, {"objects", {"Rival", "tag:DieFx"}}}};
    // Size 7 makes one blow worth at least the rival's 40 health, and the last argument, 3, turns
    // the knockback on.
    const bbtest::SimRun run = bbtest::RunSim({{file, PunchArena(c.index, 7, 40, c.managers, 3)}},
                                              {{"scene", c.index}, {"prefs", kSettingsOn}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& down = run.Snap("down");
    EXPECT_EQ(down["fields"]["Enemy_Script.IsAlive"], false) << "40 at the power-up's size: one blow";
    // The rival starts at z = -1.3, so a value under -1.4 means it moved more than 0.1 away from
    // the player.
    EXPECT_LT(down["objects"]["Rival"]["position"][2].get<double>(), -1.4) << "the blow that fells it pushes it back";
    EXPECT_EQ(CountLines(run, kOneKill), c.jungleKills);
    const json& gone = run.Snap("gone")["objects"];
    EXPECT_EQ(gone["Rival"]["active_self"], false);
    EXPECT_EQ(gone["tag:DieFx"].size(), c.effects);
    EXPECT_EQ(FightErrors(run), std::vector<std::string>{});
  }
}

TEST(ContactsSim, TheLossTestGoesToTheManagerOfTheArena) {
  // A blow that empties the bar: the tutorial asks the jungle manager, the city does not.
  struct Case {
    int index;
    int failures;
  };
  for (const Case& c : {Case{3, 1}, Case{4, 0}}) {
    SCOPED_TRACE(c.index);
    // The jungle manager stands in both scenes, so no failure line in the city means that it was
    // not asked, not that it was absent.
    const std::string scene = arena::SceneText(
        c.index, "Loss",
        {arena::Ground(), arena::Joystick(), contacts::JungleManager(), contacts::HealthBar("PlayerBar"),
         contacts::Player(json::object(), 5.5), contacts::Trigger("RivalFist", "EnemyPunching", {3, 0.5, 0}, 0.3)});
    // At size 5.5 a blow costs 2, more than the 1 left, so the "== 0" condition can be met only
    // because the bar stops at 0 instead of going to -1.
    const json steps = {{{"set", "PlayerMovement.HealthBar.value"}, {"value", 1}},
                        {{"stick", {1, 0}}},
                        {{"until", "PlayerMovement.HealthBar.value == 0"}, {"timeout", 3}},
                        {{"snapshot", "hit"}}};
    const bbtest::SimRun run =
        bbtest::RunSim({{"0" + std::to_string(c.index) + "_loss.json", scene}}, {{"scene", c.index}, {"steps", steps}});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    EXPECT_EQ(CountLines(run, kFailed), c.failures);
    EXPECT_EQ(FightErrors(run), std::vector<std::string>{});
  }
}

TEST(ContactsSim, ARivalNamedMonkeyEatsTheBananasAtItsFeetAndGrowsThroughItsForms) {
  // Four bananas lie where the rival stands; it eats them in its first physics step, from half
  // health: scale 3.5, form 1 at score 20, scale 4.5, form 2 at score 40.
  json rival = contacts::StandingRival(
      "Monkey", {10, 0, 10},
      {{"AI_BananaHitEffect", "AIEatFx"}, {"Score", {20, 40}}, {"Monkey", {"Monkey/F0", "Monkey/F1", "Monkey/F2"}}});
  // The children's names must match the "Monkey/F0" to "Monkey/F2" paths in the rival's "Monkey"
  // field, and they must be attached before the rival is copied into the object list.
  rival["children"] = json::array({arena::Object("F0", {}), arena::Object("F1", {}), arena::Object("F2", {})});
  // The player has no stick input in this run and the rival is placed away from it at {10, 0, 10},
  // so the bananas are left to the rival.
  std::vector<json> objects = {arena::Ground(),  arena::Joystick(), contacts::HealthBar("PlayerBar"),
                               contacts::Player(json::object(), 3.5), contacts::HealthBar("MonkeyBar", 50),
                               contacts::HiddenEffect("AIEatFx"), rival};
  for (int i = 0; i < 4; ++i) objects.push_back(contacts::Banana("Banana" + std::to_string(i), {10, 0.5, 10}));
  const json fields = {"Enemy_Script.EnemyHealth.value", "Enemy_Script.ScoreOfEatingBanana", "Enemy_Script.index",
                       "Enemy_Script.size"};
  // The first and last bananas are watched directly; the health and score totals account for the
  // two between them.
  const json seen = {"Monkey", "Monkey/F0", "Monkey/F1", "Monkey/F2", "AIEatFx", "Banana0", "Banana3"};
  const json steps = {{{"frames", 6}}, {{"snapshot", "fed"}, {"get", fields}, {"objects", seen}}};
  const bbtest::SimRun run =
      bbtest::RunSim({{"11_feeding.json", arena::SceneText(11, "Feeding", objects)}}, {{"scene", 11}, {"steps", steps}});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& fed = run.Snap("fed");
  // 50 + 4 x 10 = 90. Starting at half keeps the sum below a full bar, so a banana counted twice
  // or not at all would show.
  EXPECT_EQ(fed["fields"]["Enemy_Script.EnemyHealth.value"], 90.0);
  EXPECT_EQ(fed["fields"]["Enemy_Script.ScoreOfEatingBanana"], 40);
  EXPECT_EQ(fed["fields"]["Enemy_Script.index"], 2);
  // The size runs one step ahead of the scale: it holds 5.5 while the scale checked next is 4.5.
  EXPECT_EQ(fed["fields"]["Enemy_Script.size"], 5.5) << "two scale steps taken: 3.5, then 4.5";
  EXPECT_NEAR(fed["objects"]["Monkey"]["scale"][0].get<double>(), 4.5, 1e-6);
  // Growing has to switch the earlier forms off as well as the new one on, so all three are
  // checked.
  EXPECT_EQ(fed["objects"]["Monkey/F0"]["active_self"], false);
  EXPECT_EQ(fed["objects"]["Monkey/F1"]["active_self"], false);
  EXPECT_EQ(fed["objects"]["Monkey/F2"]["active_self"], true);
  EXPECT_EQ(fed["objects"]["AIEatFx"]["active_self"], true);
  EXPECT_EQ(fed["objects"]["Banana0"]["active_self"], false);
  EXPECT_EQ(fed["objects"]["Banana3"]["active_self"], false);
}

}  // namespace
