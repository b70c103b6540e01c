// The device clock. Reading the system clock needs the zone offset in force at that instant,
// which localtime_r gives; a set clock keeps the offset it was set with, so a scenario that
// sets "+05:00" lives in that zone until it sets another.
#include "engine/core/device_clock.h"

#include <date/date.h>

#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace bb {
namespace {

struct ClockState {
  std::mutex mutex;
  std::optional<LocalDateTime> base;  // the set moment, when the clock is set
  double baseRealTime = 0;            // the frame loop's real time when it was set
  std::int64_t shift = 0;             // moves made since
};

ClockState& State() {
  static ClockState state;
  return state;
}

std::int32_t SystemOffsetMinutes(std::time_t at) {
  std::tm local{};
  if (localtime_r(&at, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff / 60);
}

LocalDateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  return {micros, SystemOffsetMinutes(std::chrono::system_clock::to_time_t(now))};
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (text.size() < at + count) return false;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

}  // namespace

namespace DeviceTime {

LocalDateTime Now() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  LocalDateTime now;
  if (state.base) {
    const double elapsed = Time::realtimeSinceStartup() - state.baseRealTime;
    now = *state.base;
    // Rounded, not cut: real time is a sum of frame times, and sixty frames of 1/60 s may
    // fall a last bit short of a whole second.
    now.unixMicroseconds += std::llround(elapsed * 1e6);
  } else {
    now = SystemNow();
  }
  now.unixMicroseconds += state.shift;
  return now;
}

std::string FormatRoundTrip(LocalDateTime t) {
  using namespace std::chrono;
  const sys_time<microseconds> instant{microseconds{t.unixMicroseconds}};
  const auto local = instant + minutes{t.offsetMinutes};
  const auto day = date::floor<date::days>(local);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<microseconds> clock{local - day};
  const int offset = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lld0%c%02d:%02d",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                static_cast<long long>(clock.subseconds().count()), t.offsetMinutes < 0 ? '-' : '+',
                offset / 60, offset % 60);
  return text;
}

bool InRoundTripRange(LocalDateTime t) {
  // The local date's instants, from 0001-01-01T00:00 to the end of 9999-12-31, in local time.
  constexpr std::int64_t kFirst = -62135596800LL * 1000000LL;
  constexpr std::int64_t kEnd = 253402300800LL * 1000000LL;
  const std::int64_t offset = std::int64_t{t.offsetMinutes} * 60 * 1000000;
  // Compared without adding, so a moment near the ends of the 64-bit range cannot wrap.
  return t.unixMicroseconds >= kFirst - offset && t.unixMicroseconds < kEnd - offset;
}

std::optional<LocalDateTime> ParseRoundTrip(std::string_view text) {
  int year, month, day, hour, minute, second;
  if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
      !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second) ||
      text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  if (year < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                 date::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;

  std::size_t at = 19;
  std::int64_t micros = 0;
  if (at < text.size() && text[at] == '.') {
    const std::size_t first = ++at;
    std::int64_t ticks = 0;  // in units of 10^-7 s, as the form writes them
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (at - first == 7) return std::nullopt;
      ticks = ticks * 10 + (text[at] - '0');
      ++at;
    }
    const std::size_t count = at - first;
    if (count == 0) return std::nullopt;
    for (std::size_t i = count; i < 7; ++i) ticks *= 10;
    micros = ticks / 10;
  }

  const std::string_view zone = text.substr(at);
  std::optional<std::int32_t> offset;
  if (zone == "Z") {
    offset = 0;
  } else if (!zone.empty()) {
    int hours, mins;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, hours) ||
        zone[3] != ':' || !Digits(zone, 4, 2, mins) || hours > 14 || mins > 59) {
      return std::nullopt;
    }
    offset = (zone[0] == '-' ? -1 : 1) * (hours * 60 + mins);
  }

  using namespace std::chrono;
  const auto localMicros =
      duration_cast<microseconds>(date::sys_days{ymd}.time_since_epoch()).count() +
      ((hour * 60LL + minute) * 60LL + second) * 1000000LL + micros;
  if (!offset) {
    // A moment without a zone is the device's own local time.
    offset = Now().offsetMinutes;
  }
  return LocalDateTime{localMicros - *offset * 60LL * 1000000LL, *offset};
}

}  // namespace DeviceTime

namespace DeviceClock {

void Set(LocalDateTime moment) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.base = moment;
  state.baseRealTime = Time::realtimeSinceStartup();
  state.shift = 0;
}

bool Shift(std::int64_t microseconds) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Both within the bound, so the sum cannot overflow; nor can Now's, as every moment the
  // clock is set to lies within years 1 to 9999.
  if (microseconds > kMaxShiftMicroseconds || microseconds < -kMaxShiftMicroseconds) return false;
  const std::int64_t total = state.shift + microseconds;
  if (total > kMaxShiftMicroseconds || total < -kMaxShiftMicroseconds) return false;
  state.shift = total;
  return true;
}

void Reset() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.base.reset();
  state.shift = 0;
}

namespace {

/// A clock instruction read but not yet applied: a moment to set, or a move.
struct Instruction {
  std::optional<LocalDateTime> moment;
  std::int64_t shift = 0;
};

/// Reads a clock instruction; the error message when it is neither form.
std::optional<std::string> Read(std::string_view text, Instruction& out) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    const char unit = text.size() > 2 ? text.back() : '\0';
    const std::int64_t perUnit = unit == 'h'   ? 3600LL * 1000000LL
                                 : unit == 'm' ? 60LL * 1000000LL
                                 : unit == 's' ? 1000000LL
                                               : 0;
    const std::string_view number = perUnit ? text.substr(1, text.size() - 2) : std::string_view{};
    std::int64_t amount = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), amount);
    // One sign only: from_chars would take "+-5h" as a move of -5 hours.
    if (perUnit == 0 || number.empty() || number[0] < '0' || number[0] > '9' ||
        error != std::errc{} || end != number.data() + number.size() ||
        amount > kMaxShiftMicroseconds / perUnit) {
      return "a clock move is a sign, a whole number and h, m or s (\"+30h\"), not \"" +
             std::string(text) + "\"";
    }
    out.shift = (text[0] == '-' ? -amount : amount) * perUnit;
    return std::nullopt;
  }
  out.moment = DeviceTime::ParseRoundTrip(text);
  if (!out.moment) {
    return "a clock moment is YYYY-MM-DDTHH:MM:SS with an optional fraction and zone, not \"" +
           std::string(text) + "\"";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Apply(std::string_view text) {
  Instruction instruction;
  if (auto error = Read(text, instruction)) return error;
  if (instruction.moment) {
    Set(*instruction.moment);
  } else if (!Shift(instruction.shift)) {
    return "the clock's moves together may take it at most 10000 years from where it was set; \"" +
           std::string(text) + "\" would pass that";
  }
  return std::nullopt;
}

std::optional<std::string> Check(std::string_view text) {
  Instruction instruction;
  return Read(text, instruction);
}

}  // namespace DeviceClock
}  // namespace bb
