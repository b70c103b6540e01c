// Reading scenario files: what is refused as invalid before anything runs (the runner's exit 2),
// and how "until" conditions read.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario.h"

namespace bb {
namespace {

using nlohmann::json;

/// `levels` lists nested inside each other around `inner`.
std::string Nested(int levels, const std::string& inner = "1") {
  // Nested(3) gives "[[[1]]]". The text is built directly, so making very deep input needs no
  // recursion here.
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

// Each text goes through both reading steps and must end in std::invalid_argument whose message
// contains the case's `mentions`. That part often names the step by its index from zero, so a bad
// second step must say "steps[1]".
TEST(ScenarioReading, FilesThatCannotRunAsWrittenAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* mentions;  // part of the error, so the player of the file sees where
  };
  // Several numbers are chosen so that a careless conversion would make them look valid:
  // 4294967296 is 2^32 and would wrap to 0 in 32 bits, and 4294967356 is 2^32 + 60 and would wrap
  // to 60. Others sit just past a limit: a day at 10 fps is 864000 frames, so 864001 is one too
  // many. 1e999 fails in two ways: as a bare JSON number it stops the JSON parser, while inside an
  // "until" text it reaches the condition reader.
  const Case cases[] = {
      {"=== is no operator", R"({"steps": [{"until": "A.b === 1", "timeout": 1}]})", "operator"},
      {">=< is no operator", R"({"steps": [{"until": "A.b >=< 1", "timeout": 1}]})", "operator"},
      {"a value with && in it", R"({"steps": [{"until": "A.b > 0 && 1", "timeout": 1}]})", "value"},
      {"a number that does not fit", R"({"steps": [{"until": "A.b > 1e999", "timeout": 1}]})", "does not fit"},
      {"a condition without a value", R"({"steps": [{"until": "A.b >=", "timeout": 1}]})", "no value"},
      {"a very long condition", R"({"steps": [{"until": "A.b == )" + std::string(47000, 'x') + R"(", "timeout": 1}]})",
       "longer than"},
      {"scene past the int range", R"({"scene": 4294967296})", "scene"},
      {"fps past the int range", R"({"fps": 4294967356})", "fps"},
      {"fps of 2^64 - 1", R"({"fps": 18446744073709551615})", "fps"},
      {"seed of -1", R"({"seed": -1})", "seed"},
      {"ads step with an unknown member", R"({"steps": [{"ads": {"dance": true}}]})", "steps[0]"},
      {"ads step with a bad watch", R"({"steps": [{"ads": {"watch": "maybe"}}]})", "steps[0]"},
      {"wait past a day", R"({"steps": [{"wait": 1e17}]})", "a day"},
      {"wait of 1e308", R"({"steps": [{"wait": 1e308}]})", "a day"},
      {"frames of 2^63 - 1", R"({"steps": [{"frames": 9223372036854775807}]})", "frames"},
      {"frames past a day at the scenario's rate", R"({"fps": 10, "steps": [{"frames": 864001}]})", "frames"},
      {"until timeout of 1e9", R"({"steps": [{"until": "A.b == 1", "timeout": 1e9}]})", "timeout"},
      {"args nested 17,000 deep", R"({"steps": [{"call": "A.b", "args": )" + Nested(17000) + "}]}", "nested deeper"},
      {"set value nested deep", R"({"steps": [{"set": "A.b", "value": )" + Nested(100) + "}]}", "nested deeper"},
      {"clock step that is no moment", R"({"steps": [{"frames": 1}, {"clock": "tomorrow"}]})", "steps[1]: a clock moment"},
      {"clock step on a day that does not exist", R"({"steps": [{"clock": "2026-02-29T09:00:00"}]})", "steps[0]"},
      {"clock step in a zone past 14 hours", R"({"steps": [{"clock": "2026-12-24T09:00:00+15:00"}]})", "steps[0]"},
      {"clock move in days", R"({"steps": [{"clock": "+2d"}]})", "steps[0]: a clock move"},
      {"clock move with two signs", R"({"steps": [{"clock": "+-5h"}]})", "steps[0]: a clock move"},
      {"clock move without a number", R"({"steps": [{"clock": "+h"}]})", "steps[0]: a clock move"},
      {"clock move past any calendar", R"({"steps": [{"clock": "+99999999999999999h"}]})", "steps[0]: a clock move"},
      {"clock step of a number", R"({"steps": [{"clock": 30}]})", "steps[0]"},
      {"services nested 87,000 deep", R"({"services": )" + Nested(87000, "{}") + "}", "nested deeper"},
      {"tap with one number", R"({"steps": [{"frames": 1}, {"tap": [10]}]})", "steps[1]: tap takes [x, y]"},
      {"tap with three numbers", R"({"steps": [{"tap": [1, 2, 3]}]})", "steps[0]: tap"},
      {"tap of texts", R"({"steps": [{"tap": ["1", "2"]}]})", "steps[0]: tap"},
      {"tap left of the canvas", R"({"steps": [{"tap": [-0.5, 10]}]})", "steps[0]: tap"},
      {"tap right of the canvas", R"({"steps": [{"tap": [540.5, 10]}]})", "steps[0]: tap"},
      {"tap below the canvas", R"({"steps": [{"tap": [10, 961]}]})", "steps[0]: tap"},
      {"tap past any number", R"({"steps": [{"tap": [10, 1e999]}]})", "not valid JSON"},
      {"key of a letter not in the list", R"({"steps": [{"key": "w"}]})", "steps[0]: key takes one of escape"},
      {"key in capitals", R"({"steps": [{"key": "Escape"}]})", "steps[0]: key"},
      {"key of a number", R"({"steps": [{"key": 27}]})", "steps[0]: key"},
      {"key with a hold", R"({"steps": [{"key": "j", "seconds": 2}]})", "steps[0]: \"seconds\" does not go"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    // Both calls stand inside the try, since a case may fail while the text is read or while its
    // members are checked. An exception of another type is not caught here and fails the test.
    try {
      ParseScenario(ParseScenarioText(in));
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

// The counterpart of the refusals: values exactly on a limit are taken. 2147483647 is the largest
// 32-bit int, 86400 seconds is one day, and 86400000 frames is that day at 1000 fps. The taps
// reach the corners (0, 0) and (540, 960), so the canvas edges count as inside.
TEST(ScenarioReading, ScenariosWithinTheBoundsAreTaken) {
  std::istringstream in(R"({"fps": 1000, "scene": 2147483647, "steps": [
    {"wait": 86400}, {"frames": 86400000}, {"until": "A.b == 1", "timeout": 86400},
    {"call": "A.b", "args": )" + Nested(60) + R"(}, {"ads": {"watch": "close", "fill": 0.5}},
    {"clock": "2026-12-24T09:00:00+05:00"}, {"clock": "2026-12-24T09:00:00.1234567Z"},
    {"clock": "+30h"}, {"clock": "-90m"}, {"clock": "+45s"},
    {"tap": [0, 0]}, {"tap": [540, 960]}, {"tap": [269.5, 480.25]},
    {"key": "escape"}, {"key": "back"}, {"key": "enter"}, {"key": "space"}, {"key": "up"}, {"key": "down"},
    {"key": "left"}, {"key": "right"}, {"key": "j"}, {"key": "k"}, {"key": "l"}, {"key": "f11"}]})");
  Scenario s = ParseScenario(ParseScenarioText(in));
  EXPECT_EQ(s.fps, 1000);
  // Three timed steps, a call, an ads step, five clock steps, three taps and twelve keys make 25,
  // so a step dropped without an error would show here.
  EXPECT_EQ(s.steps.size(), 25u);
}

// A condition splits into an address, an operator and a JSON value, with the spaces around each
// part dropped.
TEST(ScenarioReading, ConditionsReadAsAddressOperatorValue) {
  struct Case {
    std::string text;
    std::string address, op;
    json value;
  };
  // ">=" has to be matched whole, or the value would begin with "=". In "A.b!=-1" the minus
  // belongs to the value. The address may itself hold colons and slashes, as in
  // "path:A/B:Slider.value". Quotes are taken off a quoted text, and a bare word such as Running
  // is read as a text too, while true becomes a boolean.
  const Case cases[] = {
      {"GameManager.EnemyKilled >= 3", "GameManager.EnemyKilled", ">=", 3},
      {"  A.b<2.5  ", "A.b", "<", 2.5},
      {"A.b!=-1", "A.b", "!=", -1},
      {"Text.text == \"two words\"", "Text.text", "==", "two words"},
      {"Time.timeScale == 0", "Time.timeScale", "==", 0},
      {"path:A/B:Slider.value > 0.5", "path:A/B:Slider.value", ">", 0.5},
      {"A.flag == true", "A.flag", "==", true},
      {"A.mode == Running", "A.mode", "==", "Running"},
  };
  for (const Case& c : cases) {
    Condition got = ParseCondition(c.text);
    EXPECT_EQ(got.address, c.address) << c.text;
    EXPECT_EQ(got.op, c.op) << c.text;
    // json compares numbers by value, so 3 and 3.0 would both pass; the kind of number is not
    // checked.
    EXPECT_EQ(got.value, c.value) << c.text;
  }
}

}  // namespace
}  // namespace bb
