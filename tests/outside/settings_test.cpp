// Reading the stand-ins' settings from a scenario's "services" block.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "outside/settings.h"

namespace bb::outside {
namespace {

using nlohmann::json;

// Each block is read over the same base settings, and its check looks at the members it names and
// at some that must keep their values.
TEST(ServiceSettings, ValidBlocksChangeOnlyWhatTheyName) {
  struct Case {
    const char* services;
    std::function<void(const ServiceSettings&)> check;
  };
  const Case cases[] = {
      {R"({})", [](const ServiceSettings& s) {
         // An empty block gives back the base, so these are the built-in defaults.
         EXPECT_TRUE(s.ads.ready);
         EXPECT_EQ(s.ads.fillRate, 1.0);
         EXPECT_EQ(s.ads.watch, WatchOutcome::Complete);
         EXPECT_EQ(s.analytics.dependencies, DependencyStatus::Available);
         EXPECT_EQ(s.dataDir, "/base");  // never from the block
       }},
      {R"({"ads": {"ready": true, "fill": true, "watch": "complete"},
           "analytics": {"dependencies": "available"}})",
       [](const ServiceSettings& s) {
         EXPECT_TRUE(s.ads.ready);
         // `fill` takes a yes or no as well as a rate: true is 1.0 and false, in the next case, is
         // 0.0.
         EXPECT_EQ(s.ads.fillRate, 1.0);
         // Not named in the block, so the default of half a second stays.
         EXPECT_EQ(s.ads.initSeconds, 0.5);
       }},
      {R"({"ads": {"ready": false, "fill": false, "watch": "close"}})",
       [](const ServiceSettings& s) {
         EXPECT_FALSE(s.ads.ready);
         EXPECT_EQ(s.ads.fillRate, 0.0);
         EXPECT_EQ(s.ads.watch, WatchOutcome::Close);
       }},
      {R"({"ads": {"fill": 0.25, "init_delay": 0, "load_delay": 2, "video_seconds": 5.5,
                   "revenue": 0.02, "network": "Net", "free_running": true}})",
       [](const ServiceSettings& s) {
         EXPECT_EQ(s.ads.fillRate, 0.25);
         // Zero is a valid delay, and whole numbers in the JSON are accepted for these fractional
         // settings.
         EXPECT_EQ(s.ads.initSeconds, 0.0);
         EXPECT_EQ(s.ads.loadSeconds, 2.0);
         EXPECT_EQ(s.ads.videoSeconds, 5.5);
         EXPECT_EQ(s.ads.revenue, 0.02);
         EXPECT_EQ(s.ads.network, "Net");
         EXPECT_TRUE(s.ads.freeRunning);
       }},
      {R"({"analytics": {"dependencies": "missing", "check_delay": 1, "progression_delay": 3}})",
       [](const ServiceSettings& s) {
         // The short word "missing" stands for this status; the next case shows that the
         // enumerator's full name is accepted too.
         EXPECT_EQ(s.analytics.dependencies, DependencyStatus::UnavailableMissing);
         EXPECT_EQ(s.analytics.checkSeconds, 1.0);
         EXPECT_EQ(s.analytics.progressionSeconds, 3.0);
       }},
      {R"({"analytics": {"dependencies": "UnavailableUpdateRequired"}})",
       [](const ServiceSettings& s) {
         EXPECT_EQ(s.analytics.dependencies, DependencyStatus::UnavailableUpdateRequired);
       }},
      {R"({"supervisor": {"stall_limit": 5}, "review": {"ok": false},
           "clock": "2026-12-23T09:00:00"})",
       [](const ServiceSettings& s) {
         EXPECT_EQ(s.supervisor.stallLimitSeconds, 5.0);
         EXPECT_FALSE(s.review.ok);
         // The clock is checked when it is read but kept as the text given, with its fraction and
         // zone unchanged, as the next case shows.
         EXPECT_EQ(s.clock, "2026-12-23T09:00:00");
       }},
      {R"({"clock": "2026-12-23T09:00:00.250+02:00"})",
       [](const ServiceSettings& s) { EXPECT_EQ(s.clock, "2026-12-23T09:00:00.250+02:00"); }},
      {R"({"clock": ""})", [](const ServiceSettings& s) { EXPECT_EQ(s.clock, ""); }},  // the real clock
      {R"({"review": {"delay": 0, "close_after": 12.5}})",
       [](const ServiceSettings& s) {
         // An earlier case set this to false. It is true again because every case starts from the
         // untouched base.
         EXPECT_TRUE(s.review.ok);
         EXPECT_EQ(s.review.requestSeconds, 0.0);
         EXPECT_EQ(s.review.closeSeconds, 12.5);
         EXPECT_FALSE(s.review.playerAnswers);  // never from a file
       }},
  };
  ServiceSettings base;
  // Differs from an unset folder, so the first case can tell that the base was carried over.
  base.dataDir = "/base";
  for (const auto& c : cases) {
    // Prints the block with a failure, since all cases share the same lines of code.
    SCOPED_TRACE(c.services);
    c.check(FromJson(json::parse(c.services), base));
  }
}

// Every refusal is a std::invalid_argument whose message starts with the path of the member at
// fault, so that a scenario's author can find it.
TEST(ServiceSettings, BadBlocksNameTheMemberAtFault) {
  struct Case {
    const char* services;
    // The start of the expected message. Its colon ends the path, so "services.ads:" does not
    // match an error about "services.ads.ready:".
    const char* member;
  };
  // The table covers wrong types, values out of range and unknown names. Types are strict: 1 is
  // not a boolean, and null does not count as left out. A fill rate must lie between 0 and 1; a
  // delay may be zero but not negative, and 86401 s, a second over a day, is too long; a stall
  // limit of zero is refused. `player_answers` is refused as unknown although the settings have
  // such a field, because a file may not set it.
  const Case cases[] = {
      {R"([])", "services:"},
      {R"({"adds": {}})", "services.adds: unknown member"},
      {R"({"ads": []})", "services.ads:"},
      {R"({"ads": {"ready": "yes"}})", "services.ads.ready:"},
      {R"({"ads": {"ready": 1}})", "services.ads.ready:"},
      {R"({"ads": {"fill": 1.5}})", "services.ads.fill:"},
      {R"({"ads": {"fill": -0.1}})", "services.ads.fill:"},
      {R"({"ads": {"fill": "full"}})", "services.ads.fill:"},
      {R"({"ads": {"watch": "skip"}})", "services.ads.watch:"},
      {R"({"ads": {"watch": true}})", "services.ads.watch:"},
      {R"({"ads": {"init_delay": -1}})", "services.ads.init_delay:"},
      {R"({"ads": {"load_delay": "1s"}})", "services.ads.load_delay:"},
      {R"({"ads": {"revenue": -0.01}})", "services.ads.revenue:"},
      {R"({"ads": {"network": ""}})", "services.ads.network:"},
      {R"({"ads": {"free_running": null}})", "services.ads.free_running:"},
      {R"({"ads": {"colour": "red"}})", "services.ads.colour: unknown member"},
      {R"({"analytics": {"dependencies": "broken"}})", "services.analytics.dependencies:"},
      {R"({"analytics": {"dependencies": 0}})", "services.analytics.dependencies:"},
      {R"({"analytics": {"check_delay": -2}})", "services.analytics.check_delay:"},
      {R"({"analytics": {"extra": 1}})", "services.analytics.extra: unknown member"},
      {R"({"supervisor": {"stall_limit": 0}})", "services.supervisor.stall_limit:"},
      {R"({"review": {"ok": "sure"}})", "services.review.ok:"},
      {R"({"review": {"delay": -0.1}})", "services.review.delay:"},
      {R"({"review": {"delay": 86401}})", "services.review.delay:"},
      {R"({"review": {"close_after": "soon"}})", "services.review.close_after:"},
      {R"({"review": {"player_answers": true}})", "services.review.player_answers: unknown member"},
      // Read as the device clock reads it: a day that does not exist, a zone past 14 hours.
      {R"({"clock": "2026-02-30T09:00:00"})", "services.clock:"},
      {R"({"clock": "2026-12-23T09:00:00+15:00"})", "services.clock:"},
      {R"({"clock": "+30h"})", "services.clock:"},
      {R"({"clock": "23/12/2026"})", "services.clock:"},
      {R"({"clock": "2026-13-01T00:00:00"})", "services.clock:"},
      {R"({"clock": "2026-12-23T09:00:00."})", "services.clock:"},
      {R"({"clock": "2026-12-23T09:00:00+01"})", "services.clock:"},
      {R"({"clock": 20261223})", "services.clock:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.services);
    try {
      // A slip in the table's own JSON throws the library's parse error, which is not an
      // invalid_argument, so it fails the test instead of passing for a refusal.
      FromJson(json::parse(c.services), {});
      // Reached only when the bad block was accepted without an exception.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
      // that the message starts with the path.
      EXPECT_EQ(std::string(e.what()).rfind(c.member, 0), 0u) << e.what();
    }
  }
}

TEST(ServiceSettings, AnAdsStepStartsFromTheCurrentKnobs) {
  // The rate differs from the default of 1.0, so finding 0.5 afterwards shows that the step began
  // from the current knobs and not from fresh ones.
  AdsSettings current{.fillRate = 0.5, .watch = WatchOutcome::Complete};
  const AdsSettings next = AdsFromJson(json::parse(R"({"watch": "close"})"), current, "ads");
  EXPECT_EQ(next.watch, WatchOutcome::Close);
  EXPECT_EQ(next.fillRate, 0.5);
  try {
    // The last argument is the path that errors are reported under, so a bad step is named by its
    // place in the scenario and not as part of the services block.
    AdsFromJson(json::parse(R"({"watch": 3})"), current, "steps[2].ads");
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).rfind("steps[2].ads.watch:", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace bb::outside
