#include "outside/record_sink.h"

#include <memory>
#include <mutex>

namespace bb::outside {
namespace {
std::mutex g_mutex;
// Held by shared pointer so a record sent while the sink is swapped uses a whole one.
std::shared_ptr<const RecordSink> g_sink;
}  // namespace

void SetRecordSink(RecordSink sink) {
  auto next = sink ? std::make_shared<const RecordSink>(std::move(sink)) : nullptr;
  std::lock_guard lock(g_mutex);
  g_sink = std::move(next);
}

void Record(nlohmann::json record) {
  std::shared_ptr<const RecordSink> sink;
  {
    std::lock_guard lock(g_mutex);
    sink = g_sink;
  }
  if (sink) (*sink)(std::move(record));
}

}  // namespace bb::outside
