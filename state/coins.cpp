#include "state/coins.h"

#include <climits>

#include "state/pref_keys.h"

namespace bb {

// Made on first use and never destroyed, so a screen leaving it at exit never meets it gone.
CallbackList<int>& CoinTotalChanged() {
  static auto* list = new CallbackList<int>;
  return *list;
}

int AddCoins(int amount) {
  int total = 0;
  // Read and written in one step, so the sum is of the balance that is stored right now and
  // joins the step of a claim or a win that pays it.
  Prefs::Atomically([&] {
    const int balance = Keys::TotalCoins.Get();
    total = balance;
    if (amount <= 0) return;
    total = balance > INT_MAX - amount ? INT_MAX : balance + amount;
    Keys::TotalCoins.Set(total);
  });
  return total;
}

}  // namespace bb
