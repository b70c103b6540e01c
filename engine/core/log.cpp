#include "platform/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

#include "engine/core/log_setup.h"
#include "platform/data_files.h"
#include "engine/core/recorder.h"

namespace bb {
namespace {

std::mutex g_mutex;
std::shared_ptr<spdlog::logger> g_logger;

std::shared_ptr<spdlog::logger> Logger() {
  std::lock_guard lock(g_mutex);
  if (!g_logger) {
    g_logger = std::make_shared<spdlog::logger>("bananabrawl",
                                                std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    g_logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  }
  return g_logger;
}

void Write(spdlog::level::level_enum level, std::string_view text) {
  Recorder::Emit({{"kind", "log"}, {"level", level == spdlog::level::err ? "error" : "info"},
                  {"text", std::string(text)}});
  Logger()->log(level, "{}", text);
}

}  // namespace

namespace Log {
void Info(std::string_view text) { Write(spdlog::level::info, text); }
void Error(std::string_view text) { Write(spdlog::level::err, text); }
}  // namespace Log

namespace LogSetup {

void Configure(const std::filesystem::path& file, const std::string& level) {
  std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  std::string fileError;
  if (!file.empty()) {
    try {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      // Made the owner's alone, and never opened when something other than a file stands in
      // its place (a FIFO would block the start-up until someone reads it).
      fileError = DataFiles::PrepareFile(file);
      if (fileError.empty()) sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string()));
    } catch (const std::exception& e) {
      fileError = e.what();
    }
  }
  auto logger = std::make_shared<spdlog::logger>("bananabrawl", sinks.begin(), sinks.end());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  logger->set_level(level == "off" ? spdlog::level::off : level == "error" ? spdlog::level::err : spdlog::level::info);
  logger->flush_on(spdlog::level::info);
  {
    std::lock_guard lock(g_mutex);
    g_logger = logger;
  }
  if (!fileError.empty())
    Log::Error("Cannot open the log file " + file.string() + ": " + fileError + "; logging to the console only");
}

void Shutdown() {
  std::lock_guard lock(g_mutex);
  if (g_logger) g_logger->flush();
  g_logger.reset();
}

}  // namespace LogSetup
}  // namespace bb
