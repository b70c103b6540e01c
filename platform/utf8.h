#pragma once
/// Text that crosses into reports and logs must be valid UTF-8 (implemented by the engine): a cut in the middle of a
/// character or a byte from a Latin-1 file would make a JSON writer refuse the whole report.
#include <cstddef>
#include <string>
#include <string_view>

namespace bb::utf8 {

/// `text` with every byte that does not belong to a well-formed UTF-8 character replaced by
/// U+FFFD (the replacement character).
std::string Valid(std::string_view text);
/// At most `maxBytes` of `text`, cut at a character boundary (never inside a character).
std::string_view CutAt(std::string_view text, std::size_t maxBytes);

}  // namespace bb::utf8
