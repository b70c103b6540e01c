// End-to-end: the `sim` command on the real binary, its report, and the store it leaves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <nlohmann/json.hpp>

#include "state/object_paths.h"
#include "support/process.h"

namespace {

using bbtest::TempDir;
using nlohmann::json;
namespace paths = bb::paths;

// Each test runs the binary as a child process on a JSON scenario and then judges it from outside,
// by exit code, standard error, parsed report and SQLite file. `Sim` ties these together around
// one temporary folder: `Go` writes the scenario and runs it, and `Report` can be read after that.
// A second `Go` on the same `Sim` meets the store the first one left, which lets a test prepare
// data before the run it checks. Tests that need exact bytes, a redirected output or a kill bypass
// `Sim` and use `RunRaw` or `Spawn` with `Collect`.
struct Sim {
  TempDir dir;
  // Initialised from `dir`, as is `report`, so `dir` must stay declared first: members are built
  // in declaration order.
  std::filesystem::path data = dir.path() / "data";
  std::filesystem::path report = dir.path() / "report.json";

  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
  // scenario file before the child process opens it.
  bbtest::RunResult Go(const json& scenario) {
    std::ofstream(dir.path() / "scenario.json") << scenario.dump();
    return bbtest::Run({"sim", (dir.path() / "scenario.json").string(), "--out", report.string(), "--data-dir", data.string()},
               dir.path());
  }
  // Throws when the text is not JSON, so call it after a `Go` that is expected to have left a
  // report, even a failing one.
  json Report() const { return json::parse(bbtest::ReadFile(report)); }
};

/// Reads one stored preference straight from the database file, as another program would.
std::optional<std::string> StoredValue(const std::filesystem::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  // Read-only mode does not create a missing database, so a store that was never written gives no
  // value instead of a new empty file.
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and that handle still has to be
    // closed; closing a null one does nothing.
    sqlite3_close(handle);
    return std::nullopt;
  }
  std::optional<std::string> out;
  sqlite3_stmt* st = nullptr;
  // The table layout is the store's own; every text and integer column is read as text.
  if (sqlite3_prepare_v2(handle, "SELECT * FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
    // Parameters count from 1 while result columns count from 0.
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      // Starts past column 0, the key, so a search for a character in the result cannot be
      // satisfied by the key's own name. Null columns are left out, and each other one is followed
      // by a bar.
      for (int c = 1; c < sqlite3_column_count(st); ++c) {
        auto* t = sqlite3_column_text(st, c);
        if (t) row += std::string(reinterpret_cast<const char*>(t)) + "|";
      }
      out = row;
    }
  }
  // The statement goes before the connection, because `sqlite3_close` refuses to close while a
  // statement is open. Finalizing the null left by a failed prepare does nothing.
  sqlite3_finalize(st);
  sqlite3_close(handle);
  return out;
}

/// Every stored preference, read straight from the database file as another program would:
/// the key is the table's first column and the value its last, as text.
std::map<std::string, std::string> StoredPrefs(const std::filesystem::path& db) {
  // A failed open or prepare also returns this empty map, so a comparison with a non-empty
  // expectation fails rather than passing unnoticed.
  std::map<std::string, std::string> out;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT * FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
      const int last = sqlite3_column_count(st) - 1;
      while (sqlite3_step(st) == SQLITE_ROW) {
        // Copies the text at once, since SQLite's pointer does not outlive the next step. A null
        // column reads as an empty string.
        auto text = [&](int column) {
          auto* t = sqlite3_column_text(st, column);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out[text(0)] = text(last);
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(handle);
  return out;
}

TEST(ScenarioRunner, PrefsAreReportedAndStored) {
  Sim sim;
  // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an object,
  // and other lists become arrays. The extra braces round the snapshot step therefore make `steps`
  // an array holding one object.
  auto r = sim.Go({{"prefs", {{"TotalCoins", 5}, {"SelectedMode", "x"}}}, {"steps", {{{"snapshot", "start"}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json report = sim.Report();
  EXPECT_EQ(report["ok"], true);
  EXPECT_TRUE(report["error"].is_null());
  EXPECT_TRUE(report["failed_step"].is_null());
  ASSERT_EQ(report["snapshots"].size(), 1u);
  const json& snap = report["snapshots"][0];
  EXPECT_EQ(snap["label"], "start");
  EXPECT_EQ(snap["prefs"]["TotalCoins"], 5);
  EXPECT_EQ(snap["prefs"]["SelectedMode"], "x");
  for (const char* key : {"frame", "real_time", "game_time", "time_scale", "scene", "fields", "objects", "events"})
    EXPECT_TRUE(snap.contains(key)) << key;

  auto coins = StoredValue(sim.data / "prefs.sqlite", "TotalCoins");
  auto mode = StoredValue(sim.data / "prefs.sqlite", "SelectedMode");
  // Both must be present before the lines below dereference them.
  ASSERT_TRUE(coins && mode);
  EXPECT_NE(coins->find('5'), std::string::npos);
  EXPECT_NE(mode->find('x'), std::string::npos);
}

TEST(ScenarioRunner, StepsWritePrefsAndMarkTheirPlaceOnStandardError) {
  Sim sim;
  auto r = sim.Go({{"prefs", {{"TotalCoins", 5}}},
                   {"steps",
                    {{{"mark", "first"}},
                     {{"prefs", {{"TotalCoins", 6}, {"SelectedMode", "y"}}}},
                     {{"mark", "second"}},
                     {{"snapshot", "after"}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // `snap` is a copy on purpose: the report is a temporary that dies at the end of this statement,
  // and a reference into it would dangle.
  const json snap = sim.Report()["snapshots"][0];
  EXPECT_EQ(snap["prefs"]["TotalCoins"], 6);
  EXPECT_EQ(snap["prefs"]["SelectedMode"], "y");
  // The newline in the searched text makes sure the mark's label ends there, so a longer label
  // starting with the same word would not match.
  const auto first = r.err.find("scenario: mark first\n");
  const auto second = r.err.find("scenario: mark second\n");
  ASSERT_NE(first, std::string::npos) << r.err;
  ASSERT_NE(second, std::string::npos) << r.err;
  EXPECT_LT(first, second);
  // Compares the whole map, so a leftover or extra row fails too. The step's 6 must have replaced
  // the initial 5.
  EXPECT_EQ(StoredPrefs(sim.data / "prefs.sqlite"),
            (std::map<std::string, std::string>{{"TotalCoins", "6"}, {"SelectedMode", "y"}}));
}

TEST(ScenarioRunner, ClocksAdvanceByWholeFramesAndUnknownNamesReadNull) {
  Sim sim;
  auto r = sim.Go({{"fps", 50},
                   {"steps",
                    {{{"wait", 1.5}},
                     {{"frames", 3}},
                     {{"snapshot", "later"}, {"get", {"NoSuchClass.field"}}, {"objects", {"NoSuchObject"}}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json snap = sim.Report()["snapshots"][0];
  // 1.5 seconds at 50 frames a second is 75 frames, and the 3 further frames make 78, which is
  // 1.56 seconds on both clocks.
  EXPECT_EQ(snap["frame"], 78);
  EXPECT_NEAR(snap["real_time"].get<double>(), 78 / 50.0, 1e-9);
  EXPECT_NEAR(snap["game_time"].get<double>(), 78 / 50.0, 1e-9);
  // Checked apart from the null below: an unknown name must still appear in the report under the
  // name asked for, not be dropped.
  EXPECT_TRUE(snap["fields"].contains("NoSuchClass.field"));
  EXPECT_TRUE(snap["fields"]["NoSuchClass.field"].is_null());
  EXPECT_TRUE(snap["objects"]["NoSuchObject"].is_null());
}

TEST(ScenarioRunner, MembersAreReachedByClassByPathAndThroughReferences) {
  // The first scene on a first launch: the consent screen's accept button, by name and by
  // path, shows the splash, whose loading bar is a Slider with a fill image that follows it.
  Sim sim;
  const std::string okPath = paths::kConsentAccept;
  // A member address here is `path:`, the object's path, a colon, the component, then the member
  // after a dot. The plain `Slider.value` form names the class without a path.
  const std::string bar = std::string("path:") + paths::kSplash + "/Bottom/LoadingBar:Slider";
  auto r = sim.Go({{"steps",
                    {{{"frames", 1}},  // the consent screen shows once the scene has started
                     {{"press", "OkBtn"}},
                     {{"press", okPath}},
                     {{"set", bar + ".value"}, {"value", 7}},
                     {{"snapshot", "s"},
                      {"get", {bar + ".value", "Slider.value", "Slider.fillImage.fillAmount", "Slider.maxValue",
                               "Slider.noSuchField", "path:Nowhere:Slider.value"}},
                      {"objects", {okPath, "ConsentScreen"}}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json snap = sim.Report()["snapshots"][0];
  // The step sets 7, but `maxValue` is 1, so the slider holds 1. The same value must come back by
  // path, by class name and through the fill image that `fillImage` refers to.
  EXPECT_EQ(snap["fields"][bar + ".value"], 1.0) << "kept inside the slider's range";
  EXPECT_EQ(snap["fields"]["Slider.value"], 1.0);
  EXPECT_EQ(snap["fields"]["Slider.fillImage.fillAmount"], 1.0);
  EXPECT_EQ(snap["fields"]["Slider.maxValue"], 1.0);
  // Reading an unknown member in a snapshot gives null and the run still succeeds, whereas a `set`
  // of one ends the run with exit code 1, as the table in `ExitCodesSayWhatWentWrong` shows.
  EXPECT_TRUE(snap["fields"]["Slider.noSuchField"].is_null());
  EXPECT_TRUE(snap["fields"]["path:Nowhere:Slider.value"].is_null());
  const json& button = snap["objects"][okPath];
  EXPECT_EQ(button["active_self"], true);
  EXPECT_EQ(button["active"], true);
  EXPECT_EQ(button["scale"], json::array({1.0, 1.0, 1.0}));
  EXPECT_TRUE(snap["objects"]["ConsentScreen"].is_object());
}

TEST(ScenarioRunner, AppGoesToTheBackgroundAndBack) {
  Sim sim;
  auto r = sim.Go({{"steps", {{{"app", "background"}}, {{"frames", 2}}, {{"app", "foreground"}}, {{"snapshot", "s"}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> states;
  const json report = sim.Report();
  // Keeps the app events in report order and skips the other kinds, so the comparison below
  // catches a missing, repeated or swapped change.
  for (auto& e : report["snapshots"][0]["events"])
    if (e["kind"] == "app") states.push_back(e["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"background", "foreground"}));
}

TEST(ScenarioRunner, ExitCodesSayWhatWentWrong) {
  struct Case {
    const char* name;
    json scenario;
    int exitCode;
    // Zero-based index of the step that failed while running, or null when the scenario was
    // refused before any step. The two go with exit codes 1 and 2.
    json failedStep;
  };
  // In the first case `frames` is step 0 and passes, then `press` is step 1 and finds no button,
  // so the exit code is 1 and the failed step is 1. The out-of-range preference is 2 to the power
  // 32, one more than 32 bits can hold.
  const std::vector<Case> cases = {
      {"missing button", {{"steps", {{{"frames", 1}}, {{"press", "NoSuchButton"}}, {{"snapshot", "never"}}}}}, 1, 1},
      {"unknown call", {{"steps", {{{"call", "Nope.Nothing"}}}}}, 1, 0},
      {"set of an unknown member", {{"steps", {{{"frames", 1}}, {{"set", "Slider.nope"}, {"value", 1}}}}}, 1, 1},
      {"text for a whole number", {{"steps", {{{"set", "path:Canvas:Canvas.sortingOrder"}, {"value", "x"}}}}}, 1, 0},
      {"unknown step", {{"steps", {{{"dance", 1}}}}}, 2, nullptr},
      {"bad member", {{"fps", "fast"}}, 2, nullptr},
      {"pref out of range", {{"prefs", {{"TotalCoins", 4294967296LL}}}}, 2, nullptr},
      {"until without timeout", {{"steps", {{{"until", "A.b >= 1"}}}}}, 2, nullptr},
      {"until that never holds", {{"steps", {{{"until", "Nope.b >= 1"}, {"timeout", 0.5}}}}}, 1, 0},
      {"prefs step of a number", {{"steps", {{{"prefs", 5}}}}}, 2, nullptr},
      {"prefs step with a fraction", {{"steps", {{{"prefs", {{"TotalCoins", 1.5}}}}}}}, 2, nullptr},
      {"mark without a text", {{"steps", {{{"mark", ""}}}}}, 2, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so a report or store from the previous case cannot stand in
    // for this one's.
    Sim sim;
    auto r = sim.Go(c.scenario);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
    // A refused scenario must still leave a report at the `--out` path, otherwise the parse throws
    // here.
    json report = sim.Report();
    EXPECT_EQ(report["ok"], false) << c.name;
    EXPECT_TRUE(report["error"].is_string()) << c.name;
    EXPECT_EQ(report["failed_step"], c.failedStep) << c.name;
    EXPECT_FALSE(r.err.empty()) << c.name;
  }
}

TEST(ScenarioRunner, NotValidJsonIsAnInvalidFile) {
  TempDir dir;
  std::ofstream(dir.path() / "broken.json") << "{\"steps\": [";
  // Without `--out` the report goes to standard output, which is why it is parsed from `r.out`
  // below.
  auto r = bbtest::Run({"sim", (dir.path() / "broken.json").string()}, dir.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(json::parse(r.out)["ok"], false);
}

TEST(ScenarioRunner, CorruptStoreIsMovedAsideAndTheRunGoesOn) {
  Sim sim;
  std::filesystem::create_directories(sim.data);
  // A SQLite file begins with a fixed header text, so 4096 letters cannot be opened as a database.
  std::ofstream(sim.data / "prefs.sqlite") << std::string(4096, 'x');
  auto r = sim.Go({{"prefs", {{"TotalCoins", 7}}}, {"steps", {{{"frames", 2}}, {{"snapshot", "s"}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json snap = sim.Report()["snapshots"][0];
  // The run must be usable after the bad file is put aside: the preference set by this scenario
  // reads back normally.
  EXPECT_EQ(snap["prefs"]["TotalCoins"], 7);
  bool errorLogged = false;
  for (auto& e : snap["events"])
    if (e["kind"] == "log" && e["level"] == "error") errorLogged = true;
  EXPECT_TRUE(errorLogged);
  int asideFiles = 0;
  // `rfind` with position 0 can match only at the start, so this is a prefix test; whatever
  // follows the prefix is left open.
  for (auto& f : std::filesystem::directory_iterator(sim.data))
    if (f.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
  // The file put aside must hold the original bytes unchanged, so that whatever was in it can
  // still be examined or recovered.
  EXPECT_EQ(bbtest::ReadFile([&] {
              for (auto& f : std::filesystem::directory_iterator(sim.data))
                if (f.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) return f.path();
              return std::filesystem::path();
            }()),
            std::string(4096, 'x'));
}

TEST(ScenarioRunner, KilledRightAfterAWriteLosesNothing) {
  TempDir dir;
  auto data = dir.path() / "data";
  // Values written before the first scene and between frames, one of them overwritten; the
  // mark comes after the last write has returned, and the kill right after the mark.
  const json scenario = {
      {"prefs", {{"TotalCoins", 42}, {"SelectedMode", "kept"}}},
      {"steps",
       {{{"frames", 2}},
        {{"prefs", {{"CurrentLevel", 7}, {"PlayerName", "Bo"}}}},
        {{"frames", 1}},
        {{"prefs", {{"TotalCoins", 43}, {"Vibration", 0}, {"LastWord", "written"}}}},
        {{"mark", "written"}},
        {{"wait", 36000}}}}};  // ten hours: the run only ends by the kill
  // `TotalCoins` starts at 42 and is overwritten with 43, so finding 42 would mean the last write
  // was lost.
  const std::map<std::string, std::string> expected = {{"TotalCoins", "43"},  {"SelectedMode", "kept"},
                                                       {"CurrentLevel", "7"}, {"PlayerName", "Bo"},
                                                       {"Vibration", "0"},    {"LastWord", "written"}};
  std::ofstream(dir.path() / "s.json") << scenario.dump();
  // `Spawn` returns while the child is still running, which leaves the test free to kill it in the
  // middle of its wait.
  pid_t pid = bbtest::Spawn({"sim", (dir.path() / "s.json").string(), "--data-dir", data.string()}, dir.path());
  const bool marked = bbtest::WaitForLine(dir.path() / "stderr.txt", "scenario: mark written", pid);
  // Sent before any assertion and whether or not the mark was seen, so a failed test does not
  // leave a child waiting for hours. SIGKILL cannot be caught, so no shutdown code gets a chance
  // to save anything.
  kill(pid, SIGKILL);
  auto r = bbtest::Collect(pid, dir.path());
  ASSERT_TRUE(marked) << "the run ended or stalled before its mark:\n" << r.err;
  // `Collect` gives death by a signal as the negative signal number, which tells it apart from an
  // ordinary exit.
  EXPECT_EQ(r.exitCode, -SIGKILL) << "killed while it waited, not ended on its own";
  EXPECT_EQ(StoredPrefs(data / "prefs.sqlite"), expected);
}

}  // namespace

namespace {
/// A scenario file written byte for byte, run with the given extra arguments.
bbtest::RunResult RunRaw(const TempDir& dir, const std::string& bytes, std::vector<std::string> extra = {},
                         const std::filesystem::path& stdoutFile = {}) {
  const auto file = dir.path() / "raw.json";
  // Written as raw bytes because some cases are not valid UTF-8 or not valid JSON, which
  // `json::dump` could not produce.
  std::ofstream(file, std::ios::binary) << bytes;
  std::vector<std::string> args = {"sim", file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  // Waits for the child to end. An empty `stdoutFile` is the default, for tests that read the
  // output from the result.
  return bbtest::Collect(bbtest::Spawn(args, dir.path(), stdoutFile), dir.path());
}
}  // namespace

TEST(ScenarioRunner, WhatCannotRunAsWrittenFailsWithAClearLineAndAReport) {
  TempDir dir;
  const std::string data = (dir.path() / "data").string();
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    const char* says;  // on standard error
  };
  // In the last case 7 bytes of condition and 990 letters come before the two-byte characters, so
  // these start at offsets 997, 999 and so on. A cut after 998 or 1000 bytes falls inside one and
  // would leave half a character in the message.
  const Case cases[] = {
      {"unknown scene", R"({"scene": 99999})", 2, "no scene with build index 99999"},
      // The parser's error echoes the bad bytes: the report must still come out as JSON.
      {"bytes that are not UTF-8 in a member name", "{\"st\xff\xfeps\": []}", 2, "not valid JSON"},
      {"a Latin-1 byte in a step", "{\"steps\": [{\"press\": \"B\xe9t\"}]}", 2, "not valid JSON"},
      {"text cut inside a character", "{\"steps\": [{\"until\": \"A.b == " + std::string(990, 'x') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\", \"timeout\": 1}]}", 2, "longer than"},
  };
  for (const Case& c : cases) {
    auto r = RunRaw(dir, c.bytes, {"--data-dir", data});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
    json report;
    // Turns a parse exception into a failure that names the case and stops, since the check after
    // it needs a parsed report.
    ASSERT_NO_THROW(report = json::parse(r.out)) << c.name << ": the report is not valid JSON\n" << r.out;
    EXPECT_EQ(report["ok"], false) << c.name;
  }

  // A folder path exists, so this is a different failure from a missing file and has its own
  // message.
  auto folder = bbtest::Run({"sim", dir.path().string()}, dir.path());
  EXPECT_EQ(folder.exitCode, 2) << folder.err;
  EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
}

TEST(ScenarioRunner, AReportThatCannotBeWrittenIsAFailure) {
  TempDir dir;
  const std::string ok = R"({"steps": [{"frames": 1}]})";
  // On Linux `/dev/full` opens normally but fails every write as if the disk were full, so the
  // error appears when the report is written or flushed, not when it is opened. The scenario
  // itself is valid and short, which leaves the report as the thing that fails.
  auto toFile = RunRaw(dir, ok, {"--out", "/dev/full"});
  EXPECT_NE(toFile.exitCode, 0);
  EXPECT_NE(toFile.err.find("cannot write the report to /dev/full"), std::string::npos) << toFile.err;
  auto toStdout = RunRaw(dir, ok, {}, "/dev/full");
  EXPECT_NE(toStdout.exitCode, 0);
  EXPECT_NE(toStdout.err.find("cannot write the report to standard output"), std::string::npos) << toStdout.err;
}

TEST(ScenarioRunner, TheTemporaryDataFolderGoesWhateverTheExit) {
  TempDir dir;
  const std::filesystem::path tmp = dir.path() / "tmp";
  std::filesystem::create_directories(tmp);
  const char* old = getenv("TMPDIR");
  // Copied because `setenv` may invalidate the pointer `getenv` returned.
  const std::string saved = old ? old : "";
  // The child inherits this, and neither run is given `--data-dir`, so the data folder each one
  // makes for itself lands in `tmp` where it can be counted.
  setenv("TMPDIR", tmp.c_str(), 1);
  auto passed = RunRaw(dir, R"({"steps": [{"frames": 2}]})");
  auto failed = RunRaw(dir, R"({"steps": [{"press": "Nothing"}]})");
  // Restored before the checks, so a failing one cannot leave later tests with the changed
  // variable.
  if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
  EXPECT_EQ(passed.exitCode, 0) << passed.err;
  EXPECT_EQ(failed.exitCode, 1) << failed.err;
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(tmp)) left.push_back(e.path().filename().string());
  // The streamed part is evaluated only if the check fails, so `front` is not called on an empty
  // list.
  EXPECT_TRUE(left.empty()) << left.front();
}

TEST(Runs, AnUnknownSceneIsRefusedWithAClearLine) {
  TempDir dir;
  auto r = bbtest::Run({"--headless", "--scene", "999", "--seconds", "0.1", "--data-dir", (dir.path() / "d").string()},
                       dir.path());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("no scene with build index 999"), std::string::npos) << r.err;
  // The unknown scene must be refused before the headless run prints its own line, not after a run
  // that did nothing.
  EXPECT_EQ(r.out.find("Headless run"), std::string::npos) << "nothing ran";
}

TEST(ScenarioRunner, BytesThatAreNotUtf8FromTheStoreOrASceneFileStillGiveAValidReport) {
  Sim sim;
  // A stored text with a Latin-1 byte, as an older build or another tool might have left it.
  std::filesystem::create_directories(sim.data);
  {
    // A normal run creates the table and the row, so the test does not have to know the schema to
    // plant its bad value.
    auto seed = sim.Go({{"prefs", {{"SelectedMode", "x"}}}, {"steps", json::array()}});
    ASSERT_EQ(seed.exitCode, 0) << seed.err;
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((sim.data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  // The hex literal is the letter B, the single byte E9 and the letter t. The cast marks these
  // bytes as text without converting them.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = CAST(X'42E974' AS TEXT) WHERE key = 'SelectedMode'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // A scene file with a Latin-1 byte, whose parse error echoes it into the log.
  const std::filesystem::path assets = sim.dir.path() / "assets";
  // The whole folder is copied so that the run has everything it normally needs and differs by the
  // one added scene file.
  std::filesystem::copy(BB_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / "scenes" / "07_latin1.json", std::ios::binary) << "{\"index\": 7, \"name\": \"L\xe9\", \"objects\": []}";
  setenv("BB_ASSETS", assets.c_str(), 1);
  // Sets no preferences, so the damaged value planted in the store is what the snapshot reads.
  auto r = sim.Go({{"steps", {{{"snapshot", "s"}}}}});
  unsetenv("BB_ASSETS");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json report;
  ASSERT_NO_THROW(report = sim.Report());
  const json& snap = report["snapshots"][0];
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character: bytes 42 E9 74 come out as 42
  // EF BF BD 74.
  EXPECT_EQ(snap["prefs"]["SelectedMode"], "B\xEF\xBF\xBDt") << "the bad byte is replaced, the rest kept";
  bool echoed = false;
  for (auto& e : snap["events"])
    if (e["kind"] == "log" && e["text"].get<std::string>().find("07_latin1.json") != std::string::npos) echoed = true;
  EXPECT_TRUE(echoed) << snap["events"].dump();
}

namespace {

TEST(ScenarioRunner, TheDeviceClockIsSetByTheServicesAndMovedByClockSteps) {
  Sim sim;
  // The braces make a one-element array, the list form that `get` takes.
  const json now = {"DeviceTime.now"};
  // Four frames a second: a second of frames is exactly one second on the clock.
  auto r = sim.Go({{"fps", 4},
                   {"services", {{"clock", "2026-12-23T23:30:00+01:00"}}},
                   {"steps",
                    {{{"snapshot", "set"}, {"get", now}},
                     {{"wait", 1}},
                     {{"snapshot", "a second on"}, {"get", now}},
                     {{"clock", "+30m"}},
                     {{"snapshot", "the next day"}, {"get", now}},
                     {{"clock", "2026-12-24T09:00:00+05:00"}},
                     {{"snapshot", "another zone"}, {"get", now}},
                     {{"clock", "-90m"}},
                     {{"clock", "+45s"}},
                     {{"frames", 2}},
                     {{"snapshot", "moved back"}, {"get", now}},
                     {{"clock", "+30h"}},
                     {{"snapshot", "a day and more"}, {"get", now}}}}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Clock steps take no time themselves. From 09:00:00, going back 90 minutes gives 07:30:00, 45
  // seconds more gives 07:30:45, and two frames at four a second add the half second. A full
  // moment also replaces the zone offset, which later moves keep.
  const std::pair<const char*, const char*> expected[] = {
      {"set", "2026-12-23T23:30:00.0000000+01:00"},
      {"a second on", "2026-12-23T23:30:01.0000000+01:00"},
      {"the next day", "2026-12-24T00:00:01.0000000+01:00"},
      {"another zone", "2026-12-24T09:00:00.0000000+05:00"},
      {"moved back", "2026-12-24T07:30:45.5000000+05:00"},
      {"a day and more", "2026-12-25T13:30:45.5000000+05:00"},
  };
  const json snapshots = sim.Report()["snapshots"];
  // Stops on a wrong count, because the loop indexes `expected` by snapshot number.
  ASSERT_EQ(snapshots.size(), std::size(expected));
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    EXPECT_EQ(snapshots[i]["label"], expected[i].first);
    EXPECT_EQ(snapshots[i]["fields"]["DeviceTime.now"], expected[i].second) << expected[i].first;
  }
}

TEST(ScenarioRunner, AClockStepThatIsNeitherAMomentNorAMoveMakesTheFileInvalid) {
  // Between them these cover a word, a unit that is not accepted, a move without its sign and a
  // date the calendar does not have.
  const char* bad[] = {"tomorrow", "+1d", "30h", "2026-02-30T09:00:00", ""};
  for (const char* clock : bad) {
    SCOPED_TRACE(clock);
    Sim sim;
    // Two valid steps come first, so the error has to name index 2, and a null `failed_step` shows
    // that all steps are checked before the first one runs.
    auto r = sim.Go({{"steps", {{{"frames", 1}}, {{"clock", "+1h"}}, {{"clock", clock}}}}});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    const json report = sim.Report();
    EXPECT_EQ(report["ok"], false);
    EXPECT_TRUE(report["failed_step"].is_null()) << "refused before anything ran";
    EXPECT_NE(r.err.find("steps[2]"), std::string::npos) << r.err;
  }
  Sim sim;
  // The starting clock is checked as well, and its error names the member `services.clock` because
  // no step is involved.
  auto r = sim.Go({{"services", {{"clock", "23/12/2026"}}}, {"steps", json::array()}});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find("services.clock"), std::string::npos) << r.err;
}

}  // namespace
