#pragma once
/// The files a run keeps in its data folder (the store, the log, the event and notification
/// files): the owner's alone, since they hold the player's ad and play records, and regular
/// files only, since opening a FIFO or a device in their place would block the game or feed it
/// endless bytes.
#include <filesystem>
#include <string>

namespace bb::DataFiles {

/// Creates `folder` when it is absent, readable by its owner only (0700); missing parents are
/// made as usual. Returns why it cannot be used, or an empty text.
std::string PrepareFolder(const std::filesystem::path& folder);

/// Makes `file` safe to open: creates it empty, readable and writable by its owner only
/// (0600), when it is absent, and refuses anything but a regular file in its place (a FIFO, a
/// device, a socket, a folder), without ever blocking on it. A link to a regular file is
/// fine. Returns why it cannot be used, or an empty text.
std::string PrepareFile(const std::filesystem::path& file);

/// Why `file` cannot be used as a regular file ("it is a FIFO"), or an empty text when it is
/// one or is absent. Creates nothing.
std::string NotRegular(const std::filesystem::path& file);

}  // namespace bb::DataFiles
