#include "engine/window/frame_pacer.h"

namespace bb {

FramePacer::Clock::duration FramePacer::Next(Clock::time_point now, Clock::duration period) {
  if (!started_ || now - deadline_ >= period) {
    // First frame, or so late that keeping the old cadence would mean frames back to back.
    started_ = true;
    deadline_ = now + period;
    return Clock::duration::zero();
  }
  Clock::time_point end = deadline_;
  deadline_ += period;
  if (end <= now) return Clock::duration::zero();  // late, but within a period: catch up once
  // A deadline set for a longer period (the rate just went up) waits one new period at most.
  if (end - now > period) {
    end = now + period;
    deadline_ = end + period;
  }
  return end - now;
}

FramePacer::Clock::duration FramePeriod(double hertz) {
  if (!(hertz > 0)) hertz = 60;
  return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
}

}  // namespace bb
