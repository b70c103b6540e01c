#include "outside/analytics/local_analytics.h"

#include <exception>
#include <string>
#include <system_error>

#include "outside/record_sink.h"
#include "platform/log.h"

namespace bb::outside {

LocalAnalytics::LocalAnalytics(AnalyticsSettings settings, const std::filesystem::path& dataDir,
                               Clock clock)
    : clock_(clock ? std::move(clock) : SteadyClock()),
      dataDir_(dataDir),
      file_(dataDir.empty() ? std::filesystem::path{} : dataDir / "analytics.jsonl"),
      settings_(settings) {}

// Checks still waiting are finished, but their handlers are not called. For a deferred one, wait()
// runs the check here.
LocalAnalytics::~LocalAnalytics() {
  std::lock_guard lock(mutex_);
  for (auto& check : checks_) {
    if (check.result.valid()) check.result.wait();
  }
}

void LocalAnalytics::CheckAndFixDependenciesAsync(DependencyHandler onDone) {
  std::lock_guard lock(mutex_);
  const DependencyStatus configured = settings_.dependencies;
  // What the service needs on this device is somewhere to keep its events: the check makes
  // sure the data folder exists, off the frame loop like the real check, then reports the
  // configured result.
  auto check = [configured, folder = dataDir_] {
    if (!folder.empty()) {
      std::error_code error;
      std::filesystem::create_directories(folder, error);
    }
    return configured;
  };
  std::future<DependencyStatus> result;
  // Asked not to start a thread, the check is deferred from the start: where there are no
  // threads at all (a web page) a failed start is no way out, as the standard library's
  // state of that launch then waits for ever for a thread that never ran.
  if (!settings_.checkThread) {
    result = std::async(std::launch::deferred, check);
  } else {
    try {
      result = std::async(std::launch::async, check);
    } catch (const std::system_error&) {
      result = std::async(std::launch::deferred, check);  // no thread to spare: check at delivery
    }
  }
  checks_.push_back({clock_() + settings_.checkSeconds, std::move(result), std::move(onDone)});
}

void LocalAnalytics::Pump(double now) {
  std::vector<Check> due;
  {
    std::lock_guard lock(mutex_);
    for (auto check = checks_.begin(); check != checks_.end();) {
      if (check->due <= now) {
        due.push_back(std::move(*check));
        check = checks_.erase(check);
      } else {
        ++check;
      }
    }
  }
  // Runs without the mutex, so a handler may ask for another check; even with no delay that one
  // waits for another Pump, as the due list is already filled.
  for (auto& check : due) {
    try {
      // Blocks if the check is still running although its delay has passed.
      const DependencyStatus status = check.result.get();
      if (check.onDone) check.onDone(status);
    } catch (const std::exception& e) {
      Log::Error(std::string("Analytics: the dependency handler failed: ") + e.what());
    } catch (...) {
      Log::Error("Analytics: the dependency handler failed");
    }
  }
}

void LocalAnalytics::SetDependencies(DependencyStatus status) {
  std::lock_guard lock(mutex_);
  settings_.dependencies = status;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collecting_ = enabled;
}

bool LocalAnalytics::CollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collecting_;
}

void LocalAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void LocalAnalytics::LogEvent(std::string_view name,
                              const std::vector<EventParameter>& parameters) {
  if (name.empty()) {
    Log::Error("Analytics: an event needs a name; event dropped");
    return;
  }
  if (!CollectionEnabled()) return;

  // The file keeps the parameters in the order given; the record is a plain JSON object.
  nlohmann::ordered_json fileParams = nlohmann::ordered_json::object();
  // Both start as objects so that an event without parameters gives {} and not null.
  nlohmann::json recordParams = nlohmann::json::object();
  for (const auto& parameter : parameters) {
    if (parameter.name.empty()) {
      Log::Error("Analytics: event '" + std::string(name) + "' has a parameter without a name");
      continue;
    }
    // A repeated name overwrites the earlier value but keeps its place in the file: a=1, b=2, a=3
    // gives a as 3, then b as 2.
    std::visit(
        [&](const auto& value) {
          fileParams[parameter.name] = value;
          recordParams[parameter.name] = value;
        },
        parameter.value);
  }
  Record({{"kind", "analytics"}, {"name", std::string(name)}, {"params", recordParams}});
  file_.Append(name, std::move(fileParams));
}

}  // namespace bb::outside
