/*
 * Joins the fixed game name and BB_VERSION into one string.
 */
#include "app/version.h"

namespace bb {
// BB_VERSION must be text; adding an int would not compile.
std::string VersionText() { return std::string("bananabrawl ") + BB_VERSION; }
}  // namespace bb
