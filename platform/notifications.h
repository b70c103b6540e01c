#pragma once
/// The device's local notifications: reminders scheduled on a named channel, shown by the
/// system at their firing time even when the game is not running.
#include <string>
#include <string_view>

#include "platform/time.h"

namespace bb {

/// A channel notifications are posted on; the system shows nothing on a channel it does not
/// know.
struct NotificationChannel {
  std::string id;           ///< what notifications name, e.g. "2222"
  std::string name;         ///< shown in the device's settings
  std::string description;  ///< shown in the device's settings
};

/// One scheduled notification.
struct LocalNotification {
  std::string title;
  std::string text;
  LocalDateTime fireTime;  ///< when the system shows it
};

/// The local notification service.
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  /// Registers `channel` (again: its name and description are updated).
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Schedules `notification` on the channel `channelId`. Returns its id, or -1 when the
  /// channel is not registered (one error line; nothing is scheduled).
  virtual int SendNotification(const LocalNotification& notification,
                               std::string_view channelId) = 0;
};

/// The notification service of this run. When none is installed, a stand-in that schedules
/// nothing and logs an error per call answers.
NotificationService& Notifications();
/// Installs the service (the app does this at start-up); nullptr uninstalls it.
void SetNotifications(NotificationService* service);

}  // namespace bb
