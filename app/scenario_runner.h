#pragma once
/// Runs a scenario on the headless game and writes its JSON report.
///
/// Exit codes: 0 when every step ran, 1 when a step could not (its index in "steps" and the
/// reason are in the report and on standard error), 2 when the scenario file is invalid, and
/// 129, 130, 143 when SIGHUP, SIGINT, SIGTERM stopped the run at the next frame (the report is
/// still written, the temporary data folder still removed).
#include <nlohmann/json.hpp>

#include "app/run_options.h"
#include "app/scenario.h"

namespace bb {

/// The report and the exit code of one run.
struct ScenarioOutcome {
  nlohmann::ordered_json report;
  int exitCode = 0;
};

/// Runs `scenario` with its data in `dataDir` (which must exist or be creatable), on the
/// settings of `configFile` (the shipped file when empty).
ScenarioOutcome RunScenario(const Scenario& scenario, const std::filesystem::path& dataDir,
                            const std::filesystem::path& configFile = {});

/// The `sim` command: takes the stop signals, reads the file, runs it, writes the report to
/// --out or standard output.
int RunScenarioCommand(const RunOptions& options);

}  // namespace bb
