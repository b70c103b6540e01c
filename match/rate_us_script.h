#pragma once
/// The rate-us prompt of the jungle arena, shown after the second level is won: a row of
/// stars, the store's review flow for the stars bound to it, and the level-complete panel a
/// fifth of a second after any tap.
#include <vector>

#include "platform/objects.h"

namespace bb {

/// The prompt's component; its operations are bound to the prompt's controls in the scene.
class RateUsScript : public Component {
 public:
  /// The prompt itself.
  Ref<GameObject> rateUs;
  /// The lit images of the stars, first to last; each is inactive until lit.
  std::vector<Ref<GameObject>> star;

  /// Lights stars 0 to `no` and asks the store for its review flow; the prompt closes 0.2 s
  /// later.
  void FillStar(int no);
  /// Lights stars 0 to `stars` and closes the prompt 0.2 s later, without the store.
  void CloseRateUs(int stars);
  /// Closes the prompt at once and shows the jungle match manager's complete panel.
  void NoThanks();

 private:
  /// Lights stars 0 to `last`; false (with one error line) when `last` is beyond the row.
  bool Light(const char* operation, int last);
  /// Asks a new review manager for the flow and launches it when the request is granted.
  void RateUsNativePanel();
};

}  // namespace bb
