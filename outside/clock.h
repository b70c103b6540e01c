#pragma once
/// Time as the outside-service stand-ins see it: seconds on a clock chosen at start-up. Paced
/// runs hand them the frame loop's real time, free-running ones the steady wall clock.
#include <chrono>
#include <functional>

namespace bb::outside {

/// Reads the current time in seconds; called from any thread of a stand-in.
using Clock = std::function<double()>;

/// Seconds of the steady wall clock since this call.
inline Clock SteadyClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
}

}  // namespace bb::outside
