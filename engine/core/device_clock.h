#pragma once
/// The engine's side of the device clock (DeviceTime in platform/time.h): setting it to a
/// moment and moving it, for the settings file's clock and a scenario's "clock" step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time.h"

namespace bb::DeviceClock {

/// From now on the clock reads `moment` plus the real time that passes from here.
void Set(LocalDateTime moment);
/// The furthest the moves together may take the clock from where it was set or from the
/// system's time: ten thousand years, the span of the dates the clock can write and read back.
inline constexpr std::int64_t kMaxShiftMicroseconds = 10000LL * 366 * 24 * 3600 * 1000000;
/// Moves the clock by `microseconds` (negative: back), whether it is set or reads the system.
/// Refused (false, nothing moved) when the moves together would pass kMaxShiftMicroseconds.
[[nodiscard]] bool Shift(std::int64_t microseconds);
/// Back to the system clock, unmoved.
void Reset();

/// A "clock" instruction: a moment in the round-trip form ("2026-12-23T09:00:00",
/// "...+05:00"), or a move: a sign, a whole number and a unit h, m or s ("+30h", "-90m").
/// Returns an error message, or nullopt when `text` was applied.
std::optional<std::string> Apply(std::string_view text);
/// What Apply would say of `text`, without applying it (for readers that check a whole file
/// before anything runs).
std::optional<std::string> Check(std::string_view text);

}  // namespace bb::DeviceClock
