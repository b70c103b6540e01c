#pragma once
/// Finding the game's data folder: its scenes, prefabs and shipped settings.
///
/// Looked for in this order: --data, then $BB_ASSETS, then next to the program
/// (`<program's folder>/../share/games/bananabrawl`, where `cmake --install` puts it), then the
/// build tree's assets/. A folder named by the player (--data, $BB_ASSETS) is the one used or
/// an error, never passed over for another, so a typo cannot quietly play other content.
#include <filesystem>
#include <optional>
#include <string>

namespace bb {

struct GameDataSearch {
  std::optional<std::filesystem::path> found;
  /// When nothing was found: one line naming every folder tried and why each is not it.
  std::string error;
};

/// Looks for the data folder; `given` is --data (empty when not given).
GameDataSearch FindGameData(const std::filesystem::path& given);

/// Why `folder` is not a data folder ("it has no scenes/ folder"), or empty when it is one:
/// it holds scenes/ with at least one scene file, and settings.toml.
std::string NotGameData(const std::filesystem::path& folder);

/// The data folder next to an installed program at `program` (its full path).
std::filesystem::path InstalledGameData(const std::filesystem::path& program);

/// Makes `folder` the data folder of this process: AssetsDir() returns it from now on.
void UseGameData(const std::filesystem::path& folder);
/// The folder UseGameData chose, if any.
std::optional<std::filesystem::path> ChosenGameData();

}  // namespace bb
