#pragma once
/// The log file: owner-only, regular files only, rotated by size.
#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

namespace bb {

/// Appends the log to `file`; once it passes `rotateBytes` it becomes `name.1.log` (the older
/// ones move up to `name.N.log`, the oldest is dropped) and a fresh file starts. Every file is
/// made the owner's alone (0600), and nothing but a regular file is ever opened or replaced:
/// a FIFO in the file's place would block the game, and a rename over one would hide it.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  /// Opens the file; `openError()` says why it could not be, `rotationError()` why it is not
  /// rotated.
  LogFileSink(std::filesystem::path file, std::size_t rotateBytes, std::size_t rotatedFiles);
  ~LogFileSink() override;
  LogFileSink(const LogFileSink&) = delete;
  LogFileSink& operator=(const LogFileSink&) = delete;

  /// Why the file could not be opened ("it is a FIFO"), or empty.
  const std::string& openError() const { return openError_; }
  /// Which older file's name holds something else than a file, so there is no rotation, or empty.
  const std::string& rotationError() const { return rotationError_; }
  /// The name of the `n`th older file ("bananabrawl.log" -> "bananabrawl.2.log"); 0 is `file`.
  static std::filesystem::path RotatedName(const std::filesystem::path& file, std::size_t n);

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}

 private:
  bool Open(bool truncate);
  void Rotate();

  std::filesystem::path file_;
  std::size_t rotateBytes_;
  std::size_t rotatedFiles_;  ///< 0: the file grows unrotated (an older name is not a file)
  int fd_ = -1;
  std::size_t size_ = 0;
  std::string openError_;
  std::string rotationError_;
};

}  // namespace bb
