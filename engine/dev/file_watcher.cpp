#include "engine/dev/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/log.h"

namespace bb::dev {
namespace {
/// What counts as a change: a file written and closed or written to (a save in place), moved
/// in or made (an editor that writes a copy and renames it over the old one), or removed.
constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE;
}  // namespace

FolderWatcher::FolderWatcher() {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) Log::Error(std::string("Hot reload: cannot watch files: ") + std::strerror(errno));
}

FolderWatcher::~FolderWatcher() {
  if (fd_ >= 0) close(fd_);
}

bool FolderWatcher::Watch(const std::filesystem::path& folder) {
  if (fd_ < 0) return false;
  const std::filesystem::path normal = folder.lexically_normal();
  for (auto& [wd, watched] : folders_)
    if (watched == normal) return true;
  const int wd = inotify_add_watch(fd_, normal.c_str(), kChanges | IN_ONLYDIR);
  if (wd < 0) {
    Log::Error("Hot reload: cannot watch the folder \"" + normal.string() + "\": " + std::strerror(errno));
    return false;
  }
  folders_[wd] = normal;
  return true;
}

std::set<std::filesystem::path> FolderWatcher::TakeChanges() {
  std::set<std::filesystem::path> changed;
  if (fd_ < 0) return changed;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more now
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->len == 0 || (event->mask & IN_ISDIR)) continue;
      auto folder = folders_.find(event->wd);
      if (folder != folders_.end()) changed.insert(folder->second / event->name);
    }
  }
  return changed;
}

void QuietSpell::Note(const std::set<std::filesystem::path>& changed, double now) {
  if (changed.empty()) return;
  pending_.insert(changed.begin(), changed.end());
  last_ = now;
}

std::set<std::filesystem::path> QuietSpell::TakeSettled(double now) {
  if (pending_.empty() || now - last_ < quiet_) return {};
  return std::exchange(pending_, {});
}

}  // namespace bb::dev
