// End-to-end: the game killed at every write it makes to its store during a claim, a doubled
// claim and a win. Each is one step of the store, so the next start must find all of the step
// or none of it: never a day claimed without its coins, nor coins without the day or the level.
//
// The kill comes from strace, which sends SIGKILL to the game at its N-th pwrite64 (the calls
// with which SQLite writes its journal and its file), for N = 1, 2, ... until a run gets
// through with no kill.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "state/object_paths.h"
#include "support/process.h"

namespace {

using bbtest::TempDir;
using nlohmann::json;
namespace paths = bb::paths;
namespace fs = std::filesystem;
using Prefs = std::map<std::string, json>;

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

json RunScenario(const fs::path& dir, const fs::path& data, const json& scenario, bbtest::RunResult* result = nullptr) {
  std::ofstream(dir / "s.json") << scenario.dump();
  const auto r = bbtest::Run({"sim", (dir / "s.json").string(), "--out", (dir / "r.json").string(), "--data-dir", data.string()}, dir);
  if (result) *result = r;
  if (r.exitCode != 0) return nullptr;
  return json::parse(bbtest::ReadFile(dir / "r.json"));
}

/// What a start of the game finds in the store: the prefs of a snapshot taken at once.
Prefs StoredOnRestart(const fs::path& dir, const fs::path& data) {
  bbtest::RunResult r;
  const json report = RunScenario(dir, data, {{"steps", {{{"snapshot", "restart"}}}}}, &r);
  if (report.is_null()) {
    ADD_FAILURE() << "the restart failed:\n" << r.err;
    return {};
  }
  Prefs prefs;
  for (auto& [key, value] : report["snapshots"][0]["prefs"].items()) prefs[key] = value;
  return prefs;
}

struct Step {
  const char* name;
  json setUp;     // a run that leaves the store as the step finds it
  json step;      // the run that makes the step; killed part-way
  std::function<bool(const Prefs&)> none, all;  // the store without and with the step
};

bool Absent(const Prefs& p, const char* key) { return !p.contains(key); }

const json kMenu = {{"seed", 1}, {"services", {{"clock", "2027-01-10T09:00:00+00:00"}, {"ads", {{"init_delay", 0}, {"load_delay", 0}, {"video_seconds", 1}}}}}, {"scene", 1}};

json WithSteps(json scenario, const json& steps) {
  scenario["steps"] = steps;
  return scenario;
}

TEST(CrashPoints, EveryKillDuringAStepLeavesAllOfItOrNone) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  auto claimed = [](int coins) {
    return [coins](const Prefs& p) {
      return p.count("LastReward") && p.at("LastReward") == 1 && p.count("TotalCoins") && p.at("TotalCoins") == coins &&
             p.count("LastRewardTime") && p.count("DebugTime") && p.at("DebugTime") == 0;
    };
  };
  auto unclaimed = [](const Prefs& p) {
    return Absent(p, "LastReward") && Absent(p, "TotalCoins") && Absent(p, "LastRewardTime") && Absent(p, "DebugTime");
  };
  const Step steps[] = {
      {"claim", WithSteps(kMenu, {{{"wait", 1}}}),
       WithSteps(kMenu, {{{"wait", 1}}, {{"press", paths::kCalendarClaim}}, {{"wait", 1}}}), unclaimed,
       claimed(50)},
      {"doubled claim", WithSteps(kMenu, {{{"wait", 1}}}),
       WithSteps(kMenu, {{{"call", "AdsManagerWrapper.initialize"}, {"args", {false}}},
                         {{"wait", 1}},
                         {{"press", paths::kCalendarClaimDouble}},
                         {{"until", "DailyRewards.availableReward == 0"}, {"timeout", 60}},
                         {{"wait", 1}}}),
       unclaimed, claimed(100)},
      {"win", {{"seed", 1}, {"scene", 2}, {"steps", {{{"wait", 0.5}}}}},
       {{"seed", 1}, {"scene", 2}, {"steps", {{{"wait", 0.5}}, {{"call", "GameManager.WinCheck"}}, {{"wait", 8}}}}},
       [](const Prefs& p) { return Absent(p, "TotalCoins") && (Absent(p, "UnlockedLevels") || p.at("UnlockedLevels") == 0); },
       [](const Prefs& p) {
         return p.count("TotalCoins") && p.at("TotalCoins") == 50 && p.count("UnlockedLevels") && p.at("UnlockedLevels") == 1;
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    const fs::path pristine = dir.path() / "pristine";
    bbtest::RunResult setUp;
    ASSERT_FALSE(RunScenario(dir.path(), pristine, s.setUp, &setUp).is_null()) << setUp.err;
    ASSERT_TRUE(s.none(StoredOnRestart(dir.path(), pristine))) << "the set-up already holds the step";
    std::ofstream(dir.path() / "step.json") << s.step.dump();

    int killedBefore = 0, killedAfter = 0;
    bool ranThrough = false;
    for (int n = 1; n <= 200 && !ranThrough; ++n) {
      SCOPED_TRACE("killed at write " + std::to_string(n));
      const fs::path data = dir.path() / ("data-" + std::to_string(n));
      fs::copy(pristine, data, fs::copy_options::recursive);
      const auto r = bbtest::Collect(
          // The leak checker of a sanitizer build cannot run under a tracer; the run's leaks
          // are looked at by the other tests.
          bbtest::SpawnProgram("strace", {"-f", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e",
                                          "trace=pwrite64", "-e",
                                          "inject=pwrite64:signal=KILL:when=" + std::to_string(n), BB_BINARY, "sim",
                                          (dir.path() / "step.json").string(), "--data-dir", data.string()},
                               dir.path()),
          dir.path());
      if (r.exitCode == 0) {
        ranThrough = true;
      } else {
        ASSERT_EQ(r.exitCode, -SIGKILL) << r.err;
      }
      const Prefs found = StoredOnRestart(dir.path(), data);
      const bool none = s.none(found), all = s.all(found);
      EXPECT_TRUE(none || all) << "half a step after the kill: " << json(found).dump();
      if (ranThrough) {
        EXPECT_TRUE(all) << json(found).dump();
      } else {
        (none ? killedBefore : killedAfter) += 1;
      }
      fs::remove_all(data);
    }
    EXPECT_TRUE(ranThrough) << "the step never got through without a kill";
    EXPECT_GT(killedBefore, 0) << "no kill fell before the step was saved";
  }
}

}  // namespace
