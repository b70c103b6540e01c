// The game's random numbers: a seed replays the same numbers on any standard library (the
// pinned values were worked out with a separate implementation of the Mersenne Twister and of
// our mapping to ranges, not taken from a run of this code), and every range holds at its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/time.h"

namespace bb {
namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

TEST(Random, ASeedGivesTheSamePinnedNumbersEverywhere) {
  struct IntCase {
    std::uint32_t seed;
    int min, maxExclusive;
    std::vector<int> expected;
  };
  const IntCase ints[] = {
      {7, 0, 100, {15, 92, 21, 86, 83, 47, 87, 79}},
      {42, -10, -3, {-9, -8, -6, -5, -6, -7, -5, -5}},
      {42, kIntMin, kIntMax, {-538846106, 1273642419, 1935803228, -1359637234}},
  };
  for (const IntCase& c : ints) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
    for (int round = 0; round < 2; ++round) {  // reseeding replays the sequence
      Random::InitState(c.seed);
      std::vector<int> drawn;
      for (std::size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(Random::Range(c.min, c.maxExclusive));
      EXPECT_EQ(drawn, c.expected);
    }
  }
  Random::InitState(7);
  const std::vector<float> floats = {-0.8473834991455078f, -0.5453219413757324f, 0.5598376989364624f,
                                     -0.36205562949180603f, -0.1231815293431282f};
  for (float expected : floats) EXPECT_EQ(Random::Range(-1.0f, 1.0f), expected);
}

TEST(Random, IntRangesHoldAtTheirEdges) {
  struct Case {
    const char* name;
    int min, maxExclusive;
    int lowest, highest;  // the values every draw lies within
  };
  const Case cases[] = {
      {"empty: max below min", 5, 2, 5, 5},
      {"empty: max equals min", 3, 3, 3, 3},
      {"one value", -4, -3, -4, -4},
      {"negative", -3, -1, -3, -2},
      {"across zero", -2, 2, -2, 1},
      {"top of the int range", kIntMax - 2, kIntMax, kIntMax - 2, kIntMax - 1},
      {"bottom of the int range", kIntMin, kIntMin + 2, kIntMin, kIntMin + 1},
      {"the whole int range", kIntMin, kIntMax, kIntMin, kIntMax - 1},
      {"empty at the extremes", kIntMax, kIntMin, kIntMax, kIntMax},
  };
  Random::InitState(3);
  // 200 draws: a range of up to four values misses one of them with a chance below 10^-24.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      int v = Random::Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.lowest);
      ASSERT_LE(v, c.highest);
      seen.insert(v);
    }
    // A narrow range shows every value, the last one before the exclusive end included.
    const long long width = static_cast<long long>(c.highest) - c.lowest + 1;
    if (width <= 4) {
      EXPECT_EQ(static_cast<long long>(seen.size()), width);
    }
  }
}

TEST(Random, FloatRangesHoldAtTheirEdges) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    float min, max;
    bool onlyMin;  // every draw is exactly `min`
  };
  const Case cases[] = {
      {"min equals max", 2.5f, 2.5f, true},
      {"max below min", 1.0f, -1.0f, true},
      {"negative", -7.5f, -7.25f, false},
      {"tiny width", 1.0f, std::nextafter(1.0f, 2.0f), false},
      {"the whole float range", -kMax, kMax, false},
      {"a NaN bound", 0.0f, nan, true},
      {"an infinite bound", -kInf, 0.0f, true},
  };
  Random::InitState(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 200; ++i) {
      float v = Random::Range(c.min, c.max);
      if (c.onlyMin) {
        ASSERT_EQ(v, c.min);
      } else {
        ASSERT_GE(v, c.min);
        ASSERT_LE(v, c.max);
      }
    }
  }
}

TEST(Random, FloatRangesIncludeBothEnds) {
  // Seeds whose sequence reaches the lowest and the highest of the 2^24 steps early.
  struct Case {
    std::uint32_t seed;
    int draws;
    float expectedLast;
  };
  const Case cases[] = {{13406, 195, -2.5f}, {10694, 746, 7.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Random::InitState(c.seed);
    float v = 0;
    for (int i = 0; i < c.draws; ++i) v = Random::Range(-2.5f, 7.25f);
    EXPECT_EQ(v, c.expectedLast);
  }
}

}  // namespace
}  // namespace bb
