#pragma once
/// The persistent preference store: 32-bit integers and texts by key. Every write is on disk
/// when the call returns. An absent integer reads as the default (0), an absent text as the
/// default (empty). The store never reports failures to the game; problems are logged.
#include <string>
#include <string_view>

namespace bb::Prefs {

int GetInt(std::string_view key, int defaultValue = 0);
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);

}  // namespace bb::Prefs
