#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include "app/version.h"

namespace bb {

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  RunOptions o;
  CLI::App cli{"Banana Brawl: a 3D arena brawler. With no arguments it plays in a window, or runs the "
               "headless demo where there is no display."};
  cli.set_version_flag("--version", VersionText());
  bool headless = false;
  std::string screenshot;
  std::uint32_t seed = 0;
  cli.add_flag("--headless", headless, "Run without a window");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the joystick and buttons");
  cli.add_option("--scene", o.scene, "Build index of the scene to start in")->check(CLI::Range(0, 1000));
  cli.add_option("--level", o.level, "Level index to play (stored as the current level)")->check(CLI::Range(0, 1000000));
  cli.add_option("--seconds", o.seconds, "How long a headless run lasts")->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", screenshot, "Write a PNG of the window to this file and exit");
  cli.add_option("--after", o.screenshotAfter, "Seconds of play before the screenshot")->check(CLI::NonNegativeNumber);
  auto* dataDir = cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress, analytics files and log");
  cli.add_option("--config", o.configFile, "Settings file (TOML)")->check(CLI::ExistingFile);
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the game's random numbers");
  cli.add_option("--log-level", o.logLevel, "info or error")->check(CLI::IsMember({"info", "error"}));

  auto* sim = cli.add_subcommand("sim", "Run a scenario and write its JSON report");
  sim->add_option("scenario", o.scenarioFile, "Scenario file (JSON)")->required();
  sim->add_option("--out", o.outFile, "Report file (default: standard output)");
  sim->add_option("--data-dir", o.dataDir, "Data folder (default: a new temporary folder)");
  (void)dataDir;

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, cli.exit(e)};
  }
  if (*seedOption) o.seed = seed;
  if (sim->parsed()) {
    o.mode = RunMode::Sim;
  } else if (!screenshot.empty()) {
    o.mode = RunMode::Screenshot;
    o.screenshotFile = screenshot;
  } else if (headless) {
    o.mode = RunMode::Headless;
  }
  return {o, 0};
}

}  // namespace bb
