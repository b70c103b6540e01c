#pragma once
/// Keeps the frame loop to a steady rate when nothing else (vsync) holds it back.
#include <chrono>

namespace bb {

/// Frame deadlines on a steady clock. Each frame ends by waiting for its deadline, and the next
/// deadline follows the previous one rather than the moment the wait ended, so a slow frame
/// leaves less wait to the next one instead of pushing every later frame back. A frame late by
/// more than a whole period starts a new cadence from now: no burst of frames to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// How long to wait at `now` for the end of a frame of `period`, and moves the deadline on.
  /// Zero when the frame is already late (or on the first call, which starts the cadence).
  Clock::duration Next(Clock::time_point now, Clock::duration period);
  /// Waits until the end of the current frame of `period` (a sleep, not a busy wait). In the
  /// web build it does not wait: the browser paces the frames.
  void Wait(Clock::duration period);
  /// Forgets the cadence, so the next frame starts a new one (after a pause, for instance).
  void Reset() { started_ = false; }

 private:
  Clock::time_point deadline_{};
  bool started_ = false;
};

/// The period of a frame at `hertz` frames per second; 60 when the rate is unknown (0 or less).
FramePacer::Clock::duration FramePeriod(double hertz);

}  // namespace bb
