/*
 * Adds earned coins to the stored balance, stopping at INT_MAX.
 */
#include "state/coins.h"

#include <climits>

#include "state/pref_keys.h"

namespace bb {

int AddCoins(int amount) {
  const int balance = Keys::TotalCoins.Get();
  if (amount <= 0) return balance;
  // Subtracting first keeps the test itself from overflowing: with a balance of INT_MAX - 5 and
  // amount 10, the result is INT_MAX.
  const int total = balance > INT_MAX - amount ? INT_MAX : balance + amount;
  Keys::TotalCoins.Set(total);
  return total;
}

}  // namespace bb
