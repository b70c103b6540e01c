/*
 * Converts loosely typed Values to and from C++ fields, and maps component types to tables of
 * fields and operations that can be reached by name. The As... accessors throw FieldError on a
 * wrong kind and the codecs build on them, so bad input ends in a readable error. Types enter the
 * global TypeRegistry through Add; lookups then walk from a type up through its bases. Event lists
 * join both halves: decoding checks each call against the registry, and Invoke later runs it
 * through CallOperation, which logs an unknown operation or a wrong argument count and returns
 * false.
 */
#include "platform/registry.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/json_value.h"
#include "platform/utf8.h"
#include "platform/log.h"

namespace bb {

// --- Value ----------------------------------------------------------------------------------

namespace {
// Must stay [[noreturn]]: AsInt and AsNumber end in a call to it and have no return after it.
[[noreturn]] void WrongKind(const char* expected, const Value& v) {
  throw FieldError(std::string("expected ") + expected + ", got " + v.Describe());
}

/// 2^53: up to here a double holds every whole number exactly, so 3.0 may stand for 3; beyond
/// it a "whole" double may be a rounded neighbour of the number that was written.
constexpr double kExactWholeNumbers = 0x1p53;
/// A value in an error line is cut to this many characters, so the line stays readable.
constexpr std::size_t kDescribeLength = 60;
// Its length comes off the limit, so Describe asks for a cut at 60 - 3 = 57 and the mark fills the
// rest.
constexpr std::string_view kCutMark = "...";
}  // namespace

bool Value::AsBool() const {
  if (!IsBool()) WrongKind("true or false", *this);
  return std::get<bool>(v_);
}
// Takes a double only when it is whole and below 2^53: 3.0 gives 3, while 3.5 and 1e300 throw. NaN
// fails the floor comparison and infinity fails the limit, so neither reaches the cast.
std::int64_t Value::AsInt() const {
  if (IsInt()) return std::get<std::int64_t>(v_);
  if (const double* d = std::get_if<double>(&v_)) {
    if (std::floor(*d) == *d && std::fabs(*d) < kExactWholeNumbers) return static_cast<std::int64_t>(*d);
  }
  WrongKind("a whole number", *this);
}
// Accepts both number kinds; an integer beyond 2^53 may be rounded on the way to double.
double Value::AsNumber() const {
  if (IsInt()) return static_cast<double>(std::get<std::int64_t>(v_));
  if (const double* d = std::get_if<double>(&v_)) return *d;
  WrongKind("a number", *this);
}
// The reference points into this Value, so it must not outlive it or a change to it. The same
// holds for AsList and AsMap.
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
// Null means either that the key is absent or that this is not an object; unlike AsMap it does not
// throw, so callers can probe optional members.
const Value* Value::Find(std::string_view key) const {
  if (!IsMap()) return nullptr;
  for (auto& [k, v] : std::get<Map>(v_))
    if (k == key) return &v;
  return nullptr;
}
std::string Value::Describe() const {
  std::string s = ValueToJson(*this).dump();
  if (s.size() > kDescribeLength)
    s = std::string(utf8::CutAt(s, kDescribeLength - kCutMark.size())) + std::string(kCutMark);
  return s;
}

// --- Codecs ---------------------------------------------------------------------------------

void ValueCodec<int>::Decode(const Value& v, int& out, RefResolver&) {
  // The range is checked while the number still has 64 bits, since the cast would otherwise change
  // it silently: 2147483648 is refused. 3.0 passes, because AsInt takes whole doubles.
  std::int64_t i = v.AsInt();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    throw FieldError("number out of the 32-bit range: " + v.Describe());
  out = static_cast<int>(i);
}

namespace {
// Returns between minCount and maxCount floats or throws, so the codecs below can index the result
// without checking its size again.
std::vector<float> Numbers(const Value& v, std::size_t minCount, std::size_t maxCount, const char* shape) {
  // The kind is tested first, so a value that is no list is reported with the expected shape
  // instead of through AsList's more general error.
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

// Reads either a hex text or a list. List channels are taken as written, neither divided by 255
// nor clamped; alpha is 1 when left out.
void ValueCodec<Color>::Decode(const Value& v, Color& out, RefResolver&) {
  if (v.IsText()) {
    const std::string& s = v.AsText();
    // Length and digits are settled before any parsing, so std::stoi below only sees pairs of hex
    // digits and cannot throw.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + v.Describe());
    // Channel i is the digit pair at 1 + 2 * i. For "#ff8000" that gives ff = 255 -> 1.0, 80 = 128
    // -> about 0.502, and 00 -> 0.
    auto channel = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
    out = {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
    return;
  }
  auto n = Numbers(v, 3, 4, "[r, g, b] or [r, g, b, a]");
  out = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

// A null object becomes a null Value; otherwise the id is written together with the name.
Value EncodeObjectRef(const GameObject* object) {
  if (!object) return Value();
  return Value::Map{{"ref", static_cast<std::int64_t>(object->id())}, {"name", object->name()}};
}

// --- Registry -------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // Starts at the type itself and climbs, so a derived type's field hides a base field of the same
  // name.
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

// Declared fields of the whole chain come before dynamic ones, so a base's declared field wins
// over a derived type's dynamic field of that name. Returns a copy, because a dynamic field is
// produced on request and has no stored entry to point to.
std::optional<FieldInfo> TypeInfo::FieldOf(Component& component, std::string_view n) const {
  if (const FieldInfo* f = FindField(n)) return *f;
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t->dynamicField)
      if (auto f = t->dynamicField(component, n)) return f;
  return std::nullopt;
}

// Lists the type's own fields first, then those of each base in turn. The pointers refer to the
// fields held by the TypeInfo entries, so they must not be kept past a change to those.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& f : t->fields)
      if (FindField(f.name) == &f) out.push_back(&f);  // not shadowed by a derived type's own
  return out;
}

// The base is looked up at each call rather than stored as a pointer, so it may be registered
// after the types derived from it. Null ends every walk up the chain: for typeid(void), for an
// info not yet added to a registry, and for a base that is not registered.
const TypeInfo* TypeInfo::Base() const {
  if (base == typeid(void) || !registry) return nullptr;
  return registry->Find(base);
}

// Compares addresses, not names, so `other` must be the registry's own entry and not a copy. A
// type counts as its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

// Built on the first call, so it is ready even for registrations made during static
// initialisation.
TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  // A copy, because the name is still needed as the key in the call that moves `info` away.
  std::string name = info.name;
  // A name taken over by another C++ type: the old type no longer answers to it, or its
  // components would be read through the new type's fields.
  if (auto old = byName_.find(name); old != byName_.end() && old->second.cppType != info.cppType) {
    auto t = byType_.find(old->second.cppType);
    // Only a mapping that still leads to this name is removed. If the old type has since been
    // added again as "Gate", its entry says "Gate" and stays.
    if (t != byType_.end() && t->second == name) byType_.erase(t);
  }
  byType_.insert_or_assign(info.cppType, name);
  // Base() needs this link; without it the type would appear to have no base.
  info.registry = this;
  auto [it, inserted] = byName_.insert_or_assign(name, std::move(info));
  return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

// Goes from type to name to info, so each TypeInfo is stored once and both lookups give the same
// entry.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [_, info] : byName_) out.push_back(&info);
  return out;
}

// Returns true only if the operation was found, got exactly `arity` arguments and did not throw.
bool CallOperation(Component& component, std::string_view operation, const std::vector<Value>& args) {
  const TypeInfo* type = TypeRegistry::Global().FindFor(component);
  std::string where = (type ? type->name : std::string("component")) + "." + std::string(operation);
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Error("No operation " + where + " to call");
    return false;
  }
  if (static_cast<int>(args.size()) != op->arity) {
    Log::Error(where + " takes " + std::to_string(op->arity) + " argument(s), got " + std::to_string(args.size()));
    return false;
  }
  bool ok = true;
  Guard(where.c_str(), nullptr, [&] {
    try {
      op->call(component, args);
    } catch (...) {
      // Notes the failure for the return value, then passes the exception on so that Guard
      // receives it.
      ok = false;
      throw;
    }
  });
  return ok;
}

// --- Event lists ----------------------------------------------------------------------------

void EventList::Invoke() const {
  // Refuses a nested run, so a call that triggers its own list cannot recurse without end.
  if (running_.on) {
    Log::Error("An event list that is running was asked to run again from inside itself; refused");
    return;
  }
  running_.on = true;
  struct Done {
    RunningFlag& flag;
    ~Done() { flag.on = false; }
  } done{running_};
  // Copy: a call may change the list it belongs to (or destroy its owner).
  auto calls_ = calls;
  auto listeners = listeners_;
  for (const EventCall& call : calls_) {
    // Fetched just before use, as an earlier call in the list may have affected the target. A
    // missing target skips this call only; the rest still run.
    GameObject* target = call.target.get();
    if (!target) {
      Log::Error("Event call " + call.component + "." + call.operation + " has no target object");
      continue;
    }
    if (call.component == "GameObject") {
      // The one call on an object itself: showing and hiding it (a panel's close button).
      if (call.operation == "SetActive" && call.args.size() == 1 && call.args[0].IsBool())
        target->SetActive(call.args[0].AsBool());
      else
        Log::Error("Event call GameObject." + call.operation + " on '" + target->name() +
                   "': objects answer only SetActive with one true or false");
      continue;
    }
    Component* component = target->GetComponent(call.component);
    if (!component) {
      Log::Error("Event call: '" + target->name() + "' has no " + call.component);
      continue;
    }
    // The result is ignored on purpose: one failed call does not stop those after it.
    CallOperation(*component, call.operation, call.args);
  }
  // Listeners run after all the calls, each under a Guard of its own.
  for (auto& listener : listeners) Guard("event listener", nullptr, listener);
}

// Writes the calls only; listeners added from code are not part of the encoded form. The four keys
// are the ones Decode accepts.
Value ValueCodec<EventList>::Encode(const EventList& list) {
  Value::List out;
  for (auto& c : list.calls) {
    out.push_back(Value::Map{{"target", EncodeObjectRef(c.target.get())},
                             {"component", c.component},
                             {"op", c.operation},
                             {"args", Value::List(c.args)}});
  }
  return out;
}

void ValueCodec<EventList>::Decode(const Value& v, EventList& out, RefResolver& r) {
  // Filled apart from `out`, so an error in a later call leaves the existing list as it was.
  EventList decoded;
  std::size_t i = 0;
  for (const Value& item : v.AsList()) {
    // Counted from 0, so an error in the second entry starts with "call 1: ".
    std::string where = "call " + std::to_string(i++) + ": ";
    if (!item.IsMap()) throw FieldError(where + "expected {\"component\", \"op\", ...}");
    EventCall call;
    // A misspelt key such as "arg" is an error here; otherwise it would be dropped without a word.
    for (auto& [key, member] : item.AsMap())
      if (key != "target" && key != "component" && key != "op" && key != "args")
        throw FieldError(where + "unknown member \"" + key + "\"");
    const Value* target = item.Find("target");
    // A missing or null target stands for the resolver's own object.
    call.target = (target && !target->IsNull()) ? r.ResolveObject(*target) : r.Self();
    const Value* component = item.Find("component");
    const Value* op = item.Find("op");
    if (!component || !component->IsText() || !op || !op->IsText())
      throw FieldError(where + "needs \"component\" and \"op\" texts");
    call.component = component->AsText();
    call.operation = op->AsText();
    if (call.component == "GameObject") {
      // The object itself: shown or hidden, nothing else.
      if (const Value* args = item.Find("args")) call.args = args->AsList();
      if (call.operation != "SetActive" || call.args.size() != 1 || !call.args[0].IsBool())
        throw FieldError(where + "an object answers only GameObject.SetActive with [true] or [false]");
      decoded.calls.push_back(std::move(call));
      continue;
    }
    // The component type must be registered before the list is decoded. FindOperation also
    // searches the bases, so inherited operations are accepted.
    const TypeInfo* type = TypeRegistry::Global().Find(call.component);
    if (!type) throw FieldError(where + "no component type '" + call.component + "'");
    const OperationInfo* info = type->FindOperation(call.operation);
    if (!info) throw FieldError(where + "no operation " + call.component + "." + call.operation);
    if (const Value* args = item.Find("args")) call.args = args->AsList();
    // Left-out "args" count as zero arguments. Only the number is checked here, not the kind of
    // each argument.
    if (static_cast<int>(call.args.size()) != info->arity)
      throw FieldError(where + call.component + "." + call.operation + " takes " + std::to_string(info->arity) +
                       " argument(s)");
    decoded.calls.push_back(std::move(call));
  }
  // Replaces the calls alone, so listeners already attached to `out` stay.
  out.calls = std::move(decoded.calls);
}

}  // namespace bb
