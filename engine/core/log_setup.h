#pragma once
/// Start-up of the diagnostic log: the terminal always, plus a file once its place is known.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bb::LogSetup {

/// Size at which the log file is rotated, and how many older files are kept beside it
/// (bananabrawl.1.log .. bananabrawl.3.log): a long session never fills the disk.
constexpr std::size_t kRotateBytes = 2u << 20;
constexpr std::size_t kRotatedFiles = 3;

/// Sends lines to the terminal and, when `file` is not empty, appends them to that file too.
/// `level`:
///  - "" (the default): the file gets every line; the terminal only real errors.
///  - "info": every line in both.
///  - "error": error lines only, routine ones included, in the file; real errors on the terminal.
///  - "off": nothing anywhere (fuzzing, which makes millions of errors on purpose).
/// The file is the owner's alone and rotated at `rotateBytes`. Safe to call again.
void Configure(const std::filesystem::path& file, const std::string& level = "",
               std::size_t rotateBytes = kRotateBytes);
/// An information line about the run itself (where its data came from), for the log file and
/// a terminal that shows every line, but not for the scenario record: that describes the game
/// alone, the same on every machine.
void RunNote(std::string_view text);
/// Flushes and closes the file sink; the terminal stays.
void Shutdown();

}  // namespace bb::LogSetup
