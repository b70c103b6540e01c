#include "app/runs.h"

#include <cctype>
#include <cmath>
#include <iostream>

#include "app/session.h"
#include "app/settings_file.h"
#include "engine/scenes/scene_manager.h"
#include "engine/window/window.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace bb {
namespace {

/// Settings from --config, else the shipped file; a bad file is reported and play goes on with
/// the defaults, so a typo never keeps the game from starting.
GameSettings Settings(const RunOptions& options) {
  std::filesystem::path file = options.configFile.empty() ? DefaultSettingsFile() : options.configFile;
  try {
    return LoadSettings(file);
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

/// Starts the asked scene; false (with one line on standard error) when there is no such scene.
bool Prepare(const RunOptions& options, Session& session) {
  const int scene = options.scene.value_or(0);
  SceneManager* scenes = SceneManager::Of(&session.engine());
  if (!scenes->FindScene(scene)) {
    std::string known;
    for (const SceneEntry& e : scenes->sceneCatalog()) known += (known.empty() ? "" : ", ") + std::to_string(e.index);
    std::cerr << "--scene: no scene with build index " << scene << " (the scenes are " << (known.empty() ? "none" : known)
              << ")\n";
    return false;
  }
  if (options.seed) Random::InitState(*options.seed);
  if (options.level) Prefs::SetInt("CurrentLevel", *options.level);
  session.Start(scene);
  return true;
}

/// Exit code of a run asked for a scene that does not exist.
constexpr int kNoSuchScene = 2;

/// The headless run, with the settings already read.
int PlayHeadless(SessionOptions sessionOptions, const RunOptions& options) {
  sessionOptions.headless = true;
  Session session(std::move(sessionOptions));
  if (!Prepare(options, session)) return kNoSuchScene;
  if (options.autoplay) Log::Info("The autoplay bot plays the arena levels, which this build does not have yet");
  session.RunFrames(nullptr, std::lround(options.seconds * session.options().fps));
  Engine& e = session.engine();
  std::cout << "Headless run: " << e.frame() << " frames, " << e.realTime() << " s, scene " << Scenes::ActiveIndex()
            << (Scenes::ActiveName().empty() ? "" : " (" + Scenes::ActiveName() + ")") << ", " << e.ObjectCount()
            << " objects\n";
  return 0;
}

}  // namespace

int RunHeadless(const RunOptions& options) { return PlayHeadless(MakeSessionOptions(options, true), options); }

int RunPlay(const RunOptions& options) {
  SessionOptions s = MakeSessionOptions(options, false);
  std::string whyNot;
  auto window = Window::Open(WindowFor(s.settings, true), &whyNot);
  if (!window) {
    if (!whyNot.empty()) whyNot[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(whyNot[0])));
    std::cout << whyNot << ": running the headless demo instead.\n";
    return PlayHeadless(std::move(s), options);
  }
  Session session(std::move(s));
  if (!Prepare(options, session)) return kNoSuchScene;
  session.RunUntil(window.get(), [] { return false; });
  return 0;
}

int RunScreenshot(const RunOptions& options) {
  SessionOptions s = MakeSessionOptions(options, false);
  std::string whyNot;
  auto window = Window::Open(WindowFor(s.settings, false), &whyNot);
  if (!window) {
    std::cerr << "Cannot take a screenshot without a display: " << whyNot << "\n";
    return 1;
  }
  s.fixedStep = true;
  Session session(s);
  if (!Prepare(options, session)) return kNoSuchScene;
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
