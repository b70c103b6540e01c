#include "app/scenario_runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/autoplay.h"
#include "app/member_path.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/settings_file.h"
#include "app/stop_signal.h"
#include "app/temp_data_dir.h"
#include "engine/core/device_clock.h"
#include "engine/core/json_value.h"
#include "engine/core/recorder.h"
#include "platform/utf8.h"
#include "engine/core/subsystem.h"
#include "engine/input/input_state.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/ui_layout.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace bb {
namespace {

using ojson = nlohmann::ordered_json;

/// A step that could not run: its reason goes into the report.
struct StepFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Writes scenario preferences through the store, as the game writes them; each write is
/// committed when its call returns.
void WritePrefs(const nlohmann::json& prefs) {
  for (auto& [key, value] : prefs.items()) {
    if (value.is_string())
      Prefs::SetString(key, value.get<std::string>());
    else
      Prefs::SetInt(key, value.get<int>());
  }
}

/// A "mark" step's line on standard error, written in one piece so that a log line from
/// another thread cannot split it, and at once (standard error is not buffered).
void WriteMark(const std::string& text) {
  const std::string line = "scenario: mark " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

class Runner {
 public:
  Runner(const Scenario& scenario, Session& session) : scenario_(scenario), session_(session) {}

  void Step(const nlohmann::json& step) {
    Engine& engine = session_.engine();
    if (step.contains("wait")) {
      long frames = std::lround(step["wait"].get<double>() * scenario_.fps);
      RunFrames(frames);
    } else if (step.contains("frames")) {
      RunFrames(step["frames"].get<long>());
    } else if (step.contains("stick")) {
      InputState::Current().gamepadStick = {step["stick"][0].get<float>(), step["stick"][1].get<float>()};
    } else if (step.contains("press")) {
      Press(step["press"].get<std::string>());
    } else if (step.contains("tap")) {
      Tap(step["tap"][0].get<float>(), step["tap"][1].get<float>());
    } else if (step.contains("key")) {
      PressKey(KeyNamed(step["key"].get<std::string>()));
    } else if (step.contains("call")) {
      std::vector<Value> args;
      for (auto& a : step.value("args", nlohmann::json::array())) args.push_back(ValueFromJson(a));
      std::string why;
      if (!CallMember(engine, step["call"].get<std::string>(), args, &why)) throw StepFailure(why);
    } else if (step.contains("set")) {
      std::string why;
      if (!SetMember(engine, step["set"].get<std::string>(), ValueFromJson(step["value"]), &why))
        throw StepFailure(why);
    } else if (step.contains("snapshot")) {
      snapshots_.push_back(TakeSnapshot(session_, step));
    } else if (step.contains("ads")) {
      try {
        session_.services().ApplyAdsStep(step["ads"]);
      } catch (const std::exception& e) {
        throw StepFailure(e.what());
      }
    } else if (step.contains("app")) {
      session_.SetAppPaused(step["app"] == "background");
    } else if (step.contains("until")) {
      Until(ParseCondition(step["until"].get<std::string>()), step["timeout"].get<double>());
    } else if (step.contains("clock")) {
      // A moment sets the device clock (its zone too), a move ("+30h", "-90m") shifts it.
      if (auto error = DeviceClock::Apply(step["clock"].get<std::string>())) throw StepFailure(*error);
    } else if (step.contains("prefs")) {
      WritePrefs(step["prefs"]);
    } else if (step.contains("mark")) {
      WriteMark(step["mark"].get<std::string>());
    } else if (step.contains("autoplay")) {
      Autoplay(step["autoplay"].get<bool>());
    }
  }

  ojson TakeSnapshots() { return std::move(snapshots_); }

 private:
  /// Runs the frames one at a time with a look for a stop signal before each, so that even a
  /// wait of hours ends at the next frame. Every step that runs frames (wait, frames, until,
  /// and the bot, which plays inside them) comes through here.
  void RunFrames(long frames) {
    long ran = 0;
    const bool all = session_.RunUntil(nullptr, [&] { return StopSignal::Received() != 0 || ran++ >= frames; });
    if (int signal = StopSignal::Received()) throw StepFailure(StopSignal::StoppedBy(signal));
    if (!all) throw StepFailure("the game quit");
  }

  /// Hands the controls to the bot, which plays on through the levels until taken off; its
  /// level summaries go into the log.
  void Autoplay(bool on) {
    // The subsystem is added once, at the first true; later steps flip the flag it looks at.
    // Switching off before that does nothing.
    if (on && !bot_) {
      bot_ = std::make_shared<AutoplayState>();
      Engine& engine = session_.engine();
      // The lambda shares ownership of the state because the engine keeps the subsystem after the
      // Runner, destroyed before the Session, is gone.
      engine.AddSubsystem(CallbackSubsystem::Make("autoplay", Phase::Input, [state = bot_, &engine] {
        if (!state->on) return;
        state->bot.Step(engine);
        if (auto level = state->bot.TakeFinished()) Log::Info("Autoplay: " + level->Line());
      }));
    }
    if (!bot_) return;
    bot_->on = on;
    if (!on) bot_->bot.Release();
  }

  // Takes the first object, in engine order, that is active, matches by name or full path and has
  // a Button. A matching button that is not interactable ends the search with a failure, even if a
  // later one could be pressed.
  void Press(const std::string& name) {
    for (GameObject* o : session_.engine().Objects()) {
      if (!o->activeInHierarchy() || (o->name() != name && o->Path() != name)) continue;
      auto* button = o->GetComponent<Button>();
      if (!button) continue;
      if (!button->interactable) throw StepFailure("button '" + name + "' does not take taps now");
      button->Press();
      return;
    }
    throw StepFailure("no active button '" + name + "'");
  }

  /// A finger's tap at (x, y) of the 540 x 960 portrait canvas: down, a frame, then up, through
  /// the widgets' hit testing as the window's touches go (between frames).
  void Tap(float x, float y) {
    const float toCanvas = kCanvasWidth / static_cast<float>(kTapCanvasWidth);
    const Vec2 p{x * toCanvas, y * toCanvas};
    InputState& input = InputState::Current();
    input.pointer = p;
    input.pointerHeld = true;
    UiLayout::PointerDown(p);
    RunFrames(1);
    input.pointer = p;
    input.pointerHeld = false;
    UiLayout::PointerUp(p);
  }

  /// A key pressed for one frame and let go after it.
  void PressKey(Key key) {
    InputState& input = InputState::Current();
    input.SetKey(key, true);
    RunFrames(1);
    input.SetKey(key, false);
  }

  // Tests before running a frame, so a condition that holds already costs no time, and the state
  // at the deadline still counts. With a timeout of 0.5 s and frames of 1/60 s that makes 30
  // frames and 31 tests.
  void Until(const Condition& c, double timeout) {
    Engine& engine = session_.engine();
    const double deadline = engine.realTime() + timeout;
    while (true) {
      std::string why;
      // An address that does not resolve is not an error yet, since the object may appear in a
      // later frame; the reason is kept for the timeout message.
      auto value = GetMember(engine, c.address, &why);
      if (value && Holds(ValueToJson(*value), c.op, c.value)) return;
      // A nanosecond of slack: a sum of frame times may fall a last bit short of the deadline.
      if (engine.realTime() + 1e-9 >= deadline)
        throw StepFailure("\"" + c.address + " " + c.op + " " + c.value.dump() + "\" did not hold within " +
                          std::to_string(timeout) + " s" + (value ? "" : " (" + why + ")"));
      RunFrames(1);
    }
  }


  const Scenario& scenario_;
  Session& session_;
  ojson snapshots_ = ojson::array();
  /// The bot's state, shared with the subsystem that runs it every frame.
  struct AutoplayState {
    AutoplayBot bot{true};
    bool on = false;
  };
  std::shared_ptr<AutoplayState> bot_;
};

// Starts as a success with its keys in final order; failure paths overwrite values, so readers
// find the same four keys in either case.
ojson EmptyReport() {
  ojson r;
  r["ok"] = true;
  r["error"] = nullptr;
  r["failed_step"] = nullptr;
  r["snapshots"] = ojson::array();
  return r;
}

/// A run that a stop signal ended, whatever else went wrong after it (a read cut short, a
/// step that failed on the way out): the report says so and the exit code is the signal's.
/// `failed_step` stays as the run left it: the step it stopped in or before, or null when no
/// step was left to run (or the file was still being read).
void MarkStopped(ScenarioOutcome& out, int signal) {
  out.report["ok"] = false;
  out.report["error"] = StopSignal::StoppedBy(signal);
  out.exitCode = StopSignal::ExitCode(signal);
}

}  // namespace

ScenarioOutcome RunScenario(const Scenario& scenario, const std::filesystem::path& dataDir,
                            const std::filesystem::path& configFile) {
  ScenarioOutcome out{EmptyReport(), 0};
  SessionOptions options;
  options.dataDir = dataDir;
  options.headless = true;
  options.fps = scenario.fps;
  try {
    options.settings = LoadSettings(configFile.empty() ? DefaultSettingsFile() : configFile);
    options.settings.services = outside::FromJson(scenario.services, options.settings.services);
  } catch (const std::exception& e) {
    out.report["ok"] = false;
    out.report["error"] = e.what();
    out.exitCode = 2;
    return out;
  }
  options.settings.services.seed = scenario.seed;
  Random::InitState(scenario.seed);
  Recorder::SetEnabled(true);
  Recorder::Drain();
  {
    Session session(options);
    if (!SceneManager::Of(&session.engine())->FindScene(scenario.scene)) {
      out.report["ok"] = false;
      out.report["error"] = "scene: no scene with build index " + std::to_string(scenario.scene);
      out.exitCode = 2;
      Recorder::SetEnabled(false);
      return out;
    }
    WritePrefs(scenario.prefs);
    session.Start(scenario.scene);
    Runner runner(scenario, session);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      // Between steps too: a signal that came during a step without frames (or while the
      // first scene loaded) stops the run before the next one.
      if (StopSignal::Received()) {
        out.report["failed_step"] = i;
        break;
      }
      try {
        runner.Step(scenario.steps[i]);
      } catch (const std::exception& e) {
        out.report["ok"] = false;
        out.report["error"] = e.what();
        out.report["failed_step"] = i;
        out.exitCode = 1;
        break;
      }
    }
    out.report["snapshots"] = runner.TakeSnapshots();
  }
  Recorder::SetEnabled(false);
  if (int signal = StopSignal::Received()) MarkStopped(out, signal);
  return out;
}

namespace {
/// The report as text. Texts in it may hold bytes that are not UTF-8 (from a scenario file, a
/// scene file, a stored preference): those are replaced, so the report is always written.
std::string ReportText(const ojson& report) {
  try {
    return report.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    ojson fallback = EmptyReport();
    fallback["ok"] = false;
    fallback["error"] = std::string("the report could not be written: ") + utf8::Valid(e.what());
    return fallback.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n";
  }
}

/// Writes `text` to `out`; false when any of it did not reach the file (a full disk, a closed
/// pipe).
bool WriteAll(std::ostream& out, const std::string& text) {
  out << text;
  // Without the flush a full disk could go unnoticed, since the bytes may still sit in the
  // stream's buffer.
  out.flush();
  return static_cast<bool>(out);
}
}  // namespace

int RunScenarioCommand(const RunOptions& options) {
  // Before the file is read: a signal at any moment of the run ends it with a report.
  StopSignal::Install();
  ScenarioOutcome outcome{EmptyReport(), 0};
  try {
    Scenario scenario = ReadScenario(options.scenarioFile);
    // A signal while the file was read runs nothing (the read may have been cut short, too).
    if (!StopSignal::Received()) {
      // Removed when this block ends, before the report is written, and never left behind by
      // a stop signal: those only end the run, never the process.
      std::optional<TempDataDir> temporary;
      std::filesystem::path dataDir = options.dataDir;
      if (dataDir.empty()) dataDir = temporary.emplace("sim").path();
      outcome = RunScenario(scenario, dataDir, options.configFile);
    }
  } catch (const std::invalid_argument& e) {
    outcome.report = EmptyReport();
    outcome.report["ok"] = false;
    outcome.report["error"] = e.what();
    outcome.exitCode = 2;
  } catch (const std::exception& e) {
    outcome.report = EmptyReport();
    outcome.report["ok"] = false;
    outcome.report["error"] = e.what();
    outcome.exitCode = 1;
  }
  if (int signal = StopSignal::Received()) MarkStopped(outcome, signal);
  if (!outcome.report["error"].is_null()) {
    std::string line = "scenario: ";
    if (!outcome.report["failed_step"].is_null()) line += "step " + outcome.report["failed_step"].dump() + ": ";
    line += utf8::Valid(outcome.report["error"].get<std::string>());
    std::cerr << line << "\n";
  }
  const std::string text = ReportText(outcome.report);
  bool written;
  if (options.outFile.empty()) {
    written = WriteAll(std::cout, text);
  } else {
    std::ofstream out(options.outFile);
    written = out && WriteAll(out, text);
  }
  if (!written) {
    std::cerr << "scenario: cannot write the report to "
              << (options.outFile.empty() ? std::string("standard output") : options.outFile.string()) << "\n";
    return outcome.exitCode == 0 ? 1 : outcome.exitCode;
  }
  return outcome.exitCode;
}

}  // namespace bb
