// Banana Brawl: plays in a window, runs headless, takes screenshots or runs scenarios.
#include "app/command_line.h"
#include "app/data_folder_lock.h"
#include "app/runs.h"
#include "app/scenario_runner.h"

#include <malloc.h>

#include <cstdio>

int main(int argc, char** argv) {
  // One heap for every thread: the renderer's worker threads and the stand-ins' threads
  // allocate little, and a heap each only leaves more freed memory held (measured: peak
  // resident memory of a windowed session about 5% lower).
  mallopt(M_ARENA_MAX, 1);
  auto parsed = bb::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  const bb::RunOptions& options = *parsed.options;
  try {
    switch (options.mode) {
      case bb::RunMode::Sim: return bb::RunScenarioCommand(options);
      case bb::RunMode::Headless: return bb::RunHeadless(options);
      case bb::RunMode::Screenshot: return bb::RunScreenshot(options);
      case bb::RunMode::Play: break;
    }
    return bb::RunPlay(options);
  } catch (const bb::DataFolderInUse& e) {
    // A second game on one data folder: one line and bad usage, before anything was written.
    std::fprintf(stderr, "bananabrawl: %s\n", e.what());
    return 2;
  }
}
