/*
 * Keeps one yes/no setting as a line of text: the writer emits one of two fixed strings and the
 * reader accepts just those, after dropping trailing spaces and line ends. Both use the same
 * constants, so a changed wording makes files already written unreadable.
 */
#include "engine/window/window_memory.h"

#include <fstream>
#include <system_error>

#include "engine/core/file_read.h"
#include "platform/data_files.h"

namespace bb::WindowMemory {
namespace {
constexpr const char* kFullscreen = "fullscreen 1";
constexpr const char* kWindowed = "fullscreen 0";
/// The file holds one short line; anything longer is not ours.
constexpr std::uintmax_t kMaxBytes = 64;
}  // namespace

bool ReadFullscreen(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // Looks at the link itself, so a dangling symlink counts as present and goes on to the read
  // instead of passing for an absent file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
  std::string text;
  try {
    text = ReadRegularFile(file, kMaxBytes);
  } catch (const FileReadError& e) {
    if (error) *error = file.string() + " " + e.what() + "; opening windowed";
    return false;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // The whole text must match: "fullscreen 10" or an empty file falls through to the error.
  if (text == kFullscreen) return true;
  if (text == kWindowed) return false;
  if (error) *error = file.string() + " says neither \"" + kFullscreen + "\" nor \"" + kWindowed + "\"; opening windowed";
  return false;
}

std::string WriteFullscreen(const std::filesystem::path& file, bool fullscreen) {
  if (file.has_parent_path())
    if (std::string why = DataFiles::PrepareFolder(file.parent_path()); !why.empty()) return why;
  // Comes before the stream, which would itself create a missing file with default permissions.
  if (std::string why = DataFiles::PrepareFile(file); !why.empty()) return why;
  std::ofstream out(file, std::ios::trunc);
  out << (fullscreen ? kFullscreen : kWindowed) << "\n";
  // Closing flushes the buffer, so a full disk may show only here; the test below also catches a
  // failed open.
  out.close();
  if (!out) return "cannot write " + file.string();
  return {};
}

}  // namespace bb::WindowMemory
