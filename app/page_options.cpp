/*
 * Turns the query of a page's address into run options. ParsePageQuery cuts it at each ampersand,
 * decodes name and value, and checks the value by name. A bad value or unknown name adds a line to
 * refused and leaves the options as they were, and parsing goes on. When scene, level, seed or
 * log-level is repeated, the last valid value wins.
 */
#include "app/page_options.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace bb {
namespace {

/// `text` with its %XX escapes and its "+" (a space in a form's query) decoded; a broken escape
/// stays as it is.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int value = 0;
    // Both hex digits must be there and be read: "%20" gives 32, a space, while in "%2G" reading
    // stops at the G, so the percent sign is copied and the rest follows as plain text.
    if (c == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
      out += static_cast<char>(value);
      i += 2;
    } else {
      out += c == '+' ? ' ' : c;
    }
  }
  return out;
}

/// A whole number from `low` to `high`, or false.
template <typename T>
bool Whole(const std::string& text, T low, T high, T& out) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, leftovers as in "12x" and overflow; out is written only on success.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

PageOptions ParsePageQuery(std::string_view query) {
  PageOptions page;
  RunOptions& o = page.options;
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    // Decoding comes after the cuts, so an escaped "%26" or "%3D" stays part of its name or value.
    const std::string name = Decoded(part.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? Decoded(part.substr(eq + 1)) : "";
    const auto refuse = [&](const std::string& why) { page.refused.push_back("\"" + name + "\" in the address " + why); };
    if (name == "autoplay") {
      if (!hasValue || value == "1" || value == "true")
        o.autoplay = true;
      else if (value != "0" && value != "false")
        refuse("takes no value, or 1 or 0, not \"" + value + "\"");
    } else if (name == "scene") {
      int scene = 0;
      if (Whole(value, 0, 1000, scene))
        o.scene = scene;
      else
        refuse("is a scene's build index from 0 to 1000, not \"" + value + "\"");
    } else if (name == "level") {
      int level = 0;
      if (Whole(value, 1, kMaxLevel, level))
        o.level = level;
      else
        refuse("counts from 1 as on the screens (at most " + std::to_string(kMaxLevel) + "), not \"" + value + "\"");
    } else if (name == "seed") {
      std::uint32_t seed = 0;
      // Both bounds must have the same type for T to be deduced, hence the typed zero.
      if (Whole(value, std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(), seed))
        o.seed = seed;
      else
        refuse("is a whole number from 0 to 4294967295, not \"" + value + "\"");
    } else if (name == "log-level") {
      if (value == "info" || value == "error")
        o.logLevel = value;
      else
        refuse("is info or error, not \"" + value + "\"");
    } else {
      refuse("is not an option of the game (it knows scene, level, seed, autoplay and log-level)");
    }
  }
  return page;
}

}  // namespace bb
