/*
 * Checks that AddCoins returns the new balance and saves it under the TotalCoins key in the same
 * call, that sums stop at INT_MAX, and that amounts of zero or less change nothing.
 */
#include "state/coins.h"

#include <climits>

#include "fresh_pref_store.h"
#include "state/pref_keys.h"

namespace bb {
namespace {

using CoinsTest = FreshPrefStore;

TEST_F(CoinsTest, RewardsAddUpAndAreSavedAtOnce) {
  EXPECT_EQ(AddCoins(50), 50);    // jungle win
  EXPECT_EQ(AddCoins(50), 100);   // double reward video
  EXPECT_EQ(Keys::TotalCoins.Get(), 100);
  EXPECT_EQ(AddCoins(100), 200);  // coin video
  EXPECT_EQ(store_->GetInt("TotalCoins"), 200);
}

TEST_F(CoinsTest, BalanceStopsAtTheLargestValue) {
  // Only 10 below the limit, so adding 50 would overflow an int by 40 if the sum were not capped.
  Keys::TotalCoins.Set(INT_MAX - 10);
  EXPECT_EQ(AddCoins(50), INT_MAX);
  EXPECT_EQ(AddCoins(INT_MAX), INT_MAX);
  EXPECT_EQ(Keys::TotalCoins.Get(), INT_MAX);
}

TEST_F(CoinsTest, NonPositiveAmountsChangeNothing) {
  for (int amount : {0, -1, INT_MIN}) EXPECT_EQ(AddCoins(amount), 0) << amount;
  // A refused amount must not even create the key with a zero.
  EXPECT_FALSE(Keys::TotalCoins.Exists());
  Keys::TotalCoins.Set(30);
  for (int amount : {0, -25}) EXPECT_EQ(AddCoins(amount), 30) << amount;
  EXPECT_EQ(Keys::TotalCoins.Get(), 30);
}

}  // namespace
}  // namespace bb
