#pragma once
/// Vibration: the short pop of a hit and the on/off pattern of a refusal. Both are recorded
/// as "haptic" events ("pop", "nope"); where SDL finds a haptic device they are felt too.
#include <vector>

namespace bb::Haptics {

/// The short pop; nothing (and no record) while the stored preference "Vibration" is 0.
void Pop();
/// Vibrates on and off for the given milliseconds (on, off, on, ...). An empty pattern or a
/// negative or huge length is one error line and nothing happens.
void Pattern(const std::vector<int>& onOffMillis);

}  // namespace bb::Haptics
