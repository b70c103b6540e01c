#include "arena/rotate.h"

namespace bb {

void rotate::Start() {
  // FastBeyond360 so that (0, 360, 0) is a whole turn rather than no turn at all.
  Tween::RotateTo(gameObject(), rotationAxis, duration, RotateMode::FastBeyond360)
      .SetEase(easeType)
      .SetLoops(-1, loopType);
}

}  // namespace bb
