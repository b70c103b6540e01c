#pragma once
/// A scenario: a script that drives the headless game (see the README's "Scenarios").
/// Reading checks the whole file up front, so a bad file runs nothing.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bb {

/// Highest frame rate a scenario may ask for.
inline constexpr int kMaxFps = 1000;
/// The portrait canvas a "tap" step's pixels are in (origin top left, y down).
inline constexpr int kTapCanvasWidth = 540;
inline constexpr int kTapCanvasHeight = 960;

struct Scenario {
  std::uint32_t seed = 1;
  int fps = 60;
  nlohmann::json prefs = nlohmann::json::object();     ///< key -> int or text
  nlohmann::json services = nlohmann::json::object();  ///< the stand-ins' settings
  int scene = 0;
  std::vector<nlohmann::json> steps;
};

/// One comparison of an "until" step: "Class.member OP value".
struct Condition {
  std::string address;
  std::string op;  ///< == != < <= > >=
  nlohmann::json value;
};

/// Parses a scenario's JSON text, refusing nesting deeper than a real scenario needs; raises
/// std::invalid_argument.
nlohmann::json ParseScenarioText(std::istream& in);
/// Reads and checks a scenario; raises std::invalid_argument saying what is wrong and where.
Scenario ReadScenario(const std::filesystem::path& file);
Scenario ParseScenario(const nlohmann::json& document);
/// Parses "GameManager.EnemyKilled >= 3"; raises std::invalid_argument when it does not parse.
Condition ParseCondition(const std::string& text);
/// Whether `actual` OP `expected` holds (numbers compare as numbers; texts and bools only
/// with == and !=).
bool Holds(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected);

}  // namespace bb
