// End-to-end: SIGINT, SIGTERM and SIGHUP stop a run of the real binary at the next frame. A
// `sim` run still writes its report, and every run removes its temporary data folder (one
// named with --data-dir is kept) and exits with 128 + the signal's number.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <nlohmann/json.hpp>

#include "support/process.h"

namespace {

using bbtest::TempDir;
using nlohmann::json;

/// How long a stopped run may take to end before the test calls it hung and kills it: far
/// beyond one frame and the clean-up, even a sanitizer build's on a busy machine.
constexpr auto kPatience = std::chrono::seconds(30);

/// Environment variables for the children started while this lives; the test's own values
/// are put back at the end.
class ChildEnvironment {
 public:
  ~ChildEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    const char* old = getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// The stop signals at their default for the children started while this lives. A child
/// inherits ignored signals, and the game leaves an ignored SIGHUP ignored (nohup's): a test
/// run under nohup would otherwise find its SIGHUP case failing.
class DefaultStopSignals {
 public:
  DefaultStopSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      sigemptyset(&action.sa_mask);
      sigaction(kSignals[i], &action, &saved_[i]);
    }
  }
  ~DefaultStopSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction saved_[std::size(kSignals)] {};
};

bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

/// Waits until `ready` holds, or the child has ended or kPatience has passed (false then).
bool WaitFor(pid_t pid, const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!ready()) {
    if (Ended(pid) || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// Waits for the child to end, sending it `again` (unless 0) every millisecond meanwhile. A
/// child still running after kPatience is killed: false then, and the test fails instead of
/// hanging.
bool AwaitEnd(pid_t pid, int again = 0) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!Ended(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (again) kill(pid, again);
  }
  return true;
}

/// Sends `signal`, and the same again until the child has ended, so that some arrive while it
/// stops (a default handler back in place would kill it in the middle of its clean-up).
bool StopWith(pid_t pid, int signal) {
  kill(pid, signal);
  return AwaitEnd(pid, signal);
}

/// What is in a folder, by name.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  return names;
}

bool HasEntryStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
  for (const std::string& name : Entries(folder))
    if (name.starts_with(prefix)) return true;
  return false;
}

/// One run to be stopped: its files, and a temporary folder of its own (TMPDIR), so the test
/// sees what the run makes there and what it leaves.
struct StoppedRun {
  TempDir dir;
  std::filesystem::path tmp = dir.path() / "tmp";
  std::filesystem::path report = dir.path() / "report.json";
  std::filesystem::path data = dir.path() / "data";
  ChildEnvironment environment;
  DefaultStopSignals defaults;

  StoppedRun() {
    std::filesystem::create_directories(tmp);
    environment.Set("TMPDIR", tmp.string());
  }
  /// Starts `sim` on `scenario` with --out, and any `extra` arguments.
  pid_t Sim(const json& scenario, const std::vector<std::string>& extra = {}) {
    std::ofstream(dir.path() / "scenario.json") << scenario.dump();
    std::vector<std::string> args = {"sim", (dir.path() / "scenario.json").string(), "--out", report.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return bbtest::Spawn(args, dir.path());
  }
  /// The report; a discarded value (which every check of a key fails) when it is missing or
  /// not JSON.
  json Report() const { return json::parse(bbtest::ReadFile(report), nullptr, false); }
};

/// A scenario whose step 1 runs far longer than any test: a day of frames at the highest
/// frame rate in the jungle arena, minutes even where the frames are cheapest (the first
/// scene's would take as little as kPatience, and a stop that waits for the step to end
/// could pass).
json LongRun(const json& longStep) {
  return {{"scene", 2}, {"fps", 1000}, {"steps", {{{"mark", "started"}}, longStep}}};
}

TEST(StopSignals, EachEndsTheRunningStepWithAReportAndLeavesNoTemporaryFolder) {
  struct Case {
    int signal;
    const char* name;
    int exitCode;
    json longStep;  // every step that runs frames looks for the signal between them
  };
  const Case cases[] = {
      {SIGINT, "SIGINT", 130, {{"wait", 86400}}},
      {SIGTERM, "SIGTERM", 143, {{"frames", 86400 * 1000}}},
      {SIGHUP, "SIGHUP", 129, {{"until", "Time.timeScale == 5"}, {"timeout", 86400}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoppedRun run;
    const pid_t pid = run.Sim(LongRun(c.longStep));
    const bool marked = bbtest::WaitForLine(run.dir.path() / "stderr.txt", "scenario: mark started", pid);
    // The folder is there while the run is: its absence afterwards then means it was removed.
    const std::vector<std::string> during = Entries(run.tmp);
    const bool stopped = marked && StopWith(pid, c.signal);
    if (!marked) kill(pid, SIGKILL);
    const auto r = bbtest::Collect(pid, run.dir.path());
    ASSERT_TRUE(marked) << "the run ended or stalled before its mark:\n" << r.err;
    ASSERT_TRUE(stopped) << "still running " << kPatience.count() << " s after the signal";
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(during[0].starts_with("bananabrawl-sim-")) << during[0];

    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const json report = run.Report();
    EXPECT_EQ(report["ok"], false);
    EXPECT_EQ(report["error"], std::string("stopped by ") + c.name);
    EXPECT_EQ(report["failed_step"], 1);
    EXPECT_TRUE(report["snapshots"].is_array());
    EXPECT_NE(r.err.find(std::string("\nscenario: step 1: stopped by ") + c.name + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Entries(run.tmp), std::vector<std::string>{});
  }
}

TEST(StopSignals, AStoppedRunKeepsTheDataFolderItWasGiven) {
  StoppedRun run;
  const pid_t pid = run.Sim(LongRun({{"wait", 86400}}), {"--data-dir", run.data.string()});
  const bool marked = bbtest::WaitForLine(run.dir.path() / "stderr.txt", "scenario: mark started", pid);
  const bool stopped = marked && StopWith(pid, SIGTERM);
  if (!marked) kill(pid, SIGKILL);
  const auto r = bbtest::Collect(pid, run.dir.path());
  ASSERT_TRUE(marked && stopped) << r.err;
  EXPECT_EQ(r.exitCode, 143) << r.err;
  EXPECT_EQ(run.Report()["error"], "stopped by SIGTERM");
  EXPECT_TRUE(std::filesystem::exists(run.data / "prefs.sqlite"));
  EXPECT_EQ(Entries(run.tmp), std::vector<std::string>{});
}

TEST(StopSignals, OneThatCameBeforeTheRunTookThemStopsItBeforeAnythingRuns) {
  // Blocked in the child from its start and sent at once, the signal is waiting when the run
  // takes the stop signals, before it has read its file: one that comes while the run starts
  // up still ends it with a report, and nothing runs.
  StoppedRun run;
  sigset_t term, before;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &before);
  const pid_t pid = run.Sim(LongRun({{"wait", 86400}}));
  kill(pid, SIGTERM);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  const bool ended = AwaitEnd(pid);
  const auto r = bbtest::Collect(pid, run.dir.path());
  ASSERT_TRUE(ended) << "still running " << kPatience.count() << " s after the signal";
  EXPECT_EQ(r.exitCode, 143) << r.err;
  const json report = run.Report();
  EXPECT_EQ(report["ok"], false);
  EXPECT_EQ(report["error"], "stopped by SIGTERM");
  EXPECT_TRUE(report["failed_step"].is_null());
  EXPECT_EQ(r.err.find("scenario: mark started"), std::string::npos) << "no step runs once the signal came";
  EXPECT_NE(r.err.find("scenario: stopped by SIGTERM\n"), std::string::npos) << r.err;
  EXPECT_EQ(Entries(run.tmp), std::vector<std::string>{}) << "no data folder is made for a run that does not start";
}

TEST(StopSignals, HeadlessRunsEndWithTheirSummaryTheSignalsCodeAndNoTemporaryFolder) {
  struct Case {
    const char* name;
    int signal;
    const char* signalName;
    int exitCode;
    bool demo;  // no display: the demo, in a temporary folder; else --headless with --data-dir
  };
  const Case cases[] = {
      {"the demo, SIGINT", SIGINT, "SIGINT", 130, true},
      {"the demo, SIGTERM", SIGTERM, "SIGTERM", 143, true},
      {"--headless, SIGHUP", SIGHUP, "SIGHUP", 129, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoppedRun run;
    run.environment.Unset("DISPLAY");
    run.environment.Unset("WAYLAND_DISPLAY");
    run.environment.Set("XDG_DATA_HOME", (run.dir.path() / "xdg").string());
    // The bot plays level after level for a day of play: several minutes of frames.
    std::vector<std::string> args = {"--seconds", "86400"};
    if (!c.demo) args.insert(args.end(), {"--headless", "--autoplay", "--data-dir", run.data.string()});
    const pid_t pid = bbtest::Spawn(args, run.dir.path());
    // The run's data folder is made after the signals are taken, before the first frame.
    const bool started = WaitFor(pid, [&] {
      return c.demo ? HasEntryStartingWith(run.tmp, "bananabrawl-demo-") : std::filesystem::exists(run.data);
    });
    const bool stopped = started && StopWith(pid, c.signal);
    if (!started) kill(pid, SIGKILL);
    const auto r = bbtest::Collect(pid, run.dir.path());
    ASSERT_TRUE(started) << "the run ended or stalled before its data folder was made:\n" << r.out << r.err;
    ASSERT_TRUE(stopped) << "still running " << kPatience.count() << " s after the signal";

    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.out.find("Autoplay: "), std::string::npos) << "the summary so far:\n" << r.out;
    EXPECT_NE(r.err.find(std::string("Headless run: stopped by ") + c.signalName + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Entries(run.tmp), std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::exists(run.data), !c.demo);
    EXPECT_FALSE(std::filesystem::exists(run.dir.path() / "xdg")) << "the demo leaves the saved game alone";
  }
}

}  // namespace
