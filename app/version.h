#pragma once
/// The game's version text, as `--version` prints it.
#include <string>

namespace bb {
std::string VersionText();
}
