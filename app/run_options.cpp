#include "app/run_options.h"

#include <cstdlib>

namespace bb {
namespace {

/// `$variable/bananabrawl`, else `~/fallback/bananabrawl`, as the XDG base folders go: a
/// variable that is empty or not an absolute path counts as not set.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::filesystem::path(xdg) / "bananabrawl";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / fallback / "bananabrawl";
  return std::filesystem::current_path() / "bananabrawl-data";
}

}  // namespace

std::filesystem::path DefaultDataDir() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path DefaultLogFile() { return XdgFolder("XDG_STATE_HOME", ".local/state") / "bananabrawl.log"; }

std::filesystem::path PlayerSettingsFile() { return XdgFolder("XDG_CONFIG_HOME", ".config") / "settings.toml"; }

}  // namespace bb
