#include "outside/settings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/time.h"
#include "platform/utf8.h"

namespace bb::outside {
namespace {

using nlohmann::json;

// Builds messages such as "services.ads.ready: expected true or false, got 1". The `replace`
// handler matters for texts with broken UTF-8: by default dump would throw its own exception and
// the path would be lost.
[[noreturn]] void Fail(std::string_view where, std::string_view what, const json& got) {
  // JSON writes NaN and infinities as null; say what they are.
  std::string shown = got.is_number_float() && !std::isfinite(got.get<double>())
                          ? (std::isnan(got.get<double>()) ? "nan" : (got.get<double>() > 0 ? "inf" : "-inf"))
                          : got.dump(-1, ' ', false, json::error_handler_t::replace);
  // Keeps the shown value within 60 bytes: a cut at 57 plus three dots.
  if (shown.size() > 60) shown = std::string(utf8::CutAt(shown, 57)) + "...";
  throw std::invalid_argument(std::string(where) + ": " + std::string(what) + ", got " + shown);
}

std::string Member(std::string_view where, std::string_view key) {
  return std::string(where) + "." + std::string(key);
}

// Returns its argument by reference, so the loops over items() walk the caller's JSON and not a
// temporary copy. An empty object passes and changes nothing; null is refused.
const json& RequireObject(const json& value, std::string_view where) {
  if (!value.is_object()) Fail(where, "expected an object", value);
  return value;
}

// Takes JSON booleans alone: 1 and "true" are refused.
bool ReadBool(const json& value, std::string_view where) {
  if (!value.is_boolean()) Fail(where, "expected true or false", value);
  return value.get<bool>();
}

/// The longest delay or limit a stand-in takes: a day. Past it, times no longer fit the clocks
/// they are turned into (whole milliseconds, whole seconds on the video panel), and no real
/// service waits that long.
constexpr double kMaxSeconds = 24 * 60 * 60;
/// The most a single impression may pay, in US dollars: far above any real rewarded video.
constexpr double kMaxRevenue = 1000;

// The type is tested first because get<double> throws the library's own exception on a text. Both
// whole and fractional numbers pass. With `allowZero`, 0 and 86400 are accepted and 86400.5 is
// not.
double ReadSeconds(const json& value, std::string_view where, bool allowZero) {
  if (!value.is_number()) Fail(where, "expected a number of seconds", value);
  const double seconds = value.get<double>();
  // NaN needs the isfinite test, as it would slip through each of the comparisons. The limit is
  // also spelled out in the messages below, which have to follow kMaxSeconds.
  if (!std::isfinite(seconds) || seconds < 0 || (!allowZero && seconds == 0) || seconds > kMaxSeconds) {
    Fail(where, allowZero ? "expected seconds from 0 to 86400 (a day)" : "expected seconds above 0, up to 86400 (a day)",
         value);
  }
  return seconds;
}

std::string ReadText(const json& value, std::string_view where) {
  // get_ref throws on anything but a string, so is_string must come first.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    Fail(where, "expected a non-empty text", value);
  }
  return value.get<std::string>();
}

struct StatusName {
  std::string_view shortName;
  DependencyStatus status;
};

// Both spellings of a status depend on this table: ParseDependencyStatus also finds the full names
// by walking these entries, so a status without an entry cannot be set from JSON at all.
constexpr std::array kStatusNames{
    StatusName{"available", DependencyStatus::Available},
    StatusName{"disabled", DependencyStatus::UnavailableDisabled},
    StatusName{"invalid", DependencyStatus::UnavailableInvalid},
    StatusName{"missing", DependencyStatus::UnavailableMissing},
    StatusName{"permission", DependencyStatus::UnavailablePermission},
    StatusName{"update_required", DependencyStatus::UnavailableUpdateRequired},
    StatusName{"updating", DependencyStatus::UnavailableUpdating},
    StatusName{"other", DependencyStatus::UnavailableOther},
};

AnalyticsSettings AnalyticsFromJson(const json& analytics, AnalyticsSettings out,
                                    std::string_view where) {
  for (const auto& [key, value] : RequireObject(analytics, where).items()) {
    const std::string at = Member(where, key);
    if (key == "dependencies") {
      // A value that is not a string becomes nullopt here and so gets the same message as an
      // unknown name.
      const auto status = value.is_string() ? ParseDependencyStatus(value.get<std::string>())
                                            : std::nullopt;
      if (!status) {
        Fail(at, "expected \"available\" or a reason such as \"missing\" or \"permission\"",
             value);
      }
      out.dependencies = *status;
    } else if (key == "check_delay") {
      out.checkSeconds = ReadSeconds(value, at, true);
    } else if (key == "progression_delay") {
      out.progressionSeconds = ReadSeconds(value, at, true);
    } else {
      Fail(at, "unknown member", value);
    }
  }
  return out;
}

SupervisorSettings SupervisorFromJson(const json& supervisor, SupervisorSettings out,
                                      std::string_view where) {
  for (const auto& [key, value] : RequireObject(supervisor, where).items()) {
    const std::string at = Member(where, key);
    if (key == "stall_limit") {
      // Zero is refused here, unlike for the delays in the other groups.
      out.stallLimitSeconds = ReadSeconds(value, at, false);
    } else {
      Fail(at, "unknown member", value);
    }
  }
  return out;
}

// For example, {"delay": 2} sets requestSeconds to 2 and keeps `ok` and closeSeconds as passed in.
ReviewSettings ReviewFromJson(const json& review, ReviewSettings out, std::string_view where) {
  for (const auto& [key, value] : RequireObject(review, where).items()) {
    const std::string at = Member(where, key);
    if (key == "ok") {
      out.ok = ReadBool(value, at);
    } else if (key == "delay") {
      out.requestSeconds = ReadSeconds(value, at, true);
    } else if (key == "close_after") {
      out.closeSeconds = ReadSeconds(value, at, true);
    } else {
      Fail(at, "unknown member", value);
    }
  }
  return out;
}

// The device clock's own reading of the round-trip form, so that a clock this accepts is one
// the run can set; "" keeps the real clock.
std::string ReadClock(const json& value, std::string_view where) {
  // An empty text skips the parser, which would otherwise have to accept it.
  if (!value.is_string() || (!value.get_ref<const std::string&>().empty() &&
                             !DeviceTime::ParseRoundTrip(value.get_ref<const std::string&>()))) {
    Fail(where, "expected a local time such as \"2026-12-23T09:00:00\" or \"\" for the real clock",
         value);
  }
  // The parse above is just a check; the text goes on unchanged.
  return value.get<std::string>();
}

}  // namespace

// Gives the same words that AdsFromJson accepts for "watch"; change them together.
std::string_view WatchOutcomeName(WatchOutcome outcome) {
  return outcome == WatchOutcome::Close ? "close" : "complete";
}

// Matches exactly, case included, against the short name and then the full name of each entry. The
// result keeps no view of `text`, so a temporary string may be passed.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text) {
  for (const auto& entry : kStatusNames) {
    if (text == entry.shortName || text == DependencyStatusName(entry.status)) return entry.status;
  }
  return std::nullopt;
}

// `where` is the path put in front of member names in errors: "ads" for a scenario step,
// "services.ads" when called from FromJson. Object members come sorted by key, so of several bad
// ones the alphabetically first is reported.
AdsSettings AdsFromJson(const json& ads, AdsSettings out, std::string_view where) {
  for (const auto& [key, value] : RequireObject(ads, where).items()) {
    const std::string at = Member(where, key);
    if (key == "ready") {
      out.ready = ReadBool(value, at);
    } else if (key == "fill") {
      // Booleans are a shorthand: true stores 1.0 and false 0.0, while 0.25 is stored as it
      // stands. NaN fails both comparisons and ends in the error.
      if (value.is_boolean()) {
        out.fillRate = value.get<bool>() ? 1.0 : 0.0;
      } else if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1) {
        out.fillRate = value.get<double>();
      } else {
        Fail(at, "expected true, false or a fill rate from 0 to 1", value);
      }
    } else if (key == "watch") {
      // Comparing JSON with a literal is plain inequality for other types, so a number here falls
      // through to the error without a type test.
      if (value == "complete") {
        out.watch = WatchOutcome::Complete;
      } else if (value == "close") {
        out.watch = WatchOutcome::Close;
      } else {
        Fail(at, "expected \"complete\" or \"close\"", value);
      }
    } else if (key == "init_delay") {
      out.initSeconds = ReadSeconds(value, at, true);
    } else if (key == "load_delay") {
      out.loadSeconds = ReadSeconds(value, at, true);
    } else if (key == "video_seconds") {
      out.videoSeconds = ReadSeconds(value, at, true);
    } else if (key == "revenue") {
      // Zero is allowed. The upper limit is repeated as text in the message, which has to follow
      // kMaxRevenue.
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
          value.get<double>() > kMaxRevenue) {
        Fail(at, "expected an amount of US dollars from 0 to 1000", value);
      }
      out.revenue = value.get<double>();
    } else if (key == "network") {
      out.network = ReadText(value, at);
    } else if (key == "free_running") {
      // Accepted here at any time; refusing a change during a run is up to
      // LocalServices::ApplyAdsStep.
      out.freeRunning = ReadBool(value, at);
    } else {
      Fail(at, "unknown member", value);
    }
  }
  return out;
}

ServiceSettings FromJson(const json& services, ServiceSettings out) {
  constexpr std::string_view where = "services";
  for (const auto& [key, value] : RequireObject(services, where).items()) {
    const std::string at = Member(where, key);
    if (key == "ads") {
      // Starts from out.ads and not from defaults, so {"ads": {"fill": false}} sets fillRate to
      // 0.0 and keeps the rest of the group.
      out.ads = AdsFromJson(value, out.ads, at);
    } else if (key == "analytics") {
      out.analytics = AnalyticsFromJson(value, out.analytics, at);
    } else if (key == "supervisor") {
      out.supervisor = SupervisorFromJson(value, out.supervisor, at);
    } else if (key == "review") {
      out.review = ReviewFromJson(value, out.review, at);
    } else if (key == "clock") {
      out.clock = ReadClock(value, at);
    } else {
      // Also refuses "seed" and "dataDir": those fields of ServiceSettings cannot be set from this
      // JSON and stay as the caller passed them.
      Fail(at, "unknown member", value);
    }
  }
  return out;
}

}  // namespace bb::outside
