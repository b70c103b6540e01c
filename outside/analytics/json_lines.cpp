/*
 * Turns an event into one line of JSON and appends it to a file that is opened at the first line
 * and then kept open. The time stamp and the JSON text are made before the lock is taken, so
 * threads wait for one another just during the write. Two threads appending at once may therefore
 * leave their lines slightly out of time order.
 */
#include "outside/analytics/json_lines.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/data_files.h"
#include "platform/log.h"

namespace bb::outside {

std::string IsoUtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder is the part below a second: 5123 ms since the epoch gives 123, printed as .123.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills the caller's struct; plain gmtime may share one buffer between threads.
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

void JsonLinesFile::Append(std::string_view name, nlohmann::ordered_json params) {
  if (path_.empty()) return;
  nlohmann::ordered_json line;
  line["time"] = IsoUtcNow();
  line["name"] = std::string(name);
  line["params"] = std::move(params);
  // Texts from the game are not checked for valid UTF-8; broken bytes become U+FFFD rather
  // than an exception in the middle of a frame.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  std::lock_guard lock(mutex_);
  if (!out_.is_open()) {
    std::error_code error;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
    if (const std::string reason = DataFiles::PrepareFile(path_); !reason.empty()) {
      if (!reportedFailure_) Log::Error("Cannot write the event file " + path_.string() + ": " + reason);
      reportedFailure_ = true;
      return;
    }
    out_.open(path_, std::ios::app);
  }
  if (out_.is_open()) {
    out_ << text << '\n';
    out_.flush();
  }
  // After a failure the stream is closed and its error flags cleared, so the next line prepares
  // and opens the file again and writing can resume.
  if (!out_.good()) {
    if (!reportedFailure_) Log::Error("Cannot write the event file " + path_.string());
    reportedFailure_ = true;
    out_.close();
    out_.clear();
  }
}

}  // namespace bb::outside
