#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <streambuf>
#include <system_error>

namespace bb {
namespace {

/// What a file that is not a regular file is, after its name.
std::string NotRegular(std::filesystem::file_type type) {
  using T = std::filesystem::file_type;
  switch (type) {
    case T::directory: return "is a folder, not a regular file";
    case T::fifo: return "is a named pipe (FIFO), not a regular file";
    case T::character:
    case T::block: return "is a device, not a regular file";
    case T::socket: return "is a socket, not a regular file";
    default: return "is not a regular file";
  }
}

std::filesystem::file_type TypeOf(mode_t mode) {
  using T = std::filesystem::file_type;
  if (S_ISREG(mode)) return T::regular;
  if (S_ISDIR(mode)) return T::directory;
  if (S_ISFIFO(mode)) return T::fifo;
  if (S_ISCHR(mode)) return T::character;
  if (S_ISBLK(mode)) return T::block;
  if (S_ISSOCK(mode)) return T::socket;
  return T::unknown;
}

/// "33554432 bytes (32 MB)": the exact count, and a rounder one for people.
std::string Bytes(std::uintmax_t n) {
  std::string exact = std::to_string(n) + " bytes";
  if (n >= (1u << 20)) return exact + " (" + std::to_string(n >> 20) + " MB)";
  if (n >= (1u << 10)) return exact + " (" + std::to_string(n >> 10) + " KB)";
  return exact;
}

std::string TooLarge(std::uintmax_t size, std::uintmax_t maxBytes) {
  return "is " + std::to_string(size) + " bytes, more than the limit of " + Bytes(maxBytes);
}

std::string SystemError(const char* what, int error) {
  return std::string(what) + " (" + std::generic_category().message(error) + ")";
}

/// A descriptor closed when this goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  /// Hands the descriptor over to the caller, who closes it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  /// Takes `fd` over, closing what was held before.
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

/// Opens `file` for reading when it is a regular file of at most `maxBytes`; its size goes to
/// `size`. Raises FileReadError.
int OpenRegular(const std::filesystem::path& file, std::uintmax_t maxBytes, std::uintmax_t& size) {
  // A look first, so that a pipe or a device is never opened at all (opening some devices
  // does something). A missing file is left to open(), which says why.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw FileReadError(NotRegular(status.type()));
  // Without blocking: a pipe put in its place since the look would otherwise wait for a
  // writer forever, right here.
  int fd;
  do {
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileReadError(SystemError("cannot be opened", errno));
  Descriptor opened(fd);
  struct stat info{};
  if (::fstat(fd, &info) != 0) throw FileReadError(SystemError("cannot be read", errno));
  if (!S_ISREG(info.st_mode)) throw FileReadError(NotRegular(TypeOf(info.st_mode)));
  size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) throw FileReadError(TooLarge(size, maxBytes));
  // A regular file never blocks, but the reads below should not see the flag either way.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw FileReadError(SystemError("cannot be read", errno));
  return opened.release();
}

/// Reads up to `count` bytes at `out`; 0 at the end of the file. A signal that interrupts the
/// read is not an error. Raises FileReadError.
std::size_t ReadSome(int fd, char* out, std::size_t count) {
  while (true) {
    const ssize_t n = ::read(fd, out, count);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw FileReadError(SystemError("cannot be read", errno));
  }
}

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::uintmax_t size = 0;
  Descriptor fd(OpenRegular(file, maxBytes, size));
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  std::size_t have = 0;
  // The size is only what it was at the look: a file that shrinks ends early, and one that
  // grows is read on, up to the limit and one byte past it to tell.
  while (true) {
    if (have == text.size()) {
      if (text.size() > maxBytes) throw FileReadError("grew past the limit of " + Bytes(maxBytes) + " while it was read");
      const std::uintmax_t room = std::min<std::uintmax_t>(maxBytes - text.size(), 64 * 1024 - 1) + 1;
      text.resize(text.size() + static_cast<std::size_t>(room));
    }
    const std::size_t n = ReadSome(fd.get(), text.data() + have, text.size() - have);
    if (n == 0) break;
    have += n;
  }
  text.resize(have);
  return text;
}

/// Fills the stream from the descriptor a block at a time, stopping at the limit.
class RegularFileStream::Buffer : public std::streambuf {
 public:
  explicit Buffer(std::uintmax_t maxBytes) : left_(maxBytes) {}
  /// Opens `file` with the checks of ReadRegularFile.
  void Open(const std::filesystem::path& file) {
    std::uintmax_t size = 0;
    fd_.reset(OpenRegular(file, left_, size));
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(left_, sizeof block_));
    std::size_t n = 0;
    try {
      n = want == 0 ? 0 : ReadSome(fd_.get(), block_, want);
    } catch (const FileReadError&) {
      n = 0;  // a stream says so by ending; the reader then reports the text as cut short
    }
    left_ -= n;
    setg(block_, block_, block_ + n);
    return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  Descriptor fd_{-1};
  /// Bytes the stream may still give before it ends at the limit.
  std::uintmax_t left_;
  char block_[64 * 1024];
};

RegularFileStream::RegularFileStream(const std::filesystem::path& file, std::uintmax_t maxBytes) : std::istream(nullptr) {
  buffer_ = std::make_unique<Buffer>(maxBytes);
  buffer_->Open(file);
  rdbuf(buffer_.get());
}

RegularFileStream::~RegularFileStream() = default;

}  // namespace bb
