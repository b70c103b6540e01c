// The offline local notifications: the daily reminder's channel from the start, one line per
// scheduled notification in the data folder, the record and the log, and what happens when a
// channel is unknown or the file cannot be kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/device_clock.h"
#include "support/outside_helpers.h"
#include "outside/notifications/local_notifications.h"

namespace bb::outside {
namespace {

using testing::CountLogs;
using testing::OfKind;
using testing::ReadJsonLines;
using testing::RecordingScope;
using testing::TempDir;

// Serves both as the set device time and as the base of the fire time, which lets the expected
// lines below be written as constants.
constexpr const char* kScheduledAt = "2026-12-23T09:00:00+01:00";

/// A notification for 24 hours after the device clock's moment, as the calendar schedules it.
LocalNotification Reminder(const std::string& title = "Daily Reward") {
  // The fire time is moved by 24 * 3600 * 1000000 = 86,400,000,000 microseconds, too large for a
  // 32-bit int, hence the LL. The offset is carried over unchanged, so 09:00+01:00 on the 23rd
  // becomes 09:00+01:00 on the 24th.
  const auto now = DeviceTime::ParseRoundTrip(kScheduledAt);
  return {.title = title,
          .text = "Come Back Tomorrow to Get Your Reward.",
          .fireTime = {now->unixMicroseconds + 24LL * 3600 * 1000000, now->offsetMinutes}};
}

class NotificationFile : public ::testing::Test {
 protected:
  // No engine runs here: the set device clock stands still at its moment.
  void SetUp() override { ASSERT_EQ(DeviceClock::Apply(kScheduledAt), std::nullopt); }
  // The device clock is shared by the whole process, so a moment left set would reach the tests
  // that run afterwards.
  void TearDown() override { DeviceClock::Reset(); }

  RecordingScope recording;
  TempDir dir;
};

TEST_F(NotificationFile, TheDailyRewardChannelIsThereFromTheStart) {
  LocalNotifications notifications(dir.Path());
  const auto channels = notifications.Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "2222");
  EXPECT_EQ(channels[0].name, "Daily Reward");
  EXPECT_FALSE(channels[0].description.empty());
  // Accepted notifications get a positive id and refused ones get -1, so this shows that the
  // built-in channel works without being registered.
  EXPECT_GT(notifications.SendNotification(Reminder(), "2222"), 0);
}

// Ids count up across the service, not per channel: the first notification on "news" gets 2.
TEST_F(NotificationFile, EachOneIsALineInTheDataFolderARecordAndALogLine) {
  LocalNotifications notifications(dir.Path());
  EXPECT_EQ(notifications.SendNotification(Reminder(), "2222"), 1);
  notifications.RegisterChannel({.id = "news", .name = "News", .description = "What is new"});
  EXPECT_EQ(notifications.SendNotification(Reminder("Second"), "news"), 2);

  const auto lines = ReadJsonLines(dir.Path() / "notifications.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // Parsing the expected text and dumping it again removes its line breaks and spaces but keeps
  // the key order, so the comparison covers both the values and their order.
  EXPECT_EQ(lines[0].dump(), nlohmann::ordered_json::parse(R"({"id": 1, "channel": "2222",
      "title": "Daily Reward", "text": "Come Back Tomorrow to Get Your Reward.",
      "fire_at": "2026-12-24T09:00:00.0000000+01:00",
      "scheduled_at": "2026-12-23T09:00:00.0000000+01:00"})").dump());
  EXPECT_EQ(lines[1]["id"], 2);
  EXPECT_EQ(lines[1]["channel"], "news");

  const auto records = Recorder::Drain();
  const auto recorded = OfKind(records, "notification");
  ASSERT_EQ(recorded.size(), 2u);
  // The record leaves out the id and the scheduling moment that the file has. The whole object is
  // compared, so an extra field would fail as well.
  EXPECT_EQ(recorded[0], nlohmann::json::parse(R"({"kind": "notification", "title": "Daily Reward",
      "text": "Come Back Tomorrow to Get Your Reward.", "fire_at": "2026-12-24T09:00:00.0000000+01:00",
      "channel": "2222"})"));
  EXPECT_EQ(CountLogs(records, "info", "Notification 1 scheduled on channel 2222"), 1);
  EXPECT_EQ(CountLogs(records, "error", ""), 0);
}

TEST_F(NotificationFile, AnUnknownChannelSchedulesNothing) {
  LocalNotifications notifications(dir.Path());
  EXPECT_EQ(notifications.SendNotification(Reminder(), "3333"), -1);
  EXPECT_EQ(notifications.SendNotification(Reminder(), ""), -1);
  notifications.RegisterChannel({.id = "", .name = "Nameless", .description = ""});
  EXPECT_EQ(notifications.Channels().size(), 1u) << "a channel needs an id";
  // Drained, and the file looked for, before the last send below, which is accepted and would add
  // a record and create the file.
  const auto records = Recorder::Drain();
  EXPECT_EQ(CountLogs(records, "error", "is not registered"), 2);
  EXPECT_EQ(CountLogs(records, "error", "needs an id"), 1);
  EXPECT_TRUE(OfKind(records, "notification").empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "notifications.jsonl"));
  EXPECT_EQ(notifications.SendNotification(Reminder(), "2222"), 1) << "a refusal takes no id";
}

// A known id replaces the channel's details in place, so the count stays at 1 instead of growing
// to 2.
TEST_F(NotificationFile, RegisteringAgainUpdatesTheChannel) {
  LocalNotifications notifications(dir.Path());
  notifications.RegisterChannel({.id = "2222", .name = "Rewards", .description = "Daily"});
  const auto channels = notifications.Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].name, "Rewards");
}

// Losing the file must not disturb the rest: ids still go 1, 2 and both notifications are
// recorded. The blocked folder expects 2 errors because each failed write is reported, one per
// notification.
TEST_F(NotificationFile, WhereNoFileCanBeKeptTheyAreStillRecorded) {
  struct Case {
    const char* name;
    std::filesystem::path dataDir;
    int errors;  // about the file
  };
  const auto blocker = dir.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the data folder should be";
  const Case cases[] = {
      {"no data folder", {}, 0},
      {"a data folder that cannot be made", blocker, 2},
      {"a data folder made on the way", dir.Path() / "new" / "data", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new service for each case, so its ids start at 1 again.
    LocalNotifications notifications(c.dataDir);
    EXPECT_EQ(notifications.SendNotification(Reminder(), "2222"), 1);
    EXPECT_EQ(notifications.SendNotification(Reminder(), "2222"), 2);
    const auto records = Recorder::Drain();
    EXPECT_EQ(OfKind(records, "notification").size(), 2u);
    EXPECT_EQ(CountLogs(records, "error", "cannot write"), c.errors);
    // The || is evaluated before the ?:, so no folder gives 0 lines, the blocked folder with its 2
    // errors gives 0, and the folder made on the way gives 2.
    const std::size_t kept = c.dataDir.empty() || c.errors ? 0u : 2u;
    EXPECT_EQ(ReadJsonLines(notifications.File()).size(), kept);
  }
  // Without a data folder the path is empty, not a bare file name that would land in the working
  // directory.
  EXPECT_TRUE(LocalNotifications({}).File().empty());
}

}  // namespace
}  // namespace bb::outside
