#include "fighters/fight_events.h"

namespace bb::fighters {

// Made on first use and never destroyed, so a manager leaving them at exit never meets them
// gone.
CallbackList<>& PlayerBlowTaken() {
  static auto* list = new CallbackList<>;
  return *list;
}

CallbackList<>& RivalKnockedOut() {
  static auto* list = new CallbackList<>;
  return *list;
}

std::function<GameObject*()>& KnockOutEffect() {
  static auto* lender = new std::function<GameObject*()>;
  return *lender;
}

}  // namespace bb::fighters
