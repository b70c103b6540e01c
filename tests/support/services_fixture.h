#pragma once
// A fresh headless engine with the outside-service stand-ins of one run, driven frame by frame
// as the app drives them, and the run's record to look at what went out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/scenes/scene_manager.h"
#include "outside/record_sink.h"
#include "engine/core/recorder.h"
#include "outside/ads/video_panel.h"
#include "outside/services.h"
#include "platform/objects.h"
#include "platform/time.h"
#include "services/ads_manager_wrapper.h"
#include "services/analytics_initialization.h"
#include "services/preempt_anrs.h"
#include "services/services_types.h"

namespace bb::test {

inline constexpr const char* kSdkKey = "secret-sdk-key-1234567890";
inline constexpr const char* kRewardedUnit = "test-rewarded-unit";

/// Asks for rewarded videos and counts the rewards it gets, with the frame and thread of each.
class Requester : public Component {
 public:
  int rewards = 0;
  std::vector<std::uint64_t> frames;
  std::vector<std::thread::id> threads;
  void Reward() {
    ++rewards;
    frames.push_back(Time::frameCount());
    threads.push_back(std::this_thread::get_id());
  }
  RewardCallback Callback() { return RewardCallback::Bind(this, &Requester::Reward); }
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("bb-services-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_ / "scenes");
    settings.dataDir = dir_ / "data";
    // Short, distinct delays so the order of events is plain in the tests.
    settings.ads.initSeconds = 0.5;
    settings.ads.loadSeconds = 1.0;
    settings.ads.videoSeconds = 0.5;
    settings.analytics.checkSeconds = 0.3;
    settings.analytics.progressionSeconds = 0.5;
  }

  void SetUp() override {
    outside::SetRecordSink(&Recorder::Emit);
    Recorder::SetEnabled(true);
    Recorder::Drain();
    RegisterEngineTypes();
    RegisterServicesTypes();
    outside::RegisterVideoPanelType();
  }

  void TearDown() override {
    ShutDown();
    Recorder::SetEnabled(false);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  /// Ends the run in the app's order: the services' threads stop, then the world goes (the
  /// objects' last hooks may still use the services), then the services.
  void ShutDown() {
    if (services_) services_->Stop();
    engine_.reset();
    services_.reset();
  }

  /// Makes the stand-ins from `settings` and the engine over this test's scenes folder; the
  /// services are pumped at the start of every frame, as the app does.
  void Boot() {
    services_ = std::make_unique<outside::LocalServices>(settings);
    engine_ = CreateEngine({dir_ / "scenes", true});
    engine_->AddSubsystem(CallbackSubsystem::Make("outside services", Phase::Input,
                                                  [this] { services_->Pump(engine_->realTime()); }));
  }

  /// Writes a scene file; call before Boot (the engine reads the folder then).
  void WriteScene(const std::string& file, const nlohmann::json& document) {
    std::ofstream(dir_ / "scenes" / file) << document.dump(2);
  }

  Engine& engine() { return *engine_; }
  SceneManager& scenes() { return *SceneManager::Of(engine_.get()); }
  outside::LocalServices& services() { return *services_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
  }
  /// Runs whole frames for `seconds` of real time.
  void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  /// Runs frames until `done` holds, at most `maxSeconds` of simulated time; whether it held.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) engine_->Frame(1.0 / 60);
    return done();
  }

  /// A top-level object carrying a new component of type T.
  template <class T>
  T* Make(const std::string& name) {
    return GameObject::Create(name)->AddComponent<T>();
  }
  /// The rewarded video service with this test's key and ad unit.
  AdsManagerWrapper* MakeAds(const std::string& name = "AdsManagerWrapper") {
    auto* ads = Make<AdsManagerWrapper>(name);
    ads->SdkKey = kSdkKey;
    ads->RewardedID = kRewardedUnit;
    return ads;
  }
  /// The rewarded video service, initialised, with its first video loaded.
  AdsManagerWrapper* ReadyAds() {
    AdsManagerWrapper* ads = MakeAds();
    ads->initialize(false);
    EXPECT_TRUE(RunUntil([&] { return ads->IsRewardedVideoAvailable(); }));
    return ads;
  }

  /// Records since the last call, also kept in `records` for the whole test.
  std::vector<nlohmann::json> Take() {
    std::vector<nlohmann::json> fresh = Recorder::Drain();
    records.insert(records.end(), fresh.begin(), fresh.end());
    return fresh;
  }
  static std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& from, std::string_view kind) {
    std::vector<nlohmann::json> out;
    for (const auto& r : from)
      if (r.value("kind", "") == kind) out.push_back(r);
    return out;
  }
  /// The ad requests among `from`, in order ("initialize", "load", "show", ...).
  static std::vector<std::string> AdRequests(const std::vector<nlohmann::json>& from) {
    std::vector<std::string> out;
    for (const auto& r : OfKind(from, "ad")) out.push_back(r["request"]);
    return out;
  }
  static int Count(const std::vector<std::string>& list, std::string_view item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
  }
  /// Log lines of `level` ("info" / "error") that equal `text`, or contain it when `exact`
  /// is false.
  static int Lines(const std::vector<nlohmann::json>& from, std::string_view level, std::string_view text,
                   bool exact = true) {
    int n = 0;
    for (const auto& r : OfKind(from, "log")) {
      const std::string line = r["text"];
      if (r["level"] == level && (exact ? line == text : line.find(text) != std::string::npos)) ++n;
    }
    return n;
  }
  /// The analytics events named `name` among `from`.
  static std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& from, std::string_view name) {
    std::vector<nlohmann::json> out;
    for (const auto& r : OfKind(from, "analytics"))
      if (r["name"] == name) out.push_back(r);
    return out;
  }
  /// Lines of a JSON-lines file in the data folder, member order kept.
  std::vector<nlohmann::ordered_json> DataFile(const std::string& file) const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(settings.dataDir / file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }

  outside::ServiceSettings settings;
  std::vector<nlohmann::json> records;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<outside::LocalServices> services_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bb::test
