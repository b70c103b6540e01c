#pragma once
/// Registration of the service components (rewarded video, analytics, watchdog starter) with
/// the type registry, so that scene files set their fields and scenarios read and call them.
namespace bb {
void RegisterServicesTypes();
}
