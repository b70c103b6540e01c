#pragma once
/// What the command line asked for.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace bb {

/// Schema: print the scene files' JSON Schema (app/schema.h) and exit; needs no game data.
enum class RunMode { Play, Headless, Sim, Screenshot, Schema };

/// The highest level a run may ask for (the store's indexes stay far from overflowing).
inline constexpr int kMaxLevel = 1000000;

struct RunOptions {
  RunMode mode = RunMode::Play;
  std::filesystem::path dataDir;     // empty: the default data folder
  std::filesystem::path configFile;  // empty: the shipped settings
  std::filesystem::path gameData;    // --data; empty: looked for (app/game_data.h)
  std::optional<std::uint32_t> seed;
  std::string logLevel;  // empty: not given (the terminal shows real errors only)
  // Headless and windowed runs.
  bool autoplay = false;
  /// Opens the window fullscreen (and remembers it for the next launches).
  bool fullscreen = false;
  /// Developer tools in a window: the inspector and hot reload of the running scene.
  bool dev = false;
  std::optional<int> scene;
  /// The level as the player sees it on the screens, from 1 (the stored index is one less).
  std::optional<int> level;
  double seconds = 10.0;
  /// Whether --seconds was given (an autoplay run then plays level after level that long).
  bool secondsGiven = false;
  // Screenshots.
  std::filesystem::path screenshotFile;
  double screenshotAfter = 1.0;
  // Scenarios.
  std::filesystem::path scenarioFile;
  std::filesystem::path outFile;  // empty: standard output
};

/// The data folder: `$XDG_DATA_HOME/bananabrawl`, else `~/.local/share/bananabrawl`.
std::filesystem::path DefaultDataDir();
/// The log of a player's sessions (those on the default data folder):
/// `$XDG_STATE_HOME/bananabrawl/bananabrawl.log`, else `~/.local/state/bananabrawl/...`.
std::filesystem::path DefaultLogFile();
/// A player's own settings, read over the shipped ones when the file is there:
/// `$XDG_CONFIG_HOME/bananabrawl/settings.toml`, else `~/.config/bananabrawl/settings.toml`.
std::filesystem::path PlayerSettingsFile();

}  // namespace bb
