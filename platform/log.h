#pragma once
/// The engine's diagnostic log, at the two levels the game uses: information and error.
/// Lines go to the log file, to the record that the scenario runner reports, and to the
/// terminal: there only real errors by default, and every line when the player asks for them
/// (--log-level info).
#include <string_view>

namespace bb::Log {

/// Writes one line at information level.
void Info(std::string_view text);
/// Writes one line at error level: something went wrong.
void Error(std::string_view text);
/// A routine line the game files at error level ("Reward Loaded", an analytics event's name):
/// in the log file and the record exactly as an error line, but kept off the terminal unless
/// every line was asked for, since it reports nothing wrong.
void Event(std::string_view text);

}  // namespace bb::Log
