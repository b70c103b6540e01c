#pragma once
// The daily reward calendar in process: a headless engine over a scenes folder of its own, the
// outside-service stand-ins of a run (rewarded videos, analytics), a fresh preference store, a
// device clock set to a known moment, and a notification service that keeps what it was asked
// to schedule. The menu scene (build index 1) holds the calendar and a main menu with its two
// coin labels; scene 2 is somewhere else to go.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_types.h"
#include "engine/app/engine_setup.h"
#include "engine/core/device_clock.h"
#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "engine/prefs/pref_store.h"
#include "engine/scenes/scene_manager.h"
#include "frontend/main_menu.h"
#include "outside/record_sink.h"
#include "outside/services.h"
#include "platform/objects.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "rewards/daily_rewards.h"
#include "rewards/daily_rewards_interface.h"
#include "services/ads_manager_wrapper.h"
#include "services/analytics_initialization.h"
#include "state/pref_keys.h"

namespace bb::test {

using nlohmann::json;
using Strings = std::vector<std::string>;

/// The coin days of the test calendar, day 1 first.
inline const std::vector<int> kDays = {50, 75, 100, 125, 150, 200, 300};

/// Where the tests' device clock starts: 09:00 on a winter morning in UTC+01:00.
inline LocalDateTime StartMoment() { return *DeviceTime::ParseRoundTrip("2026-12-23T09:00:00+01:00"); }

inline constexpr std::int64_t kHour = 3600LL * 1000000LL;

/// `t` moved by `hours` (fractions allowed).
inline LocalDateTime Moved(LocalDateTime t, double hours) {
  t.unixMicroseconds += static_cast<std::int64_t>(hours * static_cast<double>(kHour));
  return t;
}

// --- Scene documents ----------------------------------------------------------------------

inline json Object(const std::string& name, json components = json::array(), json children = json::array(),
                   bool active = true) {
  json o = {{"name", name}, {"components", std::move(components)}};
  if (!children.empty()) o["children"] = std::move(children);
  if (!active) o["active"] = false;
  return o;
}
inline json Component(const std::string& type, json fields = json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}
inline json Label(const std::string& name) { return Object(name, {Component("Rect"), Component("Text")}); }
inline json ButtonObject(const std::string& name, json clicks = json::array()) {
  return Object(name, {Component("Rect"), Component("Image"), Component("Button", {{"onClick", clicks}})});
}

/// The calendar object "Calendar" with a card for each of `days` coin amounts, `cards` card
/// objects (default: one per day), and `calendar` / `panel` over the two components' fields.
inline json CalendarObject(const std::vector<int>& days = kDays, const json& calendar = json::object(),
                           const json& panel = json::object(), int cards = -1) {
  if (cards < 0) cards = static_cast<int>(days.size());
  const std::string grid = "Calendar/Canvas/Days/Grid";
  json rewards = json::array(), cardObjects = json::array(), cardPaths = json::array(), selectors = json::array();
  for (std::size_t i = 0; i < days.size(); ++i) rewards.push_back({{"unit", "Coins"}, {"reward", days[i]}, {"sprite", "coin"}});
  for (int d = 1; d <= cards; ++d) {
    const std::string name = "Day" + std::to_string(d), path = grid + "/" + name;
    cardObjects.push_back(Object(name,
                                 {Component("Rect"), Component("DailyRewardUI", {{"textDay", path + "/Number"},
                                                                                 {"textReward", path + "/Amount"},
                                                                                 {"imageReward", path + "/Picture"},
                                                                                 {"Selected", path + "/Selected"}})},
                                 {Object("Selected", {Component("Rect"), Component("Image")}, {}, false), Label("Number"),
                                  Label("Amount"), Object("Picture", {Component("Rect"), Component("Image")}),
                                  Object("Reached", {Component("Rect"), Component("Image")}, {}, false)}));
    cardPaths.push_back(path);
    selectors.push_back(path + "/Reached");
  }
  json confirmation = Object("PanelReward", {Component("Rect")},
                             {Label("Text"), Label("Note"), Object("Picture", {Component("Rect"), Component("Image")}),
                              ButtonObject("OkBtn")},
                             false);
  json debug = Object("Debug", {Component("Rect")},
                      {ButtonObject("DayBtn"), ButtonObject("HourBtn"), ButtonObject("ResetBtn"), ButtonObject("ReloadBtn")},
                      false);
  json canvas = Object("Canvas", {Component("Canvas", {{"sortingOrder", 20}})},
                       {Object("Days",
                               {Component("Rect", {{"sizeDelta", {600, 600}}}), Component("ScrollView", {{"content", grid}})},
                               {Object("Grid",
                                       {Component("Rect", {{"sizeDelta", {0, 600}}}),
                                        Component("GridLayout", {{"cellSize", {180, 190}}, {"columns", 3}})},
                                       cardObjects)}),
                        Label("TimeDue"), ButtonObject("ClaimBtn"),
                        ButtonObject("ClaimDoubleBtn", {{{"target", "Calendar"}, {"component", "DailyRewards"}, {"op", "ClaimDoubleVid"}}}),
                        ButtonObject("CloseBtn"), ButtonObject("CloseWindowBtn"), confirmation, debug});
  json calendarFields = {{"rewards", rewards}, {"textReward", "Calendar/Canvas/PanelReward/Note"}};
  calendarFields.merge_patch(calendar);
  json panelFields = {{"canvas", "Calendar/Canvas"},
                      {"panelDebug", "Calendar/Canvas/Debug"},
                      {"buttonAdvanceDay", "Calendar/Canvas/Debug/DayBtn"},
                      {"buttonAdvanceHour", "Calendar/Canvas/Debug/HourBtn"},
                      {"buttonReset", "Calendar/Canvas/Debug/ResetBtn"},
                      {"buttonReloadScene", "Calendar/Canvas/Debug/ReloadBtn"},
                      {"panelReward", "Calendar/Canvas/PanelReward"},
                      {"textReward", "Calendar/Canvas/PanelReward/Text"},
                      {"buttonCloseReward", "Calendar/Canvas/PanelReward/OkBtn"},
                      {"imageReward", "Calendar/Canvas/PanelReward/Picture"},
                      {"buttonClaim", "Calendar/Canvas/ClaimBtn"},
                      {"buttonClose", "Calendar/Canvas/CloseBtn"},
                      {"buttonCloseWindow", "Calendar/Canvas/CloseWindowBtn"},
                      {"textTimeDue", "Calendar/Canvas/TimeDue"},
                      {"dailyRewardsGroup", grid},
                      {"scrollRect", "Calendar/Canvas/Days"},
                      {"DailyReward", cardPaths},
                      {"Selector", selectors}};
  panelFields.merge_patch(panel);
  return Object("Calendar", {Component("DailyRewards", calendarFields), Component("DailyRewardsInterface", panelFields)},
                {canvas});
}

/// The main menu object with its two coin labels.
inline json MenuObject() {
  return Object("Menu",
                {Component("MainMenu", {{"TotalCoinsText", "Menu/Coins"}, {"TotalCoinsText1", "Menu/Coins1"}}),
                 Component("Canvas")},
                {Label("Coins"), Label("Coins1")});
}

inline json SceneDocument(int index, const std::string& name, json objects) {
  return {{"format", 1}, {"index", index}, {"name", name}, {"objects", std::move(objects)}};
}

// --- The fixture --------------------------------------------------------------------------

class CalendarTest : public ::testing::Test {
 protected:
  CalendarTest() {
    settings.ads.initSeconds = 0.2;
    settings.ads.loadSeconds = 0.2;
    settings.ads.videoSeconds = 0.3;
    settings.analytics.checkSeconds = 0.1;
  }

  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("bb-rewards-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_ / "scenes");
    settings.dataDir = dir_ / "data";
    store_ = PrefStore::Open(dir_ / "prefs.sqlite");
    previousStore_ = CurrentPrefStore();
    SetCurrentPrefStore(store_.get());
    outside::SetRecordSink(&Recorder::Emit);
    Recorder::SetEnabled(true);
    Recorder::Drain();
    RegisterAllTypes();
    DeviceClock::Set(StartMoment());
  }

  void TearDown() override {
    if (services_) services_->Stop();
    engine_.reset();
    services_.reset();
    DeviceClock::Reset();
    Time::SetTimeScale(1);
    Recorder::SetEnabled(false);
    SetCurrentPrefStore(previousStore_);
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  /// A fresh run for the next case of a table: new folder, store, services and engine, with
  /// nothing recorded or scheduled yet (the settings are kept).
  void Restart() {
    TearDown();
    records.clear();
    analytics = nullptr;
    SetUp();
  }

  /// Writes a scene file; call before Boot (the engine reads the folder then).
  void WriteScene(const std::string& file, const json& document) {
    std::ofstream(dir_ / "scenes" / file) << document.dump(1);
  }
  /// The menu scene (index 1) with `calendar` and the main menu; scene 2 empty.
  void WriteMenu(const json& calendar = CalendarObject(), std::vector<json> more = {}) {
    json objects = {calendar, MenuObject()};
    for (json& o : more) objects.push_back(std::move(o));
    WriteScene("01_menu.json", SceneDocument(1, "Menu", objects));
    WriteScene("02_elsewhere.json", SceneDocument(2, "Elsewhere", json::array()));
  }

  /// The stand-ins and the engine, and the first scene's long-lived services, with analytics
  /// ready (and, with `ads`, a rewarded video loaded).
  void Boot(bool ads = false) {
    services_ = std::make_unique<outside::LocalServices>(settings);
    engine_ = CreateEngine({dir_ / "scenes", true});
    engine_->AddSubsystem(CallbackSubsystem::Make("outside services", Phase::Input,
                                                  [this] { services_->Pump(engine_->realTime()); }));
    analytics = GameObject::Create("AnalyticsInitialization")->AddComponent<AnalyticsInitialization>();
    auto* wrapper = GameObject::Create("AdsManagerWrapper")->AddComponent<AdsManagerWrapper>();
    wrapper->SdkKey = "test-key";
    wrapper->RewardedID = "test-rewarded-unit";
    ASSERT_TRUE(RunUntil([&] { return analytics->analyticsInitialized.load(); }));
    if (ads) {
      wrapper->initialize(false);
      ASSERT_TRUE(RunUntil([&] { return wrapper->IsRewardedVideoAvailable(); }));
    }
    Take();
  }

  /// Loads the menu scene at once and runs its first frame (the scene's Start hooks), with
  /// the device clock at `at`.
  void OpenMenu(LocalDateTime at = StartMoment()) {
    DeviceClock::Set(at);
    ASSERT_TRUE(scenes().LoadSceneNow(1)) << Errors();
    Frames(1);
  }
  void LoadScene(int index) {
    ASSERT_TRUE(scenes().LoadSceneNow(index)) << Errors();
    Frames(1);
  }

  /// A claim of `day` made `hoursAgo` hours before `at`, as the store would hold it.
  static void StoreClaim(int day, double hoursAgo, LocalDateTime at = StartMoment()) {
    Keys::LastReward.Set(day);
    Keys::LastRewardTime.Set(DeviceTime::FormatRoundTrip(Moved(at, -hoursAgo)));
  }

  Engine& engine() { return *engine_; }
  SceneManager& scenes() { return *SceneManager::Of(engine_.get()); }
  outside::LocalServices& services() { return *services_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60);
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) engine_->Frame(1.0 / 60);
    return done();
  }

  DailyRewards& calendar() {
    DailyRewards* c = DailyRewards::_instance.get();
    if (!c) throw std::runtime_error("no live calendar");
    return *c;
  }
  DailyRewardsInterface& panel() {
    auto* p = calendar().gameObject().GetComponent<DailyRewardsInterface>();
    if (!p) throw std::runtime_error("no calendar panel");
    return *p;
  }
  /// Any object of the world by path, active or not.
  GameObject& At(std::string_view path) {
    GameObject* o = engine_->FindAny(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
  bool Shown(std::string_view path) { return At(path).activeInHierarchy(); }
  std::string TextAt(std::string_view path) {
    auto* t = At(path).GetComponent<Text>();
    return t ? t->text : "<no text>";
  }
  /// Taps the button at `path`, which must be on screen.
  void Press(std::string_view path) {
    GameObject& o = At(path);
    ASSERT_TRUE(o.activeInHierarchy()) << path << " is not shown";
    o.GetComponent<Button>()->Press();
  }
  void PressClaim() { Press(panel().buttonClaim->gameObject().Path()); }

  /// The notifications the stand-in has scheduled in this run so far, as it recorded them
  /// (title, text, fire_at, channel). Reads the recorder without taking from Take().
  std::vector<json> Scheduled() {
    for (json& r : Recorder::Drain()) pending_.push_back(std::move(r));
    std::vector<json> all = records;
    all.insert(all.end(), pending_.begin(), pending_.end());
    return OfKind(all, "notification");
  }
  /// Records since the last call, also kept in `records` for the whole test.
  std::vector<json> Take() {
    std::vector<json> fresh = std::move(pending_);
    pending_.clear();
    for (json& r : Recorder::Drain()) fresh.push_back(std::move(r));
    records.insert(records.end(), fresh.begin(), fresh.end());
    return fresh;
  }
  static std::vector<json> OfKind(const std::vector<json>& from, std::string_view kind) {
    std::vector<json> out;
    for (const auto& r : from)
      if (r.value("kind", "") == kind) out.push_back(r);
    return out;
  }
  /// Log lines at `level` that equal `text` (or contain it, when `exact` is false).
  static int Lines(const std::vector<json>& from, std::string_view level, std::string_view text, bool exact = true) {
    int n = 0;
    for (const auto& r : OfKind(from, "log")) {
      const std::string line = r["text"];
      if (r["level"] == level && (exact ? line == text : line.find(text) != std::string::npos)) ++n;
    }
    return n;
  }
  static Strings AnalyticsNames(const std::vector<json>& from) {
    Strings out;
    for (const auto& r : OfKind(from, "analytics")) out.push_back(r["name"]);
    return out;
  }
  /// Every error line so far, one per line (for failure messages).
  std::string Errors() {
    Take();
    std::string out;
    for (const auto& r : OfKind(records, "log"))
      if (r["level"] == "error") out += r["text"].get<std::string>() + "\n";
    return out;
  }

  outside::ServiceSettings settings;
  AnalyticsInitialization* analytics = nullptr;
  std::vector<json> records;
  /// Drained by Scheduled() and not yet handed out by Take().
  std::vector<json> pending_;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<PrefStore> store_;
  PrefStore* previousStore_ = nullptr;
  std::unique_ptr<outside::LocalServices> services_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bb::test
