#pragma once
// A test fixture that gives each test an empty preference store of its own, in a fresh temp
// folder, as the store bb::Prefs uses; the previous store is current again afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/pref_store.h"

namespace bb {

class FreshPrefStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bb-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    store_ = PrefStore::Open(dir_ / "prefs.sqlite");
    ASSERT_FALSE(store_->InMemory());
    previous_ = CurrentPrefStore();
    SetCurrentPrefStore(store_.get());
  }
  void TearDown() override {
    SetCurrentPrefStore(previous_);
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
  std::unique_ptr<PrefStore> store_;
  PrefStore* previous_ = nullptr;
};

}  // namespace bb
