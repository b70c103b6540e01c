// Values read from scene files and scenarios, and the codecs that turn them into fields.
#include "platform/registry.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/json_value.h"
#include "platform/utf8.h"

namespace bb {

namespace {
// Marked noreturn so that AsInt and AsNumber may end in this call without a return statement after
// it.
[[noreturn]] void WrongKind(const char* expected, const Value& v) {
  throw FieldError(std::string("expected ") + expected + ", got " + v.Describe());
}

/// 2^53: up to here a double holds every whole number exactly, so 3.0 may stand for 3; beyond
/// it a "whole" double may be a rounded neighbour of the number that was written.
constexpr double kExactWholeNumbers = 0x1p53;
/// A value in an error line is cut to this many characters, so the line stays readable.
constexpr std::size_t kDescribeLength = 60;
// Counted within kDescribeLength: a long value keeps at most 57 bytes of its own text, and these
// three make up the 60.
constexpr std::string_view kCutMark = "...";
}  // namespace

bool Value::AsBool() const {
  if (!IsBool()) WrongKind("true or false", *this);
  return std::get<bool>(v_);
}
// A double is accepted when it is whole and small enough: 3.0 gives 3, while 2.5 throws. NaN fails
// the floor comparison because it never equals itself, and infinity passes that but fails the
// magnitude test, so neither reaches the cast.
std::int64_t Value::AsInt() const {
  if (IsInt()) return std::get<std::int64_t>(v_);
  if (const double* d = std::get_if<double>(&v_)) {
    if (std::floor(*d) == *d && std::fabs(*d) < kExactWholeNumbers) return static_cast<std::int64_t>(*d);
  }
  WrongKind("a whole number", *this);
}
double Value::AsNumber() const {
  if (IsInt()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (const double* d = std::get_if<double>(&v_)) return *d;
  WrongKind("a number", *this);
}
const std::string& Value::AsText() const {
  if (!IsText()) WrongKind("a text", *this);
  return std::get<std::string>(v_);
}
const Value::List& Value::AsList() const {
  if (!IsList()) WrongKind("a list", *this);
  return std::get<List>(v_);
}
const Value::Map& Value::AsMap() const {
  if (!IsMap()) WrongKind("an object", *this);
  return std::get<Map>(v_);
}
// Unlike the As... readers, this does not throw on a value of another kind: "not a map" and "no
// such key" both give null. The pointer leads into this value's own map, so it must not outlive
// the value or a change to that map.
const Value* Value::Find(std::string_view key) const {
  if (!IsMap()) return nullptr;
  for (auto& [k, v] : std::get<Map>(v_))
    if (k == key) return &v;
  return nullptr;
}
std::string Value::Describe() const {
  // The length is in bytes of the JSON text. CutAt steps back from byte 57 if a multi-byte
  // character would be split there, so a cut text can be slightly shorter than 60.
  std::string s = ValueToJson(*this).dump();
  if (s.size() > kDescribeLength)
    s = std::string(utf8::CutAt(s, kDescribeLength - kCutMark.size())) + std::string(kCutMark);
  return s;
}

// --- Codecs ---------------------------------------------------------------------------------

void ValueCodec<int>::Decode(const Value& v, int& out, RefResolver&) {
  // Read as 64 bits and checked before narrowing, so 2147483648 is an error instead of wrapping to
  // a negative number; `out` is untouched when this throws.
  std::int64_t i = v.AsInt();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    throw FieldError("number out of the 32-bit range: " + v.Describe());
  out = static_cast<int>(i);
}

namespace {
// Reads a list of minCount to maxCount numbers. IsList is tested first so that a wrong kind and a
// wrong length give the same message, naming the shape the caller wants; an item that is not a
// number throws from AsNumber instead.
std::vector<float> Numbers(const Value& v, std::size_t minCount, std::size_t maxCount, const char* shape) {
  if (!v.IsList() || v.AsList().size() < minCount || v.AsList().size() > maxCount)
    throw FieldError(std::string("expected ") + shape + ", got " + v.Describe());
  std::vector<float> out;
  for (auto& item : v.AsList()) out.push_back(static_cast<float>(item.AsNumber()));
  return out;
}
}  // namespace

void ValueCodec<Vec2>::Decode(const Value& v, Vec2& out, RefResolver&) {
  auto n = Numbers(v, 2, 2, "[x, y]");
  out = {n[0], n[1]};
}

void ValueCodec<Vec3>::Decode(const Value& v, Vec3& out, RefResolver&) {
  auto n = Numbers(v, 3, 3, "[x, y, z]");
  out = {n[0], n[1], n[2]};
}

void ValueCodec<Color>::Decode(const Value& v, Color& out, RefResolver&) {
  if (v.IsText()) {
    const std::string& s = v.AsText();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + v.Describe());
    // Channel i takes the two digits at 1 + 2 * i: in "#ff8000", channel 1 reads "80", 128, giving
    // about 0.502. The check above has left only hex digits, so stoi cannot fail here.
    auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    out = {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
    return;
  }
  auto n = Numbers(v, 3, 4, "[r, g, b] or [r, g, b, a]");
  // List components are taken as they are, neither divided by 255 nor clamped, so values above 1
  // pass through.
  out = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

Value EncodeObjectRef(const GameObject* object) {
  // No object is encoded as a default Value, not as a map with an empty "ref".
  if (!object) return Value();
  return Value::Map{{"ref", static_cast<std::int64_t>(object->id())}, {"name", object->name()}};
}

}  // namespace bb
