// The device clock: the round-trip date form, and setting and moving the clock.
#include <gtest/gtest.h>

#include "engine/core/device_clock.h"
#include "support/engine_fixture.h"

namespace bb::test {
namespace {

// Moments in these tests are microseconds since the Unix epoch, so spans built from these
// constants can be added to them directly.
constexpr std::int64_t kSecond = 1000000;
constexpr std::int64_t kHour = 3600 * kSecond;
// 2026-12-23T09:00:00Z
constexpr std::int64_t kMorning = 1798016400LL * kSecond;

// A set or moved clock belongs to no test object and would carry over into the next test, so each
// test here ends by resetting it, before the engine's own teardown.
class DeviceClockTest : public EngineTest {
 protected:
  void TearDown() override {
    DeviceClock::Reset();
    EngineTest::TearDown();
  }
};

// The text shows local time, which is the instant plus its offset in minutes: 09:00 UTC at -330 is
// written 03:30 with -05:30. Moments have six fraction digits, so the seventh is 0, as in 1234567
// microseconds giving 01.2345670.
TEST(RoundTripForm, WritesSevenFractionDigitsAndTheOffset) {
  struct Case {
    LocalDateTime moment;
    const char* text;
  };
  const Case cases[] = {
      {{kMorning, 0}, "2026-12-23T09:00:00.0000000+00:00"},
      {{kMorning + 1234567, 60}, "2026-12-23T10:00:01.2345670+01:00"},
      {{kMorning, -330}, "2026-12-23T03:30:00.0000000-05:30"},
      {{kMorning + 15 * kHour, 0}, "2026-12-24T00:00:00.0000000+00:00"},
      {LocalDateTime::Min(), "0001-01-01T00:00:00.0000000+00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DeviceTime::FormatRoundTrip(c.moment), c.text);
    const auto back = DeviceTime::ParseRoundTrip(c.text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->unixMicroseconds, c.moment.unixMicroseconds);
    // Checked apart from the instant: a reader that turned everything into UTC would get the
    // instant right and still lose the zone.
    EXPECT_EQ(back->offsetMinutes, c.moment.offsetMinutes);
  }
}

// What the form can write and read back is a local date in the years 1 to 9999; the zone's
// offset decides the local year near the ends.
TEST(RoundTripForm, ItsRangeIsTheLocalYearsOneToNineThousandNineHundredNinetyNine) {
  // The first instant out of range at offset 0. One microsecond earlier is 23:59 on the last day
  // of 9999, which an offset of 60 carries into year 10000 and one of -60 brings back to 22:59.
  constexpr std::int64_t kYear10000 = 253402300800LL * kSecond;  // 10000-01-01T00:00:00Z
  const struct {
    LocalDateTime moment;
    bool inRange;
  } cases[] = {
      {{kMorning, 0}, true},
      {LocalDateTime::Min(), true},
      {{LocalDateTime::Min().unixMicroseconds - 1, 0}, false},
      {{LocalDateTime::Min().unixMicroseconds, -60}, false},  // 0000-12-31T23:00 local
      {{LocalDateTime::Min().unixMicroseconds, 60}, true},
      {{kYear10000 - 1, 0}, true},
      {{kYear10000 - 1, 60}, false},  // 10000-01-01T00:59 local
      {{kYear10000 - 1, -60}, true},
      {{kYear10000, 0}, false},
      {{INT64_MAX, 0}, false},
      {{INT64_MIN, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.moment.unixMicroseconds) + " " + std::to_string(c.moment.offsetMinutes));
    // Must give an answer for any 64-bit value, both extremes included. Writing and reading back
    // is tried only for moments it accepts.
    EXPECT_EQ(DeviceTime::InRoundTripRange(c.moment), c.inRange);
    if (c.inRange) {
      const auto back = DeviceTime::ParseRoundTrip(DeviceTime::FormatRoundTrip(c.moment));
      ASSERT_TRUE(back);
      EXPECT_EQ(back->unixMicroseconds, c.moment.unixMicroseconds);
    }
  }
}

TEST(RoundTripForm, ReadsZulu_ShortFractions_AndRefusesWhatIsNotADate) {
  const auto zulu = DeviceTime::ParseRoundTrip("2026-12-23T09:00:00.5Z");
  ASSERT_TRUE(zulu);
  // The fraction is read as a decimal, not as a count of units: ".5" is 500000 microseconds.
  EXPECT_EQ(zulu->unixMicroseconds, kMorning + kSecond / 2);
  EXPECT_EQ(zulu->offsetMinutes, 0);
  // The reader is strict about form as well as value: it refuses a space for the T, hour 24, a
  // point without digits, an eighth fraction digit, a one-digit offset hour, a trailing space and
  // the year 0.
  for (const char* bad : {"", "yesterday", "2026-02-30T09:00:00Z", "2026-12-23 09:00:00Z",
                          "2026-12-23T24:00:00Z", "2026-12-23T09:00:00.Z",
                          "2026-12-23T09:00:00.12345678Z", "2026-12-23T09:00:00+5:00",
                          "2026-12-23T09:00:00+05:00 ", "0000-01-01T00:00:00Z"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DeviceTime::ParseRoundTrip(bad));
  }
}

TEST_F(DeviceClockTest, ASetClockRunsOnWithRealTimeAndMovesByHours) {
  engine();
  // Apply returns nothing on success and the error text otherwise. 09:00 at +01:00 is 08:00 UTC,
  // hence kMorning - kHour below.
  ASSERT_EQ(DeviceClock::Apply("2026-12-23T09:00:00+01:00"), std::nullopt);
  const LocalDateTime set = DeviceTime::Now();
  EXPECT_EQ(set.unixMicroseconds, kMorning - kHour);
  EXPECT_EQ(set.offsetMinutes, 60);

  Time::SetTimeScale(0);  // the device clock is real time, whatever the game's scale
  Frames(30, 0.1);
  // 30 frames of 0.1 s move the clock exactly 3 s, so it advances by frame lengths and a test can
  // compare it for equality.
  EXPECT_EQ(DeviceTime::Now().unixMicroseconds, kMorning - kHour + 3 * kSecond);

  // Moves add to the running clock and to each other: +30h and then -90m leave it 28.5 hours
  // further on.
  ASSERT_EQ(DeviceClock::Apply("+30h"), std::nullopt);
  ASSERT_EQ(DeviceClock::Apply("-90m"), std::nullopt);
  EXPECT_EQ(DeviceTime::Now().unixMicroseconds,
            kMorning - kHour + 3 * kSecond + 30 * kHour - 90 * 60 * kSecond);
  const std::int64_t moved = DeviceTime::Now().unixMicroseconds;
  // A move is one sign, digits and a unit, h or m in these tests. The long number fits 64 bits as
  // hours but not once turned into microseconds, so it has to be refused before that
  // multiplication can overflow.
  for (const char* bad : {"+", "+30", "+30d", "30h", "+x h", "+-5h", "-+5h", "+ 5h",
                          "+99999999999999999h", "tomorrow", "2026-02-30T09:00:00"}) {
    SCOPED_TRACE(bad);
    // Check has to refuse whatever Apply refuses here, so that an instruction can be tested ahead
    // of time without touching the clock.
    EXPECT_NE(DeviceClock::Check(bad), std::nullopt);
    EXPECT_NE(DeviceClock::Apply(bad), std::nullopt);
  }
  EXPECT_EQ(DeviceTime::Now().unixMicroseconds, moved) << "a refused instruction moves nothing";
  EXPECT_EQ(DeviceClock::Check("+5h"), std::nullopt);
  EXPECT_EQ(DeviceTime::Now().unixMicroseconds, moved) << "a check moves nothing";
}

// The limit holds for the sum of moves since the clock was set, in both directions. From the limit
// +1h is refused and -1h taken; a full move back then ends at -1, and a second one would reach one
// hour past the lower limit. The last move would bring the sum from -1 to exactly the limit, yet
// it is refused, because a single move has the same bound.
TEST_F(DeviceClockTest, MovesStopTenThousandYearsOutAndARefusedMoveMovesNothing) {
  // Each move is within bounds on its own; it is the sum that would run past what the clock
  // can write and read back (and, unchecked, past the range of its microseconds).
  engine();
  ASSERT_EQ(DeviceClock::Apply("2026-12-23T09:00:00Z"), std::nullopt);
  Time::SetTimeScale(0);
  const std::int64_t limitHours = DeviceClock::kMaxShiftMicroseconds / kHour;
  const std::string far = "+" + std::to_string(limitHours) + "h";
  struct Case {
    std::string move;
    bool taken;
    std::int64_t shiftAfter;  // hours from the moment set
  };
  const Case cases[] = {
      {far, true, limitHours},
      {"+1h", false, limitHours},
      {far, false, limitHours},
      {"-1h", true, limitHours - 1},
      {"-" + std::to_string(limitHours) + "h", true, -1},
      {"-" + std::to_string(limitHours) + "h", false, -1},
      {"+" + std::to_string(limitHours + 1) + "h", false, -1},  // too far on its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    const auto error = DeviceClock::Apply(c.move);
    EXPECT_EQ(error == std::nullopt, c.taken) << error.value_or("");
    // Checked after refused moves too: these must leave the shift of the row before, not stop at
    // the limit.
    EXPECT_EQ(DeviceTime::Now().unixMicroseconds, kMorning + c.shiftAfter * kHour);
  }
}

}  // namespace
}  // namespace bb::test
