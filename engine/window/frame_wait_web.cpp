// The web build's wait at the end of a frame: none. The browser calls each frame at the
// display's rate (requestAnimationFrame) and a page must never block, so the frame returns at
// once; the cadence is still kept, for a caller that asks how long the wait would have been.
#include "engine/window/frame_pacer.h"

namespace bb {

void FramePacer::Wait(Clock::duration period) { Next(Clock::now(), period); }

}  // namespace bb
