// Text made safe for reports: bad bytes replaced, cuts made between characters.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace bb {
namespace {

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, ValidReplacesEveryByteThatIsNoPartOfAWellFormedCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x8C", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x8C"},  // é € 🍌 stay
      {"B\xE9t", "B" + kR + "t"},                    // a Latin-1 byte
      {"\xC3", kR},                                   // cut after the first byte
      {"\xE2\x82", kR + kR},                          // cut inside a three-byte character
      {"\xC0\xAF", kR + kR},                          // overlong slash
      {"\xED\xA0\x80", kR + kR + kR},                 // a surrogate half
      {"\xF4\x90\x80\x80", kR + kR + kR + kR},        // past U+10FFFF
      {"\xFF\xFE", kR + kR},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8::Valid(in), out) << in;
}

TEST(Utf8, CutAtNeverSplitsACharacter) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a é €: 1 + 2 + 3 bytes
  const std::pair<std::size_t, std::string> cases[] = {
      {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xC3\xA9"}, {4, "a\xC3\xA9"}, {5, "a\xC3\xA9"}, {6, text}, {99, text},
  };
  for (const auto& [bytes, out] : cases) EXPECT_EQ(std::string(utf8::CutAt(text, bytes)), out) << bytes;
}

}  // namespace
}  // namespace bb
