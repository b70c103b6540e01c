#pragma once
/// Parsing JSON from files the game does not control (scenes, prefabs, scenarios) with a cap
/// on nesting. The parser keeps its own stack, but what walks the result afterwards (copies,
/// builders, writers) recurses, so a hostile file nested thousands of levels deep would
/// exhaust the stack there.
#include <nlohmann/json.hpp>

#include <istream>
#include <stdexcept>
#include <string>

namespace bb {

/// Raised when a document nests deeper than allowed; the message says how deep is allowed.
struct NestingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Parses `input` (a stream or a string), refusing nesting of lists and objects deeper than
/// `maxDepth`. Raises NestingError, or nlohmann::json::parse_error for text that is not JSON.
template <class Input>
nlohmann::json ParseJsonNested(Input&& input, int maxDepth) {
  auto cap = [maxDepth](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > maxDepth) throw NestingError("nested deeper than " + std::to_string(maxDepth) + " levels");
    return true;
  };
  return nlohmann::json::parse(std::forward<Input>(input), cap);
}

}  // namespace bb
