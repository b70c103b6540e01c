#pragma once
/// Keeping world-space labels apart on screen: labels over fighters that stand close would
/// otherwise cover each other into one unreadable heap. Pure arithmetic, no drawing.
#include <vector>

#include "platform/math.h"

namespace bb::render {

/// A label's box on screen this frame (any units, y down) and how far up it is to move.
struct LabelBox {
  Vec2 min, max;
  float lift = 0;  // filled in by StackLabels
};

/// Sets each box's `lift` so that no two boxes overlap once lifted. Boxes are settled in the
/// order given, each keeping its place when it can: a box that would cover boxes settled before
/// it moves up just far enough to clear them (by `gap`). Boxes that overlap across by less than
/// `slack` of the narrower one's width count as apart, so neighbours side by side whose frames'
/// empty ends touch keep their places.
void StackLabels(std::vector<LabelBox>& boxes, float gap, float slack = 0);

/// Moves `shown` towards `target` over `dt` seconds (about nine tenths of the way in a fifth of
/// a second), so a label that changes its place glides there instead of jumping.
float EaseLift(float shown, float target, float dt);

}  // namespace bb::render
