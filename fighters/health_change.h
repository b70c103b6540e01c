#pragma once
/// Changing a fighter's health bar: the bar keeps the value inside its range, and its fill is
/// recoloured from the fighter's gradient after every change, so the colour never lags the value.
#include "platform/objects.h"
#include "platform/ui.h"

namespace bb::fighters {

/// Moves `bar` by `delta` and colours `fill` from `gradient` at the bar's new normalized value.
void ChangeHealth(Slider& bar, float delta, const Gradient& gradient, const Ref<Image>& fill);

}  // namespace bb::fighters
