#include "fighters/health_change.h"

namespace bb::fighters {

void ChangeHealth(Slider& bar, float delta, const Gradient& gradient, const Ref<Image>& fill) {
  bar.SetValue(bar.value() + delta);
  // A bar without a fill image still counts; it only shows nothing.
  if (Image* image = fill.get()) image->color = gradient.Evaluate(bar.normalizedValue());
}

}  // namespace bb::fighters
