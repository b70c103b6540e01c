#pragma once
/// What the running game looks like at one moment, as the scenario runner's "snapshot" step
/// reports it: the frame and clocks, the scene, every stored preference, the fields and objects
/// the step asks for ("get", "objects", with the "tag:" and "ref:" forms), the invokes and
/// routines when asked, and the records emitted since the last snapshot.
#include <nlohmann/json.hpp>

namespace bb {

class Session;

/// The snapshot `step` asks for (its "snapshot" member is the label).
nlohmann::ordered_json TakeSnapshot(Session& session, const nlohmann::json& step);

}  // namespace bb
