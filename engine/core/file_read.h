#pragma once
/// Reading the files the game does not control (scenes, prefabs, scenarios, settings): only
/// regular files, and only up to a size stated by the caller. A named pipe or a device in place
/// of a data file would block the reader or never end, and a file of gigabytes would take
/// minutes and the memory with it; both are refused before a byte is read.
///
/// A symbolic link to a regular file is fine. The file is opened without blocking and its
/// type checked again on the opened descriptor, so a file swapped for a pipe between the look
/// and the open is refused too, never waited on.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

namespace bb {

/// Why a file was not read, in words that follow its name: "is a named pipe (FIFO), not a
/// regular file", "is 70000000 bytes, more than the limit of ...", "cannot be opened (...)".
struct FileReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The whole of `file`, when it is a regular file of at most `maxBytes`. Raises FileReadError.
std::string ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

/// `file` as a stream read in blocks, for a reader that may stop early (the scene catalog
/// reads only the head of each scene). The same checks as ReadRegularFile, made when it opens
/// (raising FileReadError); the stream ends at `maxBytes` even if the file grows meanwhile.
class RegularFileStream : public std::istream {
 public:
  RegularFileStream(const std::filesystem::path& file, std::uintmax_t maxBytes);
  ~RegularFileStream() override;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
};

}  // namespace bb
