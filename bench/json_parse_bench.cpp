// Parse time per MB of scene-like JSON through the game's reader (ParseJsonNested with the
// scenes' nesting cap), for 1, 10 and 100 MB made in memory: a scene of many sibling objects
// written one value per line, as the shipped scenes are.
//  - Reader: the reader the game uses;
//  - Callback: the reader as it was before, capping the nesting with nlohmann's parse
//    callback, kept here as the baseline. With a callback, nlohmann looks through the whole
//    enclosing list each time an object ends, so its time grows with the square of the
//    number of objects (100 MB, some 230,000 objects, takes seconds per run).
// The bytes processed are reported, so the output gives MB/s directly. Compare the two
// interleaved:
//   build/json/bench/json_parse_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/json_limits.h"
#include "engine/scenes/scene_reader.h"

namespace {
using nlohmann::json;

/// The reader before: nesting capped by a parse callback.
json ParseWithCallback(const std::string& text, int maxDepth) {
  auto cap = [maxDepth](int depth, json::parse_event_t, json&) {
    if (depth > maxDepth) throw bb::NestingError("nested deeper than " + std::to_string(maxDepth) + " levels");
    return true;
  };
  return json::parse(text, cap);
}

/// A scene of about `megabytes` MB: a head, then objects with a pose, children and
/// components with fields, one value per line. Made once per size.
const std::string& SceneText(int megabytes) {
  static std::map<int, std::string> made;
  std::string& text = made[megabytes];
  if (!text.empty()) return text;
  const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
  json object = {{"name", "Crate"},
                 {"tag", "Obstacle"},
                 {"position", {1.5, 0, -2.25}},
                 {"rotation", {0, 90, 0}},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"fields", {{"shape", "cube"}, {"color", "#8b5a2b"}}}},
                   {{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}, {"isTrigger", false}}}}}},
                 {"children", {{{"name", "Lid"}, {"position", {0, 0.5, 0}}}}}};
  text = "{\n \"format\": 1,\n \"index\": 0,\n \"name\": \"Bench\",\n \"objects\": [\n";
  for (int i = 0; text.size() < target; ++i) {
    object["name"] = "Crate " + std::to_string(i);
    if (i > 0) text += ",\n";
    text += object.dump(1);
  }
  text += "\n ]\n}\n";
  return text;
}

template <json (*Parse)(const std::string&, int)>
void Run(benchmark::State& state) {
  const std::string& text = SceneText(static_cast<int>(state.range(0)));
  std::size_t objects = 0;
  for (auto _ : state) {
    json document = Parse(text, bb::kMaxSceneNesting);
    objects = document["objects"].size();
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["objects"] = static_cast<double>(objects);
}

json ParseReader(const std::string& text, int maxDepth) { return bb::ParseJsonNested(text, maxDepth); }

void Reader(benchmark::State& state) { Run<ParseReader>(state); }
void Callback(benchmark::State& state) { Run<ParseWithCallback>(state); }

/// 1, 10 and 100 MB, in milliseconds of real time, with the shortest and longest repetition
/// beside the library's mean and median.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Arg(1)
      ->Arg(10)
      ->Arg(100);
}

BENCHMARK(Reader)->Apply(Sizes);
BENCHMARK(Callback)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
