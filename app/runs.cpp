#include "app/runs.h"

#include <cstdlib>
#include <cmath>
#include <iostream>
#include <optional>

#include "app/autoplay.h"
#include "app/session.h"
#include "app/settings_file.h"
#include "app/stop_signal.h"
#include "app/temp_data_dir.h"
#include "engine/core/subsystem.h"
#include "engine/dev/dev_tools.h"
#include "engine/scenes/scene_manager.h"
#include "engine/window/window.h"
#include "engine/window/window_memory.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {
namespace {

/// The shipped settings, a player's own over them, --config over both; a bad file is reported
/// and play goes on with the defaults, so a typo never keeps the game from starting.
GameSettings Settings(const RunOptions& options) {
  try {
    return LoadSettings(options.configFile, PlayerSettingsFile());
  } catch (const std::exception& e) {
    std::cerr << "Settings: " << e.what() << "; using the defaults\n";
    return GameSettings{};
  }
}

SessionOptions MakeSessionOptions(const RunOptions& options, bool headless) {
  SessionOptions s;
  s.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  s.settings = Settings(options);
  if (options.seed) s.settings.services.seed = *options.seed;
  s.headless = headless;
  s.logLevel = options.logLevel;
  return s;
}

/// The window the settings ask for. `capped` false draws as fast as it can, for runs that
/// step a fixed clock and want to be done (screenshots).
WindowOptions WindowFor(const GameSettings& settings, bool capped) {
  WindowOptions w;
  w.vsync = capped;
  w.msaa = settings.msaa == GameSettings::kAutoMsaa ? WindowOptions::kAutoSamples : settings.msaa;
  return w;
}


/// Whether there is a display server to ask for a window at all: X11 or Wayland named in the
/// environment. Without one the game runs its headless demo; with one, a window that cannot be
/// had is a failure.
bool HasDisplayServer() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

/// Exit code of a run asked for a scene that does not exist.
constexpr int kNoSuchScene = 2;
/// How long a bot's level may last before the run gives up on it, seconds of play.
constexpr double kLongestLevel = 20 * 60;


/// The bot plays: one level (and its summary line), or with --seconds level after level for
/// that long, a line for each.
int PlayAutoplay(Session& session, const RunOptions& options) {
  Engine& engine = session.engine();
  auto bot = AttachBot(session, options.secondsGiven);
  const double fps = session.options().fps;
  const long frames = std::lround((options.secondsGiven ? options.seconds : kLongestLevel) * fps);
  int ended = 0;
  session.RunUntil(nullptr, [&] {
    if (StopSignal::Received()) return true;
    if (auto level = bot->TakeFinished()) {
      std::cout << "Autoplay: " << level->Line() << "\n";
      ++ended;
    }
    return bot->done() || engine.frame() >= static_cast<std::uint64_t>(frames);
  });
  bot->Release();
  if (auto level = bot->Progress())
    std::cout << "Autoplay: " << level->Line() << "\n";
  else if (ended == 0)
    std::cout << "Autoplay: no level started in " << engine.realTime() << " s (scene " << Scenes::ActiveIndex() << ")\n";
  return 0;
}

/// The headless run, with the settings already read.
int PlayHeadless(SessionOptions sessionOptions, const RunOptions& options) {
  sessionOptions.headless = true;
  Session session(std::move(sessionOptions));
  if (!StartAskedScene(options, session)) return kNoSuchScene;
  if (options.autoplay) return PlayAutoplay(session, options);
  const long frames = std::lround(options.seconds * session.options().fps);
  long ran = 0;
  session.RunUntil(nullptr, [&] { return StopSignal::Received() != 0 || ran++ >= frames; });
  Engine& e = session.engine();
  std::cout << "Headless run: " << e.frame() << " frames, " << e.realTime() << " s, scene " << Scenes::ActiveIndex()
            << (Scenes::ActiveName().empty() ? "" : " (" + Scenes::ActiveName() + ")") << ", " << e.ObjectCount()
            << " objects\n";
  return 0;
}

/// A headless run that takes the stop signals: each ends it at the next frame, with its
/// summary so far, one line on standard error and the signal's exit code. The session is
/// gone by the time this returns, so the caller's temporary data folder can go right after.
int PlayHeadlessToTheEnd(SessionOptions sessionOptions, const RunOptions& options) {
  const int exitCode = PlayHeadless(std::move(sessionOptions), options);
  const int signal = StopSignal::Received();
  if (!signal) return exitCode;
  std::cerr << "Headless run: " << StopSignal::StoppedBy(signal) << "\n";
  return StopSignal::ExitCode(signal);
}

}  // namespace

bool StartAskedScene(const RunOptions& options, Session& session) {
  // The bot plays arenas: without a scene it starts in the jungle.
  const int scene = options.scene.value_or(options.autoplay ? kJungleScene : kFirstScene);
  SceneManager* scenes = SceneManager::Of(&session.engine());
  if (!scenes->FindScene(scene)) {
    std::string known;
    for (const SceneEntry& e : scenes->sceneCatalog()) known += (known.empty() ? "" : ", ") + std::to_string(e.index);
    known = known.empty() ? "none" : known;
    // A scene nobody asked for is missing from the data, not from the command line.
    if (options.scene)
      std::cerr << "--scene: no scene with build index " << scene << " (the scenes are " << known << ")\n";
    else
      std::cerr << "bananabrawl: the game data in \"" << AssetsDir().string() << "\" has no scene with build index "
                << scene << " to start in (its scenes are " << known << ")\n";
    return false;
  }
  if (options.seed) Random::InitState(*options.seed);
  // The command line counts levels from 1, as the screens do; the store from 0.
  if (options.level) (scene == kCityScene ? Keys::CurrentCityLevel : Keys::CurrentLevel).Set(*options.level - 1);
  session.Start(scene);
  return true;
}

std::shared_ptr<AutoplayBot> AttachBot(Session& session, bool playOn) {
  Engine& engine = session.engine();
  auto bot = std::make_shared<AutoplayBot>(playOn);
  engine.AddSubsystem(CallbackSubsystem::Make("autoplay", Phase::Input, [bot, &engine] { bot->Step(engine); }));
  return bot;
}

int RunHeadless(const RunOptions& options) {
  StopSignal::Install();
  SessionOptions s = MakeSessionOptions(options, true);
  // A bot's run (or anyone's without a window) plays a fresh install of its own, so it never
  // reads or changes a player's saved game; --data-dir names a folder to play in and keep.
  std::optional<TempDataDir> fresh;
  if (options.dataDir.empty()) s.dataDir = fresh.emplace("headless").path();
  return PlayHeadlessToTheEnd(std::move(s), options);
}

int RunPlay(const RunOptions& options) {
  SessionOptions s = MakeSessionOptions(options, false);
  if (!HasDisplayServer()) {
    std::cout << "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the headless demo instead.\n";
    // The demo is the bot going the way a new player goes: consent, splash, menu, tutorial and
    // the first jungle level. It plays a fresh install in a folder of its own, so it neither
    // reads nor changes the saved game, unless --data-dir names a folder.
    RunOptions demo = options;
    demo.autoplay = true;
    if (!demo.scene) demo.scene = kFirstScene;
    // Only now: a window's own event loop takes SIGINT and SIGTERM as a quit.
    StopSignal::Install();
    std::optional<TempDataDir> fresh;
    if (options.dataDir.empty()) s.dataDir = fresh.emplace("demo").path();
    return PlayHeadlessToTheEnd(std::move(s), demo);
  }
  std::string whyNot;
  WindowOptions windowOptions = WindowFor(s.settings, true);
  windowOptions.fullscreen = options.fullscreen;
  // Whether the player left the game fullscreen is the window's, kept beside the saved game.
  windowOptions.rememberFile = s.dataDir / WindowMemory::kFileName;
  auto window = Window::Open(windowOptions, &whyNot);
  if (!window) {
    // A display that cannot give the game its window (no OpenGL ES 3, a driver that fails) is
    // a failed run, said where the player will see it: the demo would only hide the fault.
    const std::string line = "Banana Brawl cannot open its window: " + whyNot;
    std::cerr << "bananabrawl: " << line << "\n";
    Window::ShowError("Banana Brawl", line);
    return 1;
  }
  // A player's session on the saved game keeps its log with the other state of the user's
  // programs; a folder named with --data-dir keeps its own.
  if (options.dataDir.empty()) s.logFile = DefaultLogFile();
  Session session(std::move(s));
  // Before the first scene loads, so that the hot reload knows the prefabs it was built from.
  std::optional<dev::DevTools> devTools;
  if (options.dev) devTools.emplace(session.engine(), *window, false);
  if (!StartAskedScene(options, session)) return kNoSuchScene;
  // In a window the bot plays on, level after level, for anyone to watch.
  std::shared_ptr<AutoplayBot> bot = options.autoplay ? AttachBot(session, true) : nullptr;
  session.RunUntil(window.get(), [] { return false; });
  return 0;
}

int RunScreenshot(const RunOptions& options) {
  SessionOptions s = MakeSessionOptions(options, false);
  std::string whyNot;
  WindowOptions windowOptions = WindowFor(s.settings, false);
  windowOptions.fullscreen = options.fullscreen;
  auto window = Window::Open(windowOptions, &whyNot);
  if (!window) {
    std::cerr << "Cannot take a screenshot: " << whyNot << "\n";
    return 1;
  }
  s.fixedStep = true;
  // Like a headless run, a picture is taken of a fresh install of its own unless --data-dir
  // names the folder to play in.
  std::optional<TempDataDir> fresh;
  if (options.dataDir.empty()) s.dataDir = fresh.emplace("screenshot").path();
  Session session(s);
  // A picture cannot press F12: with --dev it shows the inspector open.
  std::optional<dev::DevTools> devTools;
  if (options.dev) devTools.emplace(session.engine(), *window, true);
  if (!StartAskedScene(options, session)) return kNoSuchScene;
  std::shared_ptr<AutoplayBot> bot = options.autoplay ? AttachBot(session, false) : nullptr;
  session.RunFrames(window.get(), std::max(1L, std::lround(options.screenshotAfter * s.fps)));
  std::string error;
  if (!window->SaveScreenshot(options.screenshotFile, &error)) {
    std::cerr << "Screenshot failed: " << error << "\n";
    return 1;
  }
  std::cout << "Wrote " << options.screenshotFile.string() << "\n";
  return 0;
}

}  // namespace bb
