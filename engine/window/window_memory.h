#pragma once
/// What the window remembers across launches: whether it was fullscreen. Kept in a small text
/// file of its own in the data folder (not among the game's stored preferences, which are the
/// game's, not the desktop window's), written when the player switches and read when the
/// window opens.
#include <filesystem>
#include <string>

namespace bb::WindowMemory {

/// The file's name in the data folder.
inline constexpr const char* kFileName = "window.txt";

/// Whether `file` says the window was fullscreen. An absent file says windowed; a file that
/// cannot be read or says something else says windowed too, with why in `error`.
bool ReadFullscreen(const std::filesystem::path& file, std::string* error);

/// Writes `fullscreen` to `file` (creating it, and its folder, the owner's alone); why it
/// could not, or an empty text.
std::string WriteFullscreen(const std::filesystem::path& file, bool fullscreen);

}  // namespace bb::WindowMemory
