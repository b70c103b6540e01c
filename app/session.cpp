#include "app/session.h"

#include <chrono>
#include <fstream>

#include "app/data_folder_lock.h"
#include "app/game_types.h"
#include "engine/core/device_clock.h"
#include "engine/core/log_setup.h"
#include "engine/core/recorder.h"
#include "engine/prefs/pref_durability.h"
#include "engine/app/engine_setup.h"
#include "engine/scenes/scene_builder.h"
#include "engine/scenes/scene_manager.h"
#include "engine/window/window.h"
#include "outside/ads/video_panel.h"
#include "outside/record_sink.h"
#include "outside/review/review_panel.h"
#include "platform/data_files.h"
#include "platform/log.h"

namespace bb {
namespace {
std::uint64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// Runs the outside services' stand-ins at the start of every frame, before the game's hooks.
class ServicesPump : public Subsystem {
 public:
  ServicesPump(outside::LocalServices& services, const Engine& engine) : services_(services), engine_(engine) {}
  const char* name() const override { return "outside services"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Input); }
  void Run(Phase, float) override { services_.Pump(engine_.realTime()); }

 private:
  outside::LocalServices& services_;
  const Engine& engine_;
};
}  // namespace

Session::Session(SessionOptions options) : options_(std::move(options)) {
  // The folder holds the player's ad and play records: the owner's alone when it is made.
  const std::string folderError = DataFiles::PrepareFolder(options_.dataDir);
  // Before anything is written in it: a second game on the folder stops here (exit 2).
  if (folderError.empty()) lock_ = std::make_unique<DataFolderLock>(options_.dataDir);
  const std::filesystem::path logFile = options_.logFile.empty() ? options_.dataDir / "bananabrawl.log" : options_.logFile;
  const std::string logFolderError =
      options_.logFile.empty() ? std::string() : DataFiles::PrepareFolder(logFile.parent_path());
  LogSetup::Configure(logFolderError.empty() ? logFile : std::filesystem::path(), options_.logLevel);
  if (!logFolderError.empty())
    Log::Error("Cannot use the log folder \"" + logFile.parent_path().string() + "\": " + logFolderError +
               "; logging to the console only");
  // Which content this run plays: an installed copy, a folder given, or the build tree's.
  LogSetup::RunNote("Game data: " + AssetsDir().string());
  RegisterAllTypes();
  PublishSceneSettings(options_.settings);
  if (!folderError.empty())
    Log::Error("Cannot use the data folder \"" + options_.dataDir.string() + "\": " + folderError);
  prefs_ = PrefStore::Open(options_.dataDir / "prefs.sqlite");
  // What makes each commit last beyond SQLite's own sync (in a browser, a copy to its storage).
  prefs_->SetCommitListener(&PrefDurability::Committed);
  SetCurrentPrefStore(prefs_.get());

  outside::SetRecordSink(&Recorder::Emit);
  outside::ServiceSettings services = options_.settings.services;
  services.dataDir = options_.dataDir;
  // In a window the ad callbacks come by themselves, as a real service's would; headless runs
  // pace them by the frame loop so that every run sees them on the same frames.
  if (!options_.headless) services.ads.freeRunning = true;
  // Without threads the stand-ins run on the frame loop, paced as in a headless run.
  if (!options_.threads) {
    services.ads.worker = false;
    services.ads.freeRunning = false;
    services.supervisor.watchingThread = false;
    services.analytics.checkThread = false;
  }
  // A person answers the review panel in a window; headless, it closes by itself.
  if (!options_.headless) services.review.playerAnswers = true;
  services_ = std::make_unique<outside::LocalServices>(services);

  engine_ = CreateEngine({AssetsDir() / "scenes", options_.headless});
  engine_->AddSubsystem(std::make_unique<ServicesPump>(*services_, *engine_));
  // For the same reason a headless run's background loads switch on fixed frames.
  if (options_.headless) SceneManager::Of(engine_.get())->SetLockstep(true);
  if (!options_.threads) SceneManager::Of(engine_.get())->SetWorkerThread(false);
  // The frame's last phase draws the window this frame runs in, if any.
  engine_->AddSubsystem(CallbackSubsystem::Make("window", Phase::Render, [this] {
    if (drawingTo_) drawingTo_->Render();
  }));
  // The ad stand-in plays its rewarded videos on this panel, the review stand-in shows its
  // review on the other; both are kept for the whole run.
  outside::RewardedVideoPanel::Create();
  outside::ReviewPanel::Create();
  SetDeviceClock(options_.settings.services.clock);
}

void Session::SetDeviceClock(const std::string& clock) {
  // Set once the engine runs, so the set moment runs on with this run's real time; a run that
  // asks for the real clock gets it unmoved, whatever an earlier run in this process did.
  DeviceClock::Reset();
  if (clock.empty()) return;
  if (auto error = DeviceClock::Apply(clock)) Log::Error("Settings: services.clock: " + *error + "; using the real clock");
}

Session::~Session() {
  // One fixed order: the services' threads stop first, so nothing calls into the game while it
  // goes; then the world is torn down (objects' last hooks may still use the services and the
  // store); then the services and the store go.
  services_->Stop();
  engine_.reset();
  services_.reset();
  // The clock a run set or moved is this run's alone.
  DeviceClock::Reset();
  outside::SetRecordSink(nullptr);
  SetCurrentPrefStore(nullptr);
  prefs_.reset();
  LogSetup::Shutdown();
}

void Session::CreateLongLivedObjects() {
  SceneManager& scenes = *SceneManager::Of(engine_.get());
  const SceneEntry* first = scenes.FindScene(0);
  if (!first) return;
  try {
    nlohmann::json doc = SceneBuilder::ReadDocument(first->file);
    nlohmann::json kept = nlohmann::json::array();
    for (auto& o : doc.value("objects", nlohmann::json::array()))
      if (o.is_object() && o.value("survive", false)) kept.push_back(o);
    scenes.BuildObjects({{"objects", kept}}, first->file.string());
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

void Session::Start(int sceneIndex) {
  if (sceneIndex != 0) CreateLongLivedObjects();
  SceneManager::Of(engine_.get())->LoadSceneNow(sceneIndex);
  Recorder::Emit({{"kind", "scene_load"}, {"target", std::to_string(sceneIndex)}, {"mode", "now"}});
  lastTicks_ = NowMicros();
}

void Session::Frame(Window* window) {
  double dt = 1.0 / std::max(1, options_.fps);
  if (window) {
    std::uint64_t now = NowMicros();
    if (!options_.fixedStep) dt = std::min(0.1, (now - lastTicks_) / 1e6);
    lastTicks_ = now;
    if (!window->PumpEvents()) engine_->quitRequested = true;
    if (window->appPaused() != appPaused_) SetAppPaused(window->appPaused());
  }
  drawingTo_ = window;
  engine_->Frame(dt);
  drawingTo_ = nullptr;
}

bool Session::RunUntil(Window* window, const std::function<bool()>& done) {
  while (!done()) {
    if (engine_->quitRequested) return false;
    Frame(window);
  }
  return true;
}

bool Session::RunFrames(Window* window, long frames) {
  long ran = 0;
  return RunUntil(window, [&] { return ran++ >= frames; });
}

void Session::SetAppPaused(bool paused) {
  appPaused_ = paused;
  services_->SetAppActive(!paused);
  Recorder::Emit({{"kind", "app"}, {"state", paused ? "background" : "foreground"}});
  engine_->SetAppPaused(paused);
}

}  // namespace bb
