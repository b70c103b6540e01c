// The wait at the end of a frame, on its own so that the web build can have its own
// (frame_wait_web.cpp).
#include <thread>

#include "engine/window/frame_pacer.h"

namespace bb {

void FramePacer::Wait(Clock::duration period) {
  Clock::time_point now = Clock::now();
  Clock::duration wait = Next(now, period);
  if (wait > Clock::duration::zero()) std::this_thread::sleep_until(now + wait);
}

}  // namespace bb
