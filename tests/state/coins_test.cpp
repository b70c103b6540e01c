#include "state/coins.h"

#include <climits>

#include "engine/core/recorder.h"
#include "support/fresh_pref_store.h"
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

// Only a hand-edited store holds a negative balance: it is shown and added to as 0, with one
// error line however often it is read.
TEST_F(CoinsTest, ANegativeStoredBalanceReadsAsZeroWithOneErrorLine) {
  Recorder::SetEnabled(true);
  Recorder::Drain();
  IntKey{Keys::TotalCoins.name}.Set(-4041);
  EXPECT_EQ(Keys::TotalCoins.Get(), 0);
  EXPECT_EQ(Keys::TotalCoins.Get(0), 0);
  int lines = 0;
  for (const auto& r : Recorder::Drain())
    if (r.value("kind", "") == "log" && r.value("level", "") == "error") {
      ++lines;
      EXPECT_NE(r.value("text", "").find("\"TotalCoins\" -4041 is below 0"), std::string::npos) << r.dump();
    }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(AddCoins(50), 50);
  EXPECT_EQ(store_->GetInt("TotalCoins"), 50);
  Recorder::SetEnabled(false);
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
