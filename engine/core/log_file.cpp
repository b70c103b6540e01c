#include "engine/core/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/data_files.h"

namespace bb {

std::filesystem::path LogFileSink::RotatedName(const std::filesystem::path& file, std::size_t n) {
  if (n == 0) return file;
  return file.parent_path() / (file.stem().string() + "." + std::to_string(n) + file.extension().string());
}

LogFileSink::LogFileSink(std::filesystem::path file, std::size_t rotateBytes, std::size_t rotatedFiles)
    : file_(std::move(file)), rotateBytes_(rotateBytes), rotatedFiles_(rotatedFiles) {
  // The older files are checked once here: renaming over a FIFO or a device would put it out
  // of the way unseen, and over a folder would fail at every rotation. Such a name is one
  // line, and the file then grows as one.
  for (std::size_t n = 1; n <= rotatedFiles_; ++n) {
    const std::filesystem::path older = RotatedName(file_, n);
    if (std::string why = DataFiles::NotRegular(older); !why.empty()) {
      rotationError_ = older.string() + ": " + why + "; the log is not rotated";
      rotatedFiles_ = 0;
      break;
    }
    std::error_code ignored;
    if (std::filesystem::exists(older, ignored))
      std::filesystem::permissions(older, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   ignored);
  }
  if (!Open(false)) rotatedFiles_ = 0;
}

LogFileSink::~LogFileSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool LogFileSink::Open(bool truncate) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Non-blocking, so a FIFO in the file's place answers at once; checked on what was opened.
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (truncate ? O_TRUNC : 0);
  const int fd = ::open(file_.c_str(), flags, 0600);
  if (fd < 0) {
    // A FIFO without a reader refuses a non-blocking writer (ENXIO): say what stands there.
    const std::string why = std::strerror(errno);
    openError_ = DataFiles::NotRegular(file_);
    if (openError_.empty()) openError_ = why;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    openError_ = DataFiles::NotRegular(file_);
    if (openError_.empty()) openError_ = "not a regular file";
    return false;
  }
  // Back to blocking writes: a full disk should make a short write, not a busy loop.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::fchmod(fd, 0600);
  fd_ = fd;
  size_ = static_cast<std::size_t>(st.st_size);
  return true;
}

void LogFileSink::Rotate() {
  ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  for (std::size_t n = rotatedFiles_; n > 0; --n) {
    const std::filesystem::path from = RotatedName(file_, n - 1), to = RotatedName(file_, n);
    if (!std::filesystem::exists(from, ec)) continue;
    // Only regular files are moved or replaced, even if something else came since the start.
    if (!DataFiles::NotRegular(from).empty() || !DataFiles::NotRegular(to).empty()) break;
    std::filesystem::rename(from, to, ec);
    if (ec) break;
  }
  // A rotation that could not be made still starts the file afresh, so it stays in its bound.
  Open(true);
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& msg) {
  if (fd_ < 0) return;
  spdlog::memory_buf_t line;
  formatter_->format(msg, line);
  if (rotatedFiles_ > 0 && size_ > 0 && size_ + line.size() > rotateBytes_) {
    Rotate();
    if (fd_ < 0) return;
  }
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t wrote = ::write(fd_, data, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // a full disk: the line is lost, the game goes on
    data += wrote;
    left -= static_cast<std::size_t>(wrote);
    size_ += static_cast<std::size_t>(wrote);
  }
}

}  // namespace bb
