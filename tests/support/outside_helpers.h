#pragma once
// Small shared pieces of the stand-in tests: a throwaway data folder, the run's record, and
// reading the JSON-lines files back.
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/recorder.h"
#include "outside/record_sink.h"

namespace bb::outside::testing {

/// The stand-ins report into the run's recorder, as the app wires them.
inline const bool kRecordsGoToTheRecorder = (SetRecordSink(&Recorder::Emit), true);

/// A fresh, empty folder under the system's temp folder, removed again afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("bb-outside-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Turns the record on, empty, for one test, and off again at its end.
class RecordingScope {
 public:
  RecordingScope() {
    Recorder::SetEnabled(true);
    Recorder::Drain();
  }
  ~RecordingScope() { Recorder::SetEnabled(false); }
  RecordingScope(const RecordingScope&) = delete;
  RecordingScope& operator=(const RecordingScope&) = delete;
};

/// The records of `kind` among `records`, in order.
inline std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& records,
                                          std::string_view kind) {
  std::vector<nlohmann::json> out;
  for (const auto& record : records) {
    if (record.value("kind", "") == kind) out.push_back(record);
  }
  return out;
}

/// The "request" of every ad record, in order.
inline std::vector<std::string> AdRequests(const std::vector<nlohmann::json>& records) {
  std::vector<std::string> out;
  for (const auto& record : OfKind(records, "ad")) out.push_back(record["request"]);
  return out;
}

/// How many log lines of `level` contain `text`.
inline int CountLogs(const std::vector<nlohmann::json>& records, std::string_view level,
                     std::string_view text) {
  int count = 0;
  for (const auto& record : OfKind(records, "log")) {
    if (record["level"] == level &&
        record["text"].get<std::string>().find(text) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

/// Every line of a JSON-lines file, parsed keeping member order; empty when there is no file.
inline std::vector<nlohmann::ordered_json> ReadJsonLines(const std::filesystem::path& path) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    out.push_back(nlohmann::ordered_json::parse(line));
  }
  return out;
}

/// A hand-driven clock for paced tests; safe to read from the stand-ins' threads.
class ManualClock {
 public:
  double Now() const { return now_.load(); }
  void Set(double seconds) { now_ = seconds; }
  auto AsClock() {
    return [this] { return Now(); };
  }

 private:
  std::atomic<double> now_{0};
};

}  // namespace bb::outside::testing
