/*
 * Picks the data folder from the environment, treating an empty variable as unset, with the
 * current directory as last resort.
 */
#include "app/run_options.h"

#include <cstdlib>

namespace bb {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bananabrawl";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "bananabrawl";
  return std::filesystem::current_path() / "bananabrawl-data";
}

}  // namespace bb
