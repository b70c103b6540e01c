// Banana Brawl: plays in a window, runs headless, takes screenshots or runs scenarios.
//
// Exit codes, the same for every way of running: 0 success, 1 a run that failed, 2 bad usage
// or bad input (the command line, a settings file that is missing, no game data, a data folder
// another game holds), 129, 130 and 143 when SIGHUP, SIGINT or SIGTERM stopped the run.
#include "app/command_line.h"
#include "app/data_folder_lock.h"
#include "app/game_data.h"
#include "app/runs.h"
#include "app/scenario_runner.h"
#include "app/schema.h"

#include <malloc.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  // One heap for every thread: the renderer's worker threads and the stand-ins' threads
  // allocate little, and a heap each only leaves more freed memory held (measured: peak
  // resident memory of a windowed session about 5% lower).
  mallopt(M_ARENA_MAX, 1);
  auto parsed = bb::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  const bb::RunOptions& options = *parsed.options;
  // The schema comes from the registry alone: no game data, no data folder, nothing written.
  if (options.mode == bb::RunMode::Schema) return bb::RunSchemaCommand();
  // Before anything opens: without its scenes and settings the game can do nothing, and any
  // later message (a scene that is not there, a settings file missing) would mislead.
  const bb::GameDataSearch data = bb::FindGameData(options.gameData);
  if (!data.found) {
    std::fprintf(stderr, "bananabrawl: %s\n", data.error.c_str());
    return 2;
  }
  bb::UseGameData(*data.found);
  try {
    switch (options.mode) {
      case bb::RunMode::Sim: return bb::RunScenarioCommand(options);
      case bb::RunMode::Headless: return bb::RunHeadless(options);
      case bb::RunMode::Screenshot: return bb::RunScreenshot(options);
      case bb::RunMode::Play: break;
      case bb::RunMode::Schema: return bb::RunSchemaCommand();  // answered above; listed for the switch
    }
    return bb::RunPlay(options);
  } catch (const bb::DataFolderInUse& e) {
    // A second game on one data folder: one line and bad usage, before anything was written.
    std::fprintf(stderr, "bananabrawl: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // What the run could not get past (no temporary folder to be had, say): one line, a run
    // that failed, never an abort.
    std::fprintf(stderr, "bananabrawl: %s\n", e.what());
    return 1;
  }
}
