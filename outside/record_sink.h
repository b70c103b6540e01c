#pragma once
/// Where the stand-ins report what they did (ad requests, analytics records, ...), for the
/// scenario runner's reports. The app plugs the run's recorder in; with nothing plugged in,
/// records go nowhere. The stand-ins know nothing of who listens.
#include <nlohmann/json.hpp>

#include <functional>

namespace bb::outside {

/// Receives one record: a JSON object with a "kind" member. Called from any thread.
using RecordSink = std::function<void(nlohmann::json)>;

/// Plugs `sink` in (an empty one unplugs). Set it before the stand-ins start their threads.
void SetRecordSink(RecordSink sink);
/// Sends `record` to the sink, if one is plugged in.
void Record(nlohmann::json record);

}  // namespace bb::outside
