#pragma once
/// The persistent preference store: 32-bit integers and texts by key. Every write is on disk
/// when the call returns. An absent integer reads as the default (0), an absent text as the
/// default (empty). The store never reports failures to the game; problems are logged.
///
/// A change that the game makes as one step (a claim, a win, an unlock, the first-run values)
/// runs inside Atomically(): after a crash or a kill all of its writes are saved, or none.
#include <functional>
#include <string>
#include <string_view>

namespace bb::Prefs {

int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
/// Runs `change` as one step: its writes are saved together when it returns, or none of them
/// is. Reads inside see the step's own writes; a step inside another joins it. Returns true
/// when the step was saved.
bool Atomically(const std::function<void()>& change);

}  // namespace bb::Prefs
