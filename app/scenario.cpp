#include "app/scenario.h"

#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

namespace bb {
namespace {

[[noreturn]] void Bad(const std::string& where, const std::string& what) {
  throw std::invalid_argument(where + ": " + what);
}

/// Each step has one action key; these are the other keys it may carry.
const std::map<std::string, std::set<std::string>> kStepKeys = {
    {"wait", {}},    {"frames", {}},          {"stick", {}},      {"press", {}},
    {"call", {"args"}}, {"set", {"value"}},   {"snapshot", {"get", "objects"}},
    {"ads", {}},     {"clock", {}},           {"app", {}},        {"autoplay", {}},
    {"until", {"timeout"}}, {"prefs", {}},    {"mark", {}}};

/// Preferences as a scenario writes them: whole numbers in the 32-bit range or texts.
void CheckPrefs(const nlohmann::json& v, const std::string& where) {
  if (!v.is_object()) Bad(where, "must be an object of keys to numbers or texts");
  for (auto& [pref, value] : v.items()) {
    if (value.is_number_integer()) {
      auto i = value.get<std::int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        Bad(where + "." + pref, "is outside the 32-bit range");
    } else if (!value.is_string()) {
      Bad(where + "." + pref, "must be a whole number or a text");
    }
  }
}

void CheckStep(const nlohmann::json& step, const std::string& where) {
  if (!step.is_object()) Bad(where, "a step is an object such as {\"wait\": 1.5}");
  std::string action;
  for (auto& [key, _] : step.items()) {
    if (kStepKeys.count(key)) {
      if (!action.empty()) Bad(where, "one action per step, found \"" + action + "\" and \"" + key + "\"");
      action = key;
    }
  }
  if (action.empty())
    Bad(where, "no action (one of wait, frames, stick, press, call, set, snapshot, ads, clock, app, autoplay, until, prefs, mark)");
  const auto& allowed = kStepKeys.at(action);
  for (auto& [key, _] : step.items())
    if (key != action && !allowed.count(key)) Bad(where, "\"" + key + "\" does not go with \"" + action + "\"");
  const auto& v = step.at(action);
  auto text = [&](const nlohmann::json& j, const std::string& what) {
    if (!j.is_string() || j.get<std::string>().empty()) Bad(where, what + " must be a non-empty text");
  };
  if (action == "wait" && (!v.is_number() || v.get<double>() < 0)) Bad(where, "wait takes seconds >= 0");
  if (action == "frames" && (!v.is_number_integer() || v.get<std::int64_t>() < 0))
    Bad(where, "frames takes a whole number >= 0");
  if (action == "stick") {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      Bad(where, "stick takes [x, y] with each in -1..1");
    for (auto& a : v)
      if (a.get<double>() < -1 || a.get<double>() > 1) Bad(where, "stick takes [x, y] with each in -1..1");
  }
  if (action == "press" || action == "call" || action == "set" || action == "snapshot" || action == "mark")
    text(v, action);
  if (action == "prefs") CheckPrefs(v, where + ".prefs");
  if (action == "call" && step.contains("args") && !step.at("args").is_array()) Bad(where, "args must be a list");
  if (action == "set" && !step.contains("value")) Bad(where, "set needs a \"value\"");
  if (action == "snapshot") {
    for (const char* list : {"get", "objects"}) {
      if (!step.contains(list)) continue;
      if (!step.at(list).is_array()) Bad(where, std::string(list) + " must be a list of texts");
      for (auto& item : step.at(list)) text(item, std::string("each of ") + list);
    }
  }
  if (action == "ads" && !v.is_object()) Bad(where, "ads takes an object such as {\"watch\": \"close\"}");
  if (action == "clock") text(v, "clock");
  if (action == "app" && v != "background" && v != "foreground") Bad(where, "app takes \"background\" or \"foreground\"");
  if (action == "autoplay" && !v.is_boolean()) Bad(where, "autoplay takes true or false");
  if (action == "until") {
    text(v, "until");
    try {
      ParseCondition(v.get<std::string>());
    } catch (const std::invalid_argument& e) {
      Bad(where, e.what());
    }
    if (!step.contains("timeout") || !step.at("timeout").is_number() || step.at("timeout").get<double>() <= 0)
      Bad(where, "until needs a \"timeout\" in seconds > 0");
  }
}

}  // namespace

Scenario ReadScenario(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::invalid_argument(file.string() + ": cannot be opened");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::invalid_argument(file.string() + ": not valid JSON: " + e.what());
  }
  try {
    return ParseScenario(doc);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(file.string() + ": " + e.what());
  }
}

Scenario ParseScenario(const nlohmann::json& doc) {
  if (!doc.is_object()) Bad("scenario", "expected an object");
  Scenario s;
  for (auto& [key, v] : doc.items()) {
    if (key == "seed") {
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > std::numeric_limits<std::uint32_t>::max())
        Bad("seed", "must be a whole number 0..4294967295");
      s.seed = v.get<std::uint32_t>();
    } else if (key == "fps") {
      if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 1000) Bad("fps", "must be a whole number 1..1000");
      s.fps = v.get<int>();
    } else if (key == "prefs") {
      CheckPrefs(v, "prefs");
      s.prefs = v;
    } else if (key == "services") {
      if (!v.is_object()) Bad("services", "must be an object");
      s.services = v;
    } else if (key == "scene") {
      if (!v.is_number_integer() || v.get<int>() < 0) Bad("scene", "must be a build index >= 0");
      s.scene = v.get<int>();
    } else if (key == "steps") {
      if (!v.is_array()) Bad("steps", "must be a list");
      for (std::size_t i = 0; i < v.size(); ++i) CheckStep(v[i], "steps[" + std::to_string(i) + "]");
      s.steps = v.get<std::vector<nlohmann::json>>();
    } else {
      Bad(key, "unknown member (expected seed, fps, prefs, services, scene, steps)");
    }
  }
  return s;
}

Condition ParseCondition(const std::string& text) {
  static const std::regex pattern(R"(^\s*(\S+)\s*(==|!=|<=|>=|<|>)\s*(.+?)\s*$)");
  std::smatch m;
  if (!std::regex_match(text, m, pattern))
    throw std::invalid_argument("condition \"" + text + "\" is not \"Class.member OP value\"");
  Condition c{m[1], m[2], nullptr};
  std::string value = m[3];
  try {
    c.value = nlohmann::json::parse(value);
  } catch (const nlohmann::json::parse_error&) {
    c.value = value;  // a bare word compares as text
  }
  return c;
}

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
  if (op == "==") return actual == expected;
  if (op == "!=") return actual != expected;
  return false;
}

}  // namespace bb
