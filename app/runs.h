#pragma once
/// The three ways to run the game from the command line besides scenarios.
#include "app/run_options.h"

namespace bb {

/// Plays in a window; with no display, says so in one line and runs the headless demo (which
/// stops like a headless run).
int RunPlay(const RunOptions& options);
/// Runs without a window for --seconds and prints a summary. SIGINT, SIGTERM and SIGHUP end
/// it at the next frame, summary and all, with exit code 130, 143 or 129.
int RunHeadless(const RunOptions& options);
/// Plays for --after seconds in a window and writes a PNG of it.
int RunScreenshot(const RunOptions& options);

}  // namespace bb
