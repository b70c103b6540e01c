/*
 * Settles which folder the game's data is read from. FindGameData builds an ordered candidate
 * list, tests them with NotGameData and returns the first that passes, or one line with the reason
 * for every rejection. It stores nothing itself: the caller hands the result to UseGameData, and
 * until then ChosenGameData is empty.
 */
#include "app/game_data.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace bb {
namespace {

std::optional<std::filesystem::path> g_chosen;

/// Where the running program is, or empty when the system cannot say.
std::filesystem::path ThisProgram() {
  std::error_code ec;
  // The link resolves to the executable itself, so a start through PATH or a symlink still gives
  // the place it is installed in.
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

struct Candidate {
  std::string label;  ///< how the line names where it came from
  std::filesystem::path folder;
};

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

}  // namespace

std::string NotGameData(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) return "no such folder";
  if (!fs::is_directory(status)) return "not a folder";
  const fs::path scenes = folder / "scenes";
  if (!fs::is_directory(scenes, ec)) return "it has no scenes/ folder";
  bool anyScene = false;
  for (fs::directory_iterator it(scenes, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
      anyScene = true;
      break;
    }
  // A listing that fails part way also ends the loop, so the error is looked at before concluding
  // that no scene is there.
  if (ec) return "its scenes/ folder cannot be read (" + ec.message() + ")";
  if (!anyScene) return "no scene in its scenes/ folder";
  if (!fs::is_regular_file(folder / "settings.toml", ec)) return "it has no settings.toml";
  return {};
}

std::filesystem::path InstalledGameData(const std::filesystem::path& program) {
  // For /usr/bin/bananabrawl this is /usr/bin/../share/games/bananabrawl, normalized to
  // /usr/share/games/bananabrawl by text alone, without touching the disk.
  return (program.parent_path() / ".." / "share" / "games" / "bananabrawl").lexically_normal();
}

GameDataSearch FindGameData(const std::filesystem::path& given) {
  std::vector<Candidate> candidates;
  if (!given.empty()) {
    candidates.push_back({"--data", given});
  } else if (const char* env = std::getenv("BB_ASSETS"); env && *env) {
    // An empty variable counts as unset and falls through to the folders below.
    candidates.push_back({"$BB_ASSETS", env});
  } else {
    if (const std::filesystem::path program = ThisProgram(); !program.empty())
      candidates.push_back({"next to the program", InstalledGameData(program)});
#ifdef BB_BUILD_TREE_DATA
    candidates.push_back({"the build tree", BB_ASSETS_DIR});
#endif
  }
  std::string tried;
  for (const Candidate& c : candidates) {
    const std::string why = NotGameData(c.folder);
    if (why.empty()) {
      // Absolute, so the log says where the data was whatever folder the game started in.
      std::error_code ec;
      // If this fails, the folder is returned as it was given.
      std::filesystem::path folder = std::filesystem::absolute(c.folder, ec);
      return {ec ? c.folder : folder, {}};
    }
    tried += (tried.empty() ? "" : ", ") + c.label + " " + Quoted(c.folder) + " (" + why + ")";
  }
  return {std::nullopt, "no game data found; tried " + tried + "; install the game or pass --data PATH"};
}

void UseGameData(const std::filesystem::path& folder) { g_chosen = folder; }

std::optional<std::filesystem::path> ChosenGameData() { return g_chosen; }

}  // namespace bb
