#include "platform/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

#include "engine/core/log_file.h"
#include "engine/core/log_setup.h"
#include "engine/core/recorder.h"

namespace bb {
namespace {

/// The two places a line goes besides the record: the terminal shows what a person at it
/// should see, the file keeps the whole story.
struct Outputs {
  std::shared_ptr<spdlog::logger> terminal;
  std::shared_ptr<spdlog::logger> file;  ///< null until a file is known, or when it cannot be
  bool terminalShowsAll = false;         ///< routine lines too (--log-level info)
};

std::mutex g_mutex;
Outputs g_outputs;

std::shared_ptr<spdlog::logger> TerminalLogger(spdlog::level::level_enum level) {
  auto logger = std::make_shared<spdlog::logger>("bananabrawl", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->set_level(level);
  return logger;
}

Outputs Current() {
  std::lock_guard lock(g_mutex);
  // Before the log is set up (settings read at start-up, tests): real errors on the terminal.
  if (!g_outputs.terminal) g_outputs.terminal = TerminalLogger(spdlog::level::err);
  return g_outputs;
}

enum class Kind { Info, Error, Event };

void Write(Kind kind, std::string_view text, bool recorded = true) {
  const bool errorLevel = kind != Kind::Info;
  if (recorded) Recorder::Emit({{"kind", "log"}, {"level", errorLevel ? "error" : "info"}, {"text", std::string(text)}});
  const Outputs out = Current();
  const auto level = errorLevel ? spdlog::level::err : spdlog::level::info;
  if (out.file) out.file->log(level, "{}", text);
  if (kind == Kind::Error || out.terminalShowsAll) out.terminal->log(level, "{}", text);
}

}  // namespace

namespace Log {
void Info(std::string_view text) { Write(Kind::Info, text); }
void Error(std::string_view text) { Write(Kind::Error, text); }
void Event(std::string_view text) { Write(Kind::Event, text); }
}  // namespace Log

namespace LogSetup {

void Configure(const std::filesystem::path& file, const std::string& level, std::size_t rotateBytes) {
  const bool off = level == "off";
  Outputs out;
  out.terminalShowsAll = level == "info";
  out.terminal = TerminalLogger(off ? spdlog::level::off : out.terminalShowsAll ? spdlog::level::info : spdlog::level::err);
  std::string fileError, rotationError;
  if (!file.empty() && !off) {
    try {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
      auto sink = std::make_shared<LogFileSink>(file, rotateBytes, kRotatedFiles);
      fileError = sink->openError();
      rotationError = sink->rotationError();
      if (fileError.empty()) {
        out.file = std::make_shared<spdlog::logger>("bananabrawl", sink);
        out.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        out.file->set_level(level == "error" ? spdlog::level::err : spdlog::level::info);
      }
    } catch (const std::exception& e) {
      fileError = e.what();
    }
  }
  {
    std::lock_guard lock(g_mutex);
    g_outputs = out;
  }
  if (!fileError.empty())
    Log::Error("Cannot open the log file " + file.string() + ": " + fileError + "; logging to the console only");
  if (!rotationError.empty()) Log::Error(rotationError);
}

void RunNote(std::string_view text) { Write(Kind::Info, text, false); }

void Shutdown() {
  std::lock_guard lock(g_mutex);
  if (g_outputs.file) g_outputs.file->flush();
  g_outputs.file.reset();
}

}  // namespace LogSetup
}  // namespace bb
