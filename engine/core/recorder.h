#pragma once
/// What the running game emitted for the outside world to see (log lines, scene loads,
/// analytics records, ad requests, sounds, haptics, notifications, opened addresses, ...),
/// kept in order so the scenario runner can report everything since its last snapshot.
/// Safe to call from any thread: outside services may report from their own threads.
#include <nlohmann/json.hpp>
#include <vector>

namespace bb::Recorder {

/// Turns recording on or off; off (the default) drops every record at once.
void SetEnabled(bool enabled);
bool Enabled();
/// Appends one record; `record` must be a JSON object with a "kind" member.
void Emit(nlohmann::json record);
/// Returns every record since the previous call and forgets them.
std::vector<nlohmann::json> Drain();

}  // namespace bb::Recorder
