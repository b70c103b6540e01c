// Cost of preference reads and writes through bb::Prefs on a store file, in batches of
// 10,000 operations. Every write is synced to disk, so the write figures are bound by the
// disk's sync time, not by SQLite.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "platform/prefs.h"

namespace {

constexpr int kOps = 10000;
constexpr int kKeys = 20;  // about as many keys as the game has

class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-prefsbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_ = bb::PrefStore::Open(dir_ / "prefs.sqlite");
    bb::SetCurrentPrefStore(store_.get());
    for (int i = 0; i < kKeys; ++i) keys_.push_back("Key" + std::to_string(i));
  }
  ~TempStore() {
    bb::SetCurrentPrefStore(nullptr);
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Key(int i) const { return keys_[i % kKeys]; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<bb::PrefStore> store_;
  std::vector<std::string> keys_;
};

void BM_PrefWrite(benchmark::State& state) {
  TempStore store;
  int v = 0;
  for (auto _ : state)
    for (int i = 0; i < kOps; ++i) bb::Prefs::SetInt(store.Key(i), ++v);
  state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_PrefWrite)->Unit(benchmark::kMillisecond);

void BM_PrefRead(benchmark::State& state) {
  TempStore store;
  for (int i = 0; i < kKeys; ++i) bb::Prefs::SetInt(store.Key(i), i);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < kOps; ++i) sum += bb::Prefs::GetInt(store.Key(i));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_PrefRead)->Unit(benchmark::kMillisecond);

// What a screen does: read a few values, write one back (ints and texts).
void BM_PrefMixed(benchmark::State& state) {
  TempStore store;
  for (auto _ : state) {
    for (int i = 0; i < kOps; i += 4) {
      const int coins = bb::Prefs::GetInt("TotalCoins");
      benchmark::DoNotOptimize(bb::Prefs::HasKey(store.Key(i)));
      benchmark::DoNotOptimize(bb::Prefs::GetString("SelectedMode"));
      if (i % 8 == 0)
        bb::Prefs::SetInt("TotalCoins", coins + 1);
      else
        bb::Prefs::SetString("SelectedMode", i % 16 ? "Jungle" : "City");
    }
  }
  state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_PrefMixed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
