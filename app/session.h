#pragma once
/// One run of the game: the engine, the saved progress, the outside-service stand-ins and the
/// log, wired together, and the frame loop that windowed and headless runs share.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/settings_file.h"
#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"
#include "outside/services.h"

namespace bb {

class DataFolderLock;
class Window;

struct SessionOptions {
  std::filesystem::path dataDir;
  /// The log file; empty: bananabrawl.log in the data folder. Its folder is made the owner's
  /// alone, as the data folder is.
  std::filesystem::path logFile;
  GameSettings settings;
  bool headless = true;
  int fps = 60;  ///< frames per second of the fixed clock
  /// Steps of exactly 1/fps even in a window (screenshots want the same picture every time).
  bool fixedStep = false;
  std::string logLevel;  ///< "" (not asked), "info" or "error", as LogSetup::Configure takes it
  /// Whether the run may start threads of its own. False where there are none (a web page that
  /// is not cross-origin isolated): the stand-ins' callbacks, the watchdog's looks and the
  /// scene loader's worker stage then run on the frame loop, paced as in a headless run.
  bool threads = true;
};

class Session {
 public:
  /// Raises DataFolderInUse (a bad-usage error, exit 2) when another game runs on the folder.
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// Starts the run in the scene with this build index. A launch begins in scene 0; starting
  /// elsewhere first creates scene 0's long-lived objects (the services), as a launch would.
  void Start(int sceneIndex);

  /// One frame: in a window the real time since the last frame (capped at 1/10 s), headless
  /// one fixed frame of 1/fps.
  void Frame(Window* window);
  /// Frames until `done` says so (true), or until the app quits or the window closes first
  /// (false).
  bool RunUntil(Window* window, const std::function<bool()>& done);
  /// `frames` frames (true), or fewer when the app quits or the window closes first (false).
  bool RunFrames(Window* window, long frames);

  /// The app goes to the background (true) or returns to the foreground (false).
  void SetAppPaused(bool paused);

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }
  outside::LocalServices& services() { return *services_; }
  const SessionOptions& options() const { return options_; }

 private:
  void CreateLongLivedObjects();
  /// The device clock at the start of the run: `clock` (a round-trip moment), or the real
  /// clock when it is empty.
  void SetDeviceClock(const std::string& clock);

  SessionOptions options_;
  /// Held for the whole run, from before the log and the store are opened.
  std::unique_ptr<DataFolderLock> lock_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<outside::LocalServices> services_;
  std::unique_ptr<Engine> engine_;
  std::uint64_t lastTicks_ = 0;
  Window* drawingTo_ = nullptr;  ///< the window of the frame being run, for the render phase
  bool appPaused_ = false;
};

}  // namespace bb
