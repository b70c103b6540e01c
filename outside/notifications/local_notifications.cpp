/*
 * Checks a notification's channel, numbers it, and passes it on as a line in the file, a log line
 * and a record; nothing here shows it when its time comes. One mutex covers the channels, the id
 * counter and the file, so lines are written in the order of their ids. The record sink is called
 * after the mutex is released.
 */
#include "outside/notifications/local_notifications.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "outside/record_sink.h"
#include "platform/data_files.h"
#include "platform/log.h"
#include "platform/time.h"

namespace bb::outside {

LocalNotifications::LocalNotifications(const std::filesystem::path& dataDir)
    : file_(dataDir.empty() ? std::filesystem::path{} : dataDir / kFileName) {
  // Done in the constructor so that no caller can come first: SendNotification refuses an unknown
  // channel with -1.
  RegisterChannel({.id = kDailyRewardChannel,
                   .name = "Daily Reward",
                   .description = "A reminder when the next daily reward can be claimed"});
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("Notifications: a channel needs an id; not registered");
    return;
  }
  std::lock_guard lock(mutex_);
  const auto known = std::find_if(channels_.begin(), channels_.end(),
                                  [&](const NotificationChannel& c) { return c.id == channel.id; });
  // A known id is updated in place, so it keeps its position and is not listed twice.
  if (known != channels_.end()) {
    *known = channel;
  } else {
    channels_.push_back(channel);
  }
}

std::vector<NotificationChannel> LocalNotifications::Channels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

int LocalNotifications::SendNotification(const LocalNotification& notification,
                                         std::string_view channelId) {
  const std::string channel(channelId);
  // Formatted once, so the file, the log and the record carry the same text.
  const std::string fireAt = DeviceTime::FormatRoundTrip(notification.fireTime);
  int id;
  bool stored = true;
  {
    std::lock_guard lock(mutex_);
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == channel; });
    if (!known) {
      id = -1;
    } else {
      // The number is used up even when the write below fails: if 3 cannot be stored, the call
      // still returns 3 and the next notification gets 4.
      id = nextId_++;
      nlohmann::ordered_json line;
      line["id"] = id;
      line["channel"] = channel;
      line["title"] = notification.title;
      line["text"] = notification.text;
      line["fire_at"] = fireAt;
      line["scheduled_at"] = DeviceTime::FormatRoundTrip(DeviceTime::Now());
      // Texts from the game are not checked for valid UTF-8; broken bytes become U+FFFD.
      if (!file_.empty()) {
        stored = Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
      }
    }
  }
  if (id < 0) {
    Log::Error("Notifications: channel '" + channel + "' is not registered; '" + notification.title +
               "' is not scheduled");
    return -1;
  }
  Log::Info("Notification " + std::to_string(id) + " scheduled on channel " + channel + " for " + fireAt +
            ": " + notification.title);
  if (!stored) {
    Log::Error("Notifications: cannot write " + file_.string() + "; notification " + std::to_string(id) +
               " is not stored");
  }
  Record({{"kind", "notification"},
          {"title", notification.title},
          {"text", notification.text},
          {"fire_at", fireAt},
          {"channel", channel}});
  return id;
}

bool LocalNotifications::Append(const std::string& line) {
  std::error_code ignored;
  // An error here is ignored because a missing folder shows up at the latest when the file fails
  // to open.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
  if (const std::string reason = DataFiles::PrepareFile(file_); !reason.empty()) {
    Log::Error("Notifications: " + file_.string() + ": " + reason);
    return false;
  }
  std::ofstream out(file_, std::ios::app);
  if (!out.is_open()) return false;
  out << line << '\n';
  // Flushing before the check lets a failed write, such as on a full disk, show in good(); left to
  // the destructor it would go unnoticed.
  out.flush();
  return out.good();
}

}  // namespace bb::outside
