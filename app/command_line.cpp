#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <string>

#include "app/version.h"

namespace bb {
namespace {

/// The longest run the command line takes: a simulated day (frame counts stay far from
/// overflowing, and nobody watches a headless run for longer).
constexpr double kMaxSeconds = 24 * 60 * 60;
/// Exit code of bad usage: an unknown option, a value out of range, a missing file, a level
/// the game does not have (like a scene it does not have).
constexpr int kBadUsage = 2;

constexpr const char* kFooter =
    "Environment:\n"
    "  BB_ASSETS         the game's data folder (scenes/, prefabs/, settings.toml) when --data is\n"
    "                    not given; else it is looked for next to the program\n"
    "                    (../share/games/bananabrawl), else in the build tree\n"
    "  XDG_DATA_HOME     saved progress in $XDG_DATA_HOME/bananabrawl (else ~/.local/share)\n"
    "  XDG_STATE_HOME    the log in $XDG_STATE_HOME/bananabrawl (else ~/.local/state), unless\n"
    "                    --data-dir is given: then it is kept in that folder\n"
    "  XDG_CONFIG_HOME   a player's settings in $XDG_CONFIG_HOME/bananabrawl/settings.toml (else\n"
    "                    ~/.config), read over the shipped ones; --config over both\n"
    "\n"
    "Exit codes: 0 success; 1 a run that failed; 2 bad usage or bad input (an unknown option, a\n"
    "bad value, a missing --config file, no game data); 129, 130, 143 stopped by SIGHUP, SIGINT,\n"
    "SIGTERM.";

/// Seconds: a finite number, more than 0 (or from 0 when `zeroToo`), at most a day.
CLI::Validator Seconds(bool zeroToo) {
  return CLI::Validator(
      [zeroToo](std::string& text) -> std::string {
        double v = 0;
        std::size_t used = 0;
        try {
          v = std::stod(text, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        const bool low = zeroToo ? v >= 0 : v > 0;
        // Comparing `used` with the length rejects trailing text: "10s" reads as 10 with 2
        // characters used out of 3. Exactly 86400 passes, since only larger values fail.
        if (used != text.size() || !std::isfinite(v) || !low || v > kMaxSeconds)
          return "must be a number of seconds " + std::string(zeroToo ? "from 0" : "above 0") + " to " +
                 std::to_string(static_cast<int>(kMaxSeconds)) + " (a day), not '" + text + "'";
        // To CLI11 an empty result means the text is accepted; anything else is the error message.
        return {};
      },
      "SECONDS");
}

/// A name that must not be empty ('' would silently mean the default).
CLI::Validator NotEmpty() {
  return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                        "NOT EMPTY");
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  RunOptions o;
  CLI::App cli{"Banana Brawl: a 3D arena brawler. With no arguments it plays in a window, or runs the "
               "headless demo where there is no display."};
  cli.set_version_flag("--version", VersionText());
  cli.footer(kFooter);
  bool headless = false;
  bool schema = false;
  std::string screenshot;
  std::uint32_t seed = 0;
  cli.add_flag("--headless", headless, "Run without a window");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the joystick and buttons");
  cli.add_flag("--dev", o.dev, "In a window: the inspector (F12) and the running scene reloaded when its file changes");
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window fullscreen (F11 switches; kept for the next launches)");
  cli.add_flag("--schema", schema,
               "Write the scene files' JSON Schema (every component type, its fields, their kinds and "
               "defaults) to standard output and exit");
  cli.add_option("--scene", o.scene, "Build index of the scene to start in")->check(CLI::Range(0, 1000));
  // Checked after the parse: a refused level is one line of our own, not the parser's two.
  cli.add_option("--level", o.level, "Level to play, counted from 1 as on every screen (--level 1 is the first)");
  auto* secondsOption = cli.add_option("--seconds", o.seconds, "How long a headless run lasts (at most a day)")
                            ->check(Seconds(false));
  cli.add_option("--screenshot", screenshot, "Write a PNG of the window to this file and exit")->check(NotEmpty());
  cli.add_option("--after", o.screenshotAfter, "Seconds of play before the screenshot (at most a day)")
      ->check(Seconds(true));
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress, analytics files and log")->check(NotEmpty());
  cli.add_option("--config", o.configFile, "Settings file (TOML)")->check(CLI::ExistingFile);
  const char* dataHelp = "The game's data folder (scenes/, prefabs/, settings.toml)";
  cli.add_option("--data", o.gameData, dataHelp)->check(NotEmpty());
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the game's random numbers");
  cli.add_option("--log-level", o.logLevel,
                 "info: every line on the terminal too; error: error lines only, in the log file too "
                 "(by default the terminal shows real errors, the log file every line)")->check(CLI::IsMember({"info", "error"}));

  auto* sim = cli.add_subcommand("sim", "Run a scenario and write its JSON report");
  sim->add_option("scenario", o.scenarioFile, "Scenario file (JSON)")->required();
  sim->add_option("--out", o.outFile, "Report file (default: standard output)");
  sim->add_option("--data-dir", o.dataDir, "Data folder (default: a new temporary folder)")->check(NotEmpty());
  // Before or after "sim": the same settings file either way.
  sim->add_option("--config", o.configFile, "Settings file (TOML)")->check(CLI::ExistingFile);
  sim->add_option("--data", o.gameData, dataHelp)->check(NotEmpty());

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end well; every refusal of the parser is bad usage, whatever
    // code the parser itself gives it.
    return {std::nullopt, cli.exit(e) == 0 ? 0 : kBadUsage};
  }
  if (o.level && (*o.level < 1 || *o.level > kMaxLevel)) {
    std::cerr << "--level: levels count from 1 as on the screens (--level 1 is the first, at most "
              << kMaxLevel << "), not " << *o.level << "\n";
    return {std::nullopt, kBadUsage};
  }
  if (*seedOption) o.seed = seed;
  o.secondsGiven = static_cast<bool>(*secondsOption);
  if (schema) {
    o.mode = RunMode::Schema;
  } else if (sim->parsed()) {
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
