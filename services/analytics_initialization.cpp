#include "services/analytics_initialization.h"

#include "platform/log.h"

namespace bb {

Ref<AnalyticsInitialization> AnalyticsInitialization::instance;

void AnalyticsInitialization::Awake() {
  GameObject::DontDestroyOnLoad(&gameObject());
  instance = this;
  // The result comes on a later frame; a weak handle keeps it from reaching a component that
  // is gone by then.
  Analytics().CheckAndFixDependenciesAsync([self = Ref<AnalyticsInitialization>(this)](DependencyStatus status) {
    if (AnalyticsInitialization* component = self.get()) component->OnDependencies(status);
  });
}

void AnalyticsInitialization::OnDependencies(DependencyStatus status) {
  dependencyStatus = status;
  if (status == DependencyStatus::Available) {
    InitializeAnalytics();
    return;
  }
  Log::Error("Could not resolve all analytics dependencies: " +
             std::string(DependencyStatusName(status)));
}

void AnalyticsInitialization::InitializeAnalytics() {
  Analytics().SetAnalyticsCollectionEnabled(true);
  analyticsInitialized = true;
}

void AnalyticsInitialization::LogEvent(const std::string& info) {
  if (!analyticsInitialized) return;
  Analytics().LogEvent(info);
  Log::Event(info);
}

}  // namespace bb
