#pragma once
/// The offline local notification service. It keeps the registered channels, and stores each
/// scheduled notification as one JSON line in notifications.jsonl in the data folder (where a
/// device would hand it to the system), with an info line in the log and a record for the run.
/// The game's daily reminder channel "2222" is registered from the start: a channel nobody
/// registered would silently swallow every reminder.
///
/// A line holds the id, channel, title, text, the firing time and the moment it was scheduled
/// (both in the device clock's round-trip form). A file that cannot be written is one error
/// line per lost notification; the notification is still logged and recorded. No data folder
/// (an empty path) keeps no file.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications.h"

namespace bb::outside {

class LocalNotifications final : public NotificationService {
 public:
  /// The channel of the daily reward reminder, registered at construction.
  static constexpr const char* kDailyRewardChannel = "2222";
  /// The file's name in the data folder.
  static constexpr const char* kFileName = "notifications.jsonl";

  /// Stores notifications in `dataDir`/notifications.jsonl (no file when `dataDir` is empty).
  explicit LocalNotifications(const std::filesystem::path& dataDir);

  /// A channel without an id is one error line and registers nothing.
  void RegisterChannel(const NotificationChannel& channel) override;
  /// Returns 1 for the first notification, then one more each time; -1 (one error line,
  /// nothing stored) for a channel that is not registered.
  int SendNotification(const LocalNotification& notification, std::string_view channelId) override;

  /// The registered channels, in the order they were first registered.
  std::vector<NotificationChannel> Channels() const;
  /// Where the notifications go; empty when no file is kept.
  const std::filesystem::path& File() const { return file_; }

 private:
  /// Appends `line` to the file; false when it could not be written.
  bool Append(const std::string& line);  // mutex_ held

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::vector<NotificationChannel> channels_;
  int nextId_ = 1;
};

}  // namespace bb::outside
