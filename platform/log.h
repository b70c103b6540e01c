#pragma once
/// The engine's diagnostic log, at the two levels the game uses: information and error.
/// Lines go to the console, to the log file in the data folder, and to the record that the
/// scenario runner reports.
#include <string_view>

namespace bb::Log {

/// Writes one line at information level.
void Info(std::string_view text);
/// Writes one line at error level (the game writes some routine lines at this level too).
void Error(std::string_view text);

}  // namespace bb::Log
