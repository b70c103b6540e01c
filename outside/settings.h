#pragma once
/// How the outside-service stand-ins behave. The defaults work offline on a fresh machine; the
/// app overrides them from its settings file and a scenario's "services" block, and a scenario
/// step can change the ads knobs while the game runs.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics.h"

namespace bb::outside {

/// What the stand-in viewer of a rewarded video does when nobody closes it.
enum class WatchOutcome {
  Complete,  ///< watches to the end: reward, revenue, hidden
  Close,     ///< closes it half-way: revenue, hidden, no reward
};

/// "complete" or "close".
std::string_view WatchOutcomeName(WatchOutcome outcome);

/// The ad mediation stand-in.
struct AdsSettings {
  bool ready = true;         ///< whether initialisation ever completes
  double fillRate = 1.0;     ///< chance that a load fills, 0..1 (true = 1, false = 0)
  WatchOutcome watch = WatchOutcome::Complete;  ///< outcome of a video nobody closes
  double initSeconds = 0.5;   ///< from InitializeSdk to the SDK-initialised callback
  double loadSeconds = 1.0;   ///< from a load request to the ad being ready (or not filled)
  double videoSeconds = 0.2;  ///< length of a rewarded video
  double revenue = 0.01;      ///< US dollars paid per shown video
  std::string network = "LocalNetwork";  ///< the network said to serve every impression
  bool freeRunning = false;  ///< callbacks on wall-clock time by the worker alone (windowed
                             ///< play), instead of paced by the frame loop's Pump
  /// Whether the callbacks come from a worker thread, as a real SDK's do. False where there are
  /// no threads (a web page): Pump delivers them on the frame loop, paced (freeRunning needs
  /// the worker and is ignored). Chosen by the app, not by files.
  bool worker = true;
};

/// The analytics, progression analytics and attribution stand-ins.
struct AnalyticsSettings {
  DependencyStatus dependencies = DependencyStatus::Available;  ///< the check's result
  double checkSeconds = 0.3;        ///< from the check request to its result
  double progressionSeconds = 0.5;  ///< from Initialize to IsInitialized
  /// Whether the dependency check runs on a thread of its own, as the real one does. False
  /// where there are no threads (a web page): it runs when its result is delivered, on the
  /// frame loop. Chosen by the app, not by files.
  bool checkThread = true;
};

/// The responsiveness supervisor.
struct SupervisorSettings {
  double stallLimitSeconds = 2.0;  ///< a main thread silent this long is reported
  /// Whether the watchdog watches from a thread of its own. False where there are no threads
  /// (a web page): it looks at each heartbeat instead, so a stall is reported when the frame
  /// loop comes back from it. Chosen by the app, not by files.
  bool watchingThread = true;
};

/// The store's review flow.
struct ReviewSettings {
  bool ok = true;               ///< whether a review request succeeds
  double requestSeconds = 0.3;  ///< from a request to its result
  /// How long a launched review panel stays on screen before the stand-in closes it by itself
  /// ("Not now"), so that a run nobody watches goes on.
  double closeSeconds = 3.0;
  /// The panel waits for a person (windowed play) instead of closing by itself. Set by the
  /// app, not by files.
  bool playerAnswers = false;
};

/// Every stand-in's knobs, plus where they keep their files.
struct ServiceSettings {
  AdsSettings ads;
  AnalyticsSettings analytics;
  SupervisorSettings supervisor;
  ReviewSettings review;
  /// The device's local time at the start of a run ("2026-12-23T09:00:00", "...+05:00");
  /// empty: the real clock.
  std::string clock;
  std::filesystem::path dataDir;  ///< the data folder; empty = keep no files
  std::uint64_t seed = 1;         ///< seeds the stand-ins' random draws (ad fill)
};

/// Reads a "services" block such as
/// {"ads": {"ready": true, "fill": true, "watch": "complete"}, "analytics": {"dependencies":
/// "available"}} over `base`: members present replace base's values, the rest stay. Throws
/// std::invalid_argument naming the member (e.g. "services.ads.fill: ...") for a wrong type or
/// value and for an unknown member. Members:
///   ads: ready (bool), fill (bool or number 0..1), watch ("complete" | "close"),
///        init_delay, load_delay, video_seconds (seconds >= 0), revenue (>= 0),
///        network (text), free_running (bool)
///   analytics: dependencies ("available", a reason such as "missing", or a full status name
///              such as "UnavailableMissing"), check_delay, progression_delay (seconds >= 0)
///   supervisor: stall_limit (seconds > 0)
///   review: ok (bool), delay, close_after (seconds >= 0)
///   clock: "YYYY-MM-DDTHH:MM:SS" with optional fraction and zone, as DeviceTime reads it,
///          or "" for the real clock
ServiceSettings FromJson(const nlohmann::json& services, ServiceSettings base);

/// Reads an "ads" object (the members listed above) over `base`; `where` prefixes error
/// messages, e.g. "services.ads" or "steps[3].ads".
AdsSettings AdsFromJson(const nlohmann::json& ads, AdsSettings base,
                        std::string_view where = "services.ads");

/// Reads a dependency status from its short name ("available", "missing", "update_required",
/// ...) or its full name ("UnavailableMissing"); nullopt for anything else.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text);

}  // namespace bb::outside
