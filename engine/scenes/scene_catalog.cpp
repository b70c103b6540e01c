/*
 * Lists a folder's scenes by reading just enough of each file to learn its index, name and format.
 * ScanSceneFolder gathers and sorts the paths and hands each to ReadSceneHead, which streams the
 * file through HeadReader; a callback returning false stops the parser. Values are kept raw while
 * parsing and checked afterwards, so an error can name the file and quote the value.
 */
#include "engine/scenes/scene_catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/file_read.h"
#include "engine/scenes/scene_format.h"
#include "engine/scenes/scene_reader.h"
#include "platform/log.h"

namespace bb {
namespace {
using json = nlohmann::json;

/// Listens to the parser until the head is known, then stops it: the top-level "index",
/// "name" and "format" are kept, anything nested is skipped without being built, and the
/// first top-level "objects" (or the end of the document) ends the head.
class HeadReader : public json::json_sax_t {
 public:
  // An empty optional means the member was never met, while a written null is held as a JSON null;
  // so "index": null is refused later as a bad value, not reported as absent.
  std::optional<json> index, name, format;
  std::string error;
  bool headRead = false;
  bool notAnObject = false;

  bool null() override { return Scalar(json(nullptr)); }
  bool boolean(bool v) override { return Scalar(json(v)); }
  bool number_integer(number_integer_t v) override { return Scalar(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Scalar(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Scalar(json(v)); }
  bool string(string_t& v) override { return Scalar(json(v)); }
  bool binary(binary_t&) override { return Scalar(json(nullptr)); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    // Keys inside nested values are met at depth 2 or more, so an "index" or "objects" in there
    // neither fills a slot nor ends the head.
    if (depth_ != 1) return true;
    if (k == "objects") return Stop();
    member_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    return false;
  }

 private:
  bool Stop() {
    // False ends the parse just as an error does; headRead is what tells the two apart.
    headRead = true;
    return false;
  }
  std::optional<json>* Slot() {
    if (depth_ != 1) return nullptr;
    if (member_ == "index") return &index;
    if (member_ == "name") return &name;
    if (member_ == "format") return &format;
    return nullptr;
  }
  bool Scalar(json v) {
    if (depth_ == 0) {
      notAnObject = true;
      return false;
    }
    if (auto* slot = Slot()) *slot = std::move(v);
    return index && name && format ? Stop() : true;
  }
  bool Open(json empty) {
    if (depth_ == 0 && !empty.is_object()) {
      notAnObject = true;
      return false;
    }
    if (auto* slot = Slot()) *slot = std::move(empty);  // a list or object where a value belongs
    // Raised only after Slot, which answers at depth 1 alone; scalars inside the container then
    // find no slot and are dropped.
    ++depth_;
    return true;
  }
  bool Close() {
    if (--depth_ == 0) return Stop();  // the document ended within its head
    return true;
  }

  int depth_ = 0;
  std::string member_;
};
}  // namespace

SceneEntry ReadSceneHead(const std::filesystem::path& file) {
  const std::string where = "Scene file " + file.string();
  // Through the checked stream: a pipe named like a scene would otherwise hold the start-up
  // forever, and a scene too large to load is better left out of the catalog at once.
  std::optional<RegularFileStream> in;
  try {
    in.emplace(file, kMaxSceneFileBytes);
  } catch (const FileReadError& e) {
    throw std::runtime_error(where + " " + e.what());
  }
  HeadReader head;
  json::sax_parse(*in, &head);
  // Tested first because such a file also leaves headRead false and would get the vaguer message
  // below.
  if (head.notAnObject) throw std::runtime_error(where + " is not a JSON object");
  if (!head.headRead)
    throw std::runtime_error(where + " cannot be read: " + (head.error.empty() ? "the head is incomplete" : head.error));
  try {
    CheckSceneFormat(head.format ? &*head.format : nullptr, false);
  } catch (const std::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
  if (!head.index) throw std::runtime_error(where + " has no build index (\"index\" before \"objects\")");
  // A float such as 2.0 is refused too. An unsigned value beyond the 64-bit signed range turns
  // negative in get and fails the first bound; 2147483648 fails the second, so the later get<int>
  // cannot overflow.
  if (!head.index->is_number_integer() || head.index->get<std::int64_t>() < 0 ||
      head.index->get<std::int64_t>() > std::numeric_limits<int>::max())
    throw std::runtime_error(where + ": \"index\" must be a whole number 0 or more, got " + head.index->dump());
  if (head.name && !head.name->is_string())
    throw std::runtime_error(where + ": \"name\" must be a text, got " + head.name->dump());
  SceneEntry entry;
  entry.file = file;
  entry.index = head.index->get<int>();
  // A scene without a name gets an empty one, which FindScene by name never matches; it is reached
  // by index.
  entry.name = head.name ? head.name->get<std::string>() : std::string();
  return entry;
}

std::vector<SceneEntry> ScanSceneFolder(const std::filesystem::path& dir) {
  std::vector<SceneEntry> catalog;
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return catalog;
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified, so sorting decides which twin wins: if a.json and b.json both
  // have index 2, a.json stays.
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    try {
      SceneEntry e = ReadSceneHead(file);
      bool twin = std::any_of(catalog.begin(), catalog.end(), [&](const SceneEntry& c) { return c.index == e.index; });
      if (twin) {
        Log::Error("Scene file " + file.string() + ": build index " + std::to_string(e.index) + " is used twice; ignored");
        continue;
      }
      catalog.push_back(std::move(e));
    } catch (const std::exception& ex) {
      Log::Error(std::string(ex.what()) + "; left out of the scenes");
    }
  }
  return catalog;
}

}  // namespace bb
