/*
 * Turns a scenario's JSON into a Scenario with checked steps, and parses and evaluates the
 * conditions of "until" steps. ReadScenario loads a file, has ParseScenarioText make a document of
 * it and hands that to ParseScenario, which checks the top-level members and then passes each step
 * to CheckStep. A refusal travels as std::invalid_argument, gaining its place (step, member, file)
 * on the way up. ParseCondition splits a condition into address, operator and value, and Holds
 * compares two values under an operator. No step is run here.
 */
#include "app/scenario.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/device_clock.h"
#include "engine/core/file_read.h"
#include "engine/core/json_limits.h"
#include "outside/settings.h"
#include "platform/utf8.h"

namespace bb {
namespace {

/// The longest stretch of game a scenario may ask for, in one step or one wait: a simulated day.
/// Past it a frame count no longer fits comfortably, and no test needs more.
constexpr double kMaxRunSeconds = 24 * 60 * 60;
/// Deepest nesting of lists and objects in a scenario file. Real scenarios nest a few levels;
/// the cap keeps a hostile file from exhausting the stack of anything that walks the document.
constexpr int kMaxNesting = 64;
/// Largest scenario file read: half a million steps, far past any test's script, read in well
/// under a second; a larger file is refused before a byte of it is parsed.
constexpr std::uintmax_t kMaxScenarioFileBytes = 8u << 20;
/// Longest "until" condition: an address, an operator and a value fit in far less.
constexpr std::size_t kMaxConditionLength = 1000;

/// Whether `v` is a whole number in lo..hi, whatever its JSON kind (a number too large for a
/// signed 64-bit integer is not wrapped).
bool WholeIn(const nlohmann::json& v, std::int64_t lo, std::int64_t hi) {
  // Unsigned goes first because the library also counts unsigned values as integers:
  // 18446744073709551615 read as a signed 64-bit number would turn into -1. The cast back to
  // signed is sound only after u <= hi has held, so the order within the condition matters too.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    return hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i >= lo && i <= hi;
  }
  // Numbers stored as floating point end here, so 5.0 is refused although its value is whole.
  return false;
}

/// Whether `v` is a finite number in lo..hi.
bool FiniteIn(const nlohmann::json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && d >= lo && d <= hi;
}

// Since this never returns, the checks below need no else: a line after a call to Bad may rely on
// what was just tested.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
  throw std::invalid_argument(where + ": " + what);
}

/// Each step has one action key; these are the other keys it may carry.
const std::map<std::string, std::set<std::string>> kStepKeys = {
    {"wait", {}},    {"frames", {}},          {"stick", {}},      {"press", {}},
    {"call", {"args"}}, {"set", {"value"}},   {"snapshot", {"get", "objects", "invokes", "routines"}},
    {"ads", {}},     {"clock", {}},           {"app", {}},        {"autoplay", {}},
    {"until", {"timeout"}}, {"prefs", {}},    {"mark", {}},       {"tap", {}},
    {"key", {}}};

/// The keys a "key" step may press, by the names the engine's key list gives them.
constexpr const char* kStepKeyNames[] = {"escape", "back",  "enter", "space", "up", "down",
                                         "left",   "right", "j",     "k",     "l",  "f11"};

/// Preferences as a scenario writes them: whole numbers in the 32-bit range or texts.
void CheckPrefs(const nlohmann::json& v, const std::string& where) {
  if (!v.is_object()) Bad(where, "must be an object of keys to numbers or texts");
  for (auto& [pref, value] : v.items()) {
    // The library's integer test covers signed and unsigned values alike. A fraction such as 1.5,
    // a boolean or null falls through to the second refusal.
    if (value.is_number_integer()) {
      if (!WholeIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        Bad(where + "." + pref, "is outside the 32-bit range");
    } else if (!value.is_string()) {
      Bad(where + "." + pref, "must be a whole number or a text");
    }
  }
}

// Finds the step's single action, then refuses keys that do not belong to it, then checks the
// action's value. `fps` matters only to "frames", whose limit is a day counted in frames.
void CheckStep(const nlohmann::json& step, const std::string& where, int fps) {
  if (!step.is_object()) Bad(where, "a step is an object such as {\"wait\": 1.5}");
  std::string action;
  for (auto& [key, _] : step.items()) {
    if (kStepKeys.count(key)) {
      // Keys come in sorted order, not the file's: {"wait": 1, "press": "A"} is reported as
      // "press" and then "wait".
      if (!action.empty()) Bad(where, "one action per step, found \"" + action + "\" and \"" + key + "\"");
      action = key;
    }
  }
  if (action.empty())
    Bad(where, "no action (one of wait, frames, stick, press, tap, key, call, set, snapshot, ads, clock, app, autoplay, until, prefs, mark)");
  const auto& allowed = kStepKeys.at(action);
  // Stray keys are an error rather than ignored, so a misspelt optional key such as "invoke" for
  // "invokes" cannot silently change what a snapshot holds.
  for (auto& [key, _] : step.items())
    if (key != action && !allowed.count(key)) Bad(where, "\"" + key + "\" does not go with \"" + action + "\"");
  const auto& v = step.at(action);
  auto text = [&](const nlohmann::json& j, const std::string& what) {
    if (!j.is_string() || j.get<std::string>().empty()) Bad(where, what + " must be a non-empty text");
  };
  if (action == "wait" && !FiniteIn(v, 0, kMaxRunSeconds))
    Bad(where, "wait takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxRunSeconds)) + " (a day)");
  // At 60 frames a second the limit is 86400 * 60 = 5184000. The product is taken in 64 bits, so
  // it does not depend on the width of int.
  if (action == "frames" && !WholeIn(v, 0, static_cast<std::int64_t>(kMaxRunSeconds) * fps))
    Bad(where, "frames takes a whole number from 0 to a day's frames (" +
                   std::to_string(static_cast<std::int64_t>(kMaxRunSeconds) * fps) + ")");
  if (action == "stick") {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Bad(where, "stick takes [x, y] with each in -1..1");
    for (auto& a : v)
      if (!FiniteIn(a, -1, 1)) Bad(where, "stick takes [x, y] with each in -1..1");
  }
  if (action == "tap") {
    const std::string form = "tap takes [x, y] in pixels of the " + std::to_string(kTapCanvasWidth) + " x " +
                             std::to_string(kTapCanvasHeight) + " portrait canvas (origin top left)";
    if (!v.is_array() || v.size() != 2 || !FiniteIn(v[0], 0, kTapCanvasWidth) || !FiniteIn(v[1], 0, kTapCanvasHeight))
      Bad(where, form);
  }
  if (action == "key") {
    std::string names;
    bool known = false;
    // The loop runs on after a match because it also builds the list of names for the message.
    for (const char* n : kStepKeyNames) {
      names += (names.empty() ? "" : ", ") + std::string(n);
      known = known || (v.is_string() && v.get<std::string>() == n);
    }
    if (!known) Bad(where, "key takes one of " + names);
  }
  if (action == "press" || action == "call" || action == "set" || action == "snapshot" || action == "mark")
    text(v, action);
  if (action == "prefs") CheckPrefs(v, where + ".prefs");
  if (action == "call" && step.contains("args") && !step.at("args").is_array()) Bad(where, "args must be a list");
  if (action == "set" && !step.contains("value")) Bad(where, "set needs a \"value\"");
  if (action == "snapshot") {
    for (const char* flag : {"invokes", "routines"})
      if (step.contains(flag) && !step.at(flag).is_boolean()) Bad(where, std::string(flag) + " takes true or false");
    for (const char* list : {"get", "objects"}) {
      if (!step.contains(list)) continue;
      if (!step.at(list).is_array()) Bad(where, std::string(list) + " must be a list of texts");
      for (auto& item : step.at(list)) text(item, std::string("each of ") + list);
    }
  }
  if (action == "ads") {
    if (!v.is_object()) Bad(where, "ads takes an object such as {\"watch\": \"close\"}");
    // The parsed settings are dropped; only the exception counts. It is caught so that the message
    // can be prefixed with the step's place.
    try {
      (void)outside::AdsFromJson(v, outside::AdsSettings{}, "ads");
    } catch (const std::invalid_argument& e) {
      Bad(where, e.what());
    }
  }
  if (action == "clock") {
    text(v, "clock");
    // The device clock's own reading, so that what passes here is what the step applies.
    if (auto error = DeviceClock::Check(v.get<std::string>())) Bad(where, *error);
  }
  // Comparing JSON with a text is simply unequal for a number, list or object, so no separate type
  // test is needed.
  if (action == "app" && v != "background" && v != "foreground") Bad(where, "app takes \"background\" or \"foreground\"");
  if (action == "autoplay" && !v.is_boolean()) Bad(where, "autoplay takes true or false");
  if (action == "until") {
    text(v, "until");
    // Parsed here only to refuse a malformed condition while the scenario is being read, rather
    // than when the run reaches the step.
    try {
      ParseCondition(v.get<std::string>());
    } catch (const std::invalid_argument& e) {
      Bad(where, e.what());
    }
    // FiniteIn includes its lower bound, so zero needs the extra test below. That test may read a
    // double because the earlier parts have already shown a number is there.
    if (!step.contains("timeout") || !FiniteIn(step.at("timeout"), 0, kMaxRunSeconds) ||
        step.at("timeout").get<double>() <= 0)
      Bad(where, "until needs a \"timeout\" in seconds, more than 0 and at most a day (" +
                     std::to_string(static_cast<int>(kMaxRunSeconds)) + ")");
  }
}

}  // namespace

// Folds the nesting error and the library's own errors into std::invalid_argument, the one type
// ReadScenario catches around this call.
nlohmann::json ParseScenarioText(std::istream& in) {
  try {
    return ParseJsonNested(in, kMaxNesting);
  } catch (const NestingError& e) {
    throw std::invalid_argument(e.what());
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("not valid JSON: ") + e.what());
  }
}

// Each stage has its own try block, so the file's name is put in front exactly once. A refused
// step then reads "file: steps[3]: reason".
Scenario ReadScenario(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadRegularFile(file, kMaxScenarioFileBytes);
  } catch (const FileReadError& e) {
    throw std::invalid_argument(file.string() + ": " + e.what());
  }
  nlohmann::json doc;
  try {
    std::istringstream in(std::move(text));
    doc = ParseScenarioText(in);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(file.string() + ": " + e.what());
  }
  try {
    return ParseScenario(doc);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(file.string() + ": " + e.what());
  }
}

// A member that is absent leaves the field as Scenario initialises it, and an unknown member is
// refused.
Scenario ParseScenario(const nlohmann::json& doc) {
  if (!doc.is_object()) Bad("scenario", "expected an object");
  Scenario s;
  for (auto& [key, v] : doc.items()) {
    if (key == "seed") {
      // The range is tested before the conversion, so the narrowing to 32 bits cannot wrap; fps
      // and scene follow the same order.
      if (!WholeIn(v, 0, std::numeric_limits<std::uint32_t>::max())) Bad("seed", "must be a whole number 0..4294967295");
      s.seed = v.get<std::uint32_t>();
    } else if (key == "fps") {
      if (!WholeIn(v, 1, kMaxFps)) Bad("fps", "must be a whole number 1.." + std::to_string(kMaxFps));
      s.fps = v.get<int>();
    } else if (key == "prefs") {
      CheckPrefs(v, "prefs");
      s.prefs = v;
    } else if (key == "services") {
      // Only the kind is checked here. The members of "services" are stored as they stand, unlike
      // "prefs", whose entries are checked one by one.
      if (!v.is_object()) Bad("services", "must be an object");
      s.services = v;
    } else if (key == "scene") {
      if (!WholeIn(v, 0, std::numeric_limits<int>::max())) Bad("scene", "must be a build index 0.." + std::to_string(std::numeric_limits<int>::max()));
      s.scene = v.get<int>();
    } else if (key == "steps") {
      if (!v.is_array()) Bad("steps", "must be a list");
      s.steps = v.get<std::vector<nlohmann::json>>();
    } else {
      Bad(key, "unknown member (expected seed, fps, prefs, services, scene, steps)");
    }
  }
  // Steps last: how many frames a step may run depends on the frame rate.
  for (std::size_t i = 0; i < s.steps.size(); ++i) CheckStep(s.steps[i], "steps[" + std::to_string(i) + "]", s.fps);
  return s;
}

// Reads left to right with `i` as the cursor. "A.b >= 10" gives the address "A.b", the operator
// ">=" and the number 10; blanks around the operator are optional, so "A.b>=10" gives the same.
Condition ParseCondition(const std::string& text) {
  // Always throws. The Condition return type is there only so that callers can write `return
  // bad(...)`.
  const auto bad = [&](const std::string& why) -> Condition {
    std::string shown = text.size() > 80 ? std::string(utf8::CutAt(text, 80)) + "..." : text;
    throw std::invalid_argument("condition \"" + shown + "\" is not \"Class.member OP value\": " + why);
  };
  if (text.size() > kMaxConditionLength) return bad("longer than " + std::to_string(kMaxConditionLength) + " characters");
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  const auto isOpChar = [](char c) { return c == '=' || c == '!' || c == '<' || c == '>'; };
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const std::size_t addressStart = i;
  while (i < text.size() && !isSpace(text[i]) && !isOpChar(text[i])) ++i;
  Condition c;
  c.address = text.substr(addressStart, i - addressStart);
  if (c.address.empty()) return bad("no address");
  while (i < text.size() && isSpace(text[i])) ++i;
  // Two-character operators are tried first. Were "<" tried before "<=", "A.b <= 5" would match
  // "<" and the leftover "=" would be refused as an unknown operator.
  for (const char* op : {"==", "!=", "<=", ">=", "<", ">"}) {
    if (text.compare(i, std::char_traits<char>::length(op), op) == 0) {
      c.op = op;
      break;
    }
  }
  if (c.op.empty()) return bad("no operator (one of == != < <= > >=)");
  i += c.op.size();
  // Catches "===" and "<>", where a known operator matched but another operator character follows.
  // A text value that starts with such a character has to be quoted.
  if (i < text.size() && isOpChar(text[i])) return bad("unknown operator");
  while (i < text.size() && isSpace(text[i])) ++i;
  std::size_t end = text.size();
  while (end > i && isSpace(text[end - 1])) --end;
  const std::string value = text.substr(i, end - i);
  if (value.empty()) return bad("no value");
  // One word without blanks, quotes, operators or brackets. This keeps "3 && C.d == 4" from
  // passing as a text, so a compound condition is refused instead of comparing with an odd string.
  const bool bareWord = value.find_first_of(" \t\"&|()=!<>") == std::string::npos;
  try {
    c.value = nlohmann::json::parse(value);
    // The exceptions thrown by `bad` inside this try are std::invalid_argument, which the handler
    // below does not catch, so they reach the caller unchanged.
    if (c.value.is_number() && !std::isfinite(c.value.get<double>())) return bad("the number does not fit");
    if (c.value.is_structured()) return bad("a value is a number, true, false, null or a text");
  } catch (const nlohmann::json::exception& e) {
    // Separates numbers that overflow from words that begin with a digit. "1e999" has only number
    // characters and is refused, while "3rd" contains other letters and is kept as a text.
    const bool looksNumeric = value.find_first_of("0123456789") == 0 || value[0] == '-' || value[0] == '+';
    if (looksNumeric && bareWord && value.find_first_not_of("0123456789+-.eE") == std::string::npos)
      return bad("the number does not fit");
    if (!bareWord) return bad("the value is not a number, true, false, null, a quoted text or one word");
    c.value = value;  // a bare word compares as text
  }
  return c;
}

// Two numbers compare as doubles, so 3 equals 3.0, and whole numbers beyond 2^53 may lose their
// last digits before the comparison.
bool Holds(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected) {
  if (actual.is_number() && expected.is_number()) {
    double a = actual.get<double>(), b = expected.get<double>();
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
  }
  // Other pairs know only equality, and kinds are not converted: the text "10" differs from the
  // number 10, and null != 5 holds. An ordering such as "<" on texts or null is false, not an
  // error.
  if (op == "==") return actual == expected;
  if (op == "!=") return actual != expected;
  return false;
}

}  // namespace bb
