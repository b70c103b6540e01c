#pragma once
/// Parsing of the command line into RunOptions.
#include <optional>
#include <string>
#include <vector>

#include "app/run_options.h"

namespace bb {

/// The parse result: options to run with, or an exit code (help, version, bad arguments)
/// after the parser has printed what it had to.
struct ParsedCommandLine {
  std::optional<RunOptions> options;
  int exitCode = 0;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace bb
