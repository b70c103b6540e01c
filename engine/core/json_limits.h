#pragma once
/// Parsing JSON from files the game does not control (scenes, prefabs, scenarios) with a cap
/// on nesting. The parser keeps its own stack, but what walks the result afterwards (copies,
/// builders, writers) recurses, so a hostile file nested thousands of levels deep would
/// exhaust the stack there.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace bb {

/// Raised when a document nests deeper than allowed; the message says how deep is allowed.
struct NestingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Builds a document from the parser's events as nlohmann's own parser does, counting the
/// lists and objects open on the way: one more than `maxDepth` ends the parse. The count is
/// kept here rather than in a parse callback because with a callback nlohmann looks through
/// the whole enclosing container each time a member ends, which makes a file of many
/// siblings cost the square of its size; here every value costs the same.
class NestedJsonBuilder {
 public:
  using json = nlohmann::json;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  /// Builds into `root`; parse errors are raised as nlohmann::json::parse_error.
  NestedJsonBuilder(json& root, int maxDepth) : dom_(root, true), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& text) { return dom_.number_float(v, text); }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t size) {
    Enter();
    return dom_.start_object(size);
  }
  bool key(string_t& k) { return dom_.key(k); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) {
    Enter();
    return dom_.start_array(size);
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return dom_.parse_error(position, token, e);
  }

 private:
  void Enter() {
    if (++depth_ > maxDepth_) throw NestingError("nested deeper than " + std::to_string(maxDepth_) + " levels");
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  /// Lists and objects open at this point of the text.
  int depth_ = 0;
  const int maxDepth_;
};

/// Parses `input` (a stream or a string), refusing nesting of lists and objects deeper than
/// `maxDepth`. Raises NestingError, or nlohmann::json::parse_error for text that is not JSON.
/// Takes time in proportion to the size of the text.
template <class Input>
nlohmann::json ParseJsonNested(Input&& input, int maxDepth) {
  nlohmann::json document;
  NestedJsonBuilder builder(document, maxDepth);
  nlohmann::json::sax_parse(std::forward<Input>(input), &builder);
  return document;
}

}  // namespace bb
