/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor open for the
 * object's life. Closing it in the destructor gives the folder up. A file that cannot be prepared,
 * opened or locked is logged and leaves fd_ at -1, while a lock held elsewhere throws.
 */
#include "app/data_folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/data_files.h"
#include "platform/log.h"

namespace bb {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  const std::string where = "\"" + folder.string() + "\"";
  if (const std::string reason = DataFiles::PrepareFile(file); !reason.empty()) {
    Log::Error("Cannot lock the data folder " + where + " (" + file.filename().string() + ": " + reason +
               "); another game could use it at the same time");
    return;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Log::Error("Cannot lock the data folder " + where + ": " + std::strerror(errno) +
               "; another game could use it at the same time");
    return;
  }
  // flock, not a pid file: the kernel lets go of it when the holder ends however it ends.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may change errno; the close itself has to come before the throw,
    // since no destructor runs for a constructor that throws.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      throw DataFolderInUse("Another Banana Brawl is running with the data folder " + where +
                            "; close it first, or give this one another --data-dir");
    Log::Error("Cannot lock the data folder " + where + ": " + std::strerror(error) +
               "; another game could use it at the same time");
    return;
  }
  fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace bb
