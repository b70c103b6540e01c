#pragma once
/// Start-up of the diagnostic log: console always, plus a file in the data folder once known.
#include <filesystem>
#include <string>

namespace bb::LogSetup {

/// Sends lines to the console and, when `file` is not empty, appends them to that file too.
/// `level` is "info" (both levels), "error" (error lines only) or "off" (none: fuzzing, which
/// makes millions of errors on purpose). Safe to call again.
void Configure(const std::filesystem::path& file, const std::string& level = "info");
/// Flushes and closes the file sink; the console stays.
void Shutdown();

}  // namespace bb::LogSetup
