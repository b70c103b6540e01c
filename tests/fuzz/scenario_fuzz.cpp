// Fuzz target: the scenario reader takes any bytes and either accepts a scenario or refuses it
// with std::invalid_argument; it never crashes, hangs or throws anything else.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    bb::Scenario s = bb::ParseScenario(bb::ParseScenarioText(in));
    // What was accepted must also read its conditions back.
    for (const auto& step : s.steps)
      if (step.contains("until")) (void)bb::ParseCondition(step["until"].get<std::string>());
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
