#include "engine/render/label_stacking.h"

#include <algorithm>
#include <cmath>

namespace bb::render {

void StackLabels(std::vector<LabelBox>& boxes, float gap, float slack) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    LabelBox& box = boxes[i];
    box.lift = 0;
    // Every push clears one settled box for good (the lift only grows), so at most one pass
    // per settled box finds something left to clear.
    for (std::size_t pass = 0; pass <= i; ++pass) {
      bool moved = false;
      for (std::size_t j = 0; j < i; ++j) {
        const LabelBox& other = boxes[j];
        float across = std::min(box.max.x, other.max.x) - std::max(box.min.x, other.min.x);
        float top = box.min.y - box.lift, bottom = box.max.y - box.lift;
        float otherTop = other.min.y - other.lift, otherBottom = other.max.y - other.lift;
        float narrower = std::min(box.max.x - box.min.x, other.max.x - other.min.x);
        if (across <= slack * narrower || bottom + gap <= otherTop || otherBottom + gap <= top) continue;
        box.lift = box.max.y - otherTop + gap;
        moved = true;
      }
      if (!moved) break;
    }
  }
}

float EaseLift(float shown, float target, float dt) {
  if (!(dt > 0)) return shown;
  float keep = std::exp(-12.0f * dt);
  float next = target + (shown - target) * keep;
  return std::fabs(next - target) < 0.25f ? target : next;
}

}  // namespace bb::render
