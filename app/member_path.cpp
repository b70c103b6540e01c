#include "app/member_path.h"

#include <cmath>

#include <sstream>

#include "platform/time.h"

namespace bb {
namespace {

constexpr std::string_view kPathPrefix = "path:";

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) out.push_back(part);
  return out;
}

/// References that scenario writes resolve against live objects by path or name.
class LiveResolver : public RefResolver {
 public:
  explicit LiveResolver(Engine& e) : engine_(e) {}
  GameObject* ResolveObject(const Value& ref) override {
    if (ref.IsNull()) return nullptr;
    if (const Value* id = ref.Find("ref"); id && id->IsInt())
      return engine_.ObjectById(static_cast<std::uint64_t>(id->AsInt()));
    if (!ref.IsText()) throw FieldError("expected an object path, got " + ref.Describe());
    GameObject* o = engine_.FindAny(ref.AsText());
    if (!o) throw FieldError("no object '" + ref.AsText() + "'");
    return o;
  }
  GameObject* Self() override { return nullptr; }

 private:
  Engine& engine_;
};

/// The first component on `object` whose registered type is `type` or derives from it.
Component* ComponentOfClass(const GameObject& object, const TypeInfo& type) {
  for (auto& c : object.components()) {
    const TypeInfo* t = TypeRegistry::Global().FindFor(*c);
    if (t && t->IsA(type)) return c.get();
  }
  return nullptr;
}

/// The component that "Class.member" starts from: the static instance, else the first one on
/// a live object active in hierarchy.
Component* DefaultOfClass(Engine& engine, const TypeInfo& type) {
  if (type.instance)
    if (Component* c = type.instance()) return c;
  for (GameObject* o : engine.Objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    if (Component* c = ComponentOfClass(*o, type)) return c;
  }
  return nullptr;
}

/// Fails a resolution with a reason.
std::nullopt_t Fail(std::string* why, std::string reason) {
  *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<MemberTarget> ResolveMember(Engine& engine, const std::string& address, std::string* why) {
  std::string rest = address;
  GameObject* pinned = nullptr;
  if (rest.starts_with(kPathPrefix)) {
    rest = rest.substr(kPathPrefix.size());
    auto colon = rest.rfind(':');
    if (colon == std::string::npos) return Fail(why, "expected path:A/B/C:Class.member");
    std::string path = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
    pinned = engine.FindAny(path);
    if (!pinned) return Fail(why, "no object '" + path + "'");
  }
  auto parts = Split(rest, '.');
  if (parts.size() < 2) return Fail(why, "expected Class.member");
  const TypeInfo* type = TypeRegistry::Global().Find(parts[0]);
  if (!type) return Fail(why, "no class '" + parts[0] + "'");
  Component* component = pinned ? ComponentOfClass(*pinned, *type) : DefaultOfClass(engine, *type);
  if (!component) return Fail(why, pinned ? "'" + pinned->Path() + "' has no " + parts[0] : "no live " + parts[0]);

  // Walk the reference fields: "HealthBar.value" goes from the owner into the referenced Slider.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    const TypeInfo* t = TypeRegistry::Global().FindFor(*component);
    const FieldInfo* field = t ? t->FindField(parts[i]) : nullptr;
    if (!field) return Fail(why, "no field '" + parts[i] + "' on " + (t ? t->name : std::string("component")));
    if (field->component) {
      component = field->component(*component);
      if (!component) return Fail(why, "'" + parts[i] + "' refers to nothing");
      continue;
    }
    if (!field->object) return Fail(why, "'" + parts[i] + "' is not a reference");
    // Through an object reference the next part names the class to take on that object.
    GameObject* o = field->object(*component);
    if (!o) return Fail(why, "'" + parts[i] + "' refers to nothing");
    if (i + 2 >= parts.size()) return Fail(why, "expected a class after the object '" + parts[i] + "'");
    const TypeInfo* next = TypeRegistry::Global().Find(parts[i + 1]);
    component = next ? ComponentOfClass(*o, *next) : nullptr;
    if (!component) return Fail(why, "'" + o->Path() + "' has no " + parts[i + 1]);
    ++i;
  }
  return MemberTarget{component, TypeRegistry::Global().FindFor(*component), parts.back()};
}

namespace {
/// The field a resolved address names, with the component that holds it.
struct FieldTarget {
  Component* component;
  std::optional<FieldInfo> field;  // a copy: a run-time field (an animator's parameter) has no other home
};

std::optional<FieldTarget> ResolveField(Engine& engine, const std::string& address, std::string* why) {
  auto target = ResolveMember(engine, address, why);
  if (!target) return std::nullopt;
  auto field = target->type ? target->type->FieldOf(*target->component, target->member) : std::nullopt;
  if (!field) return Fail(why, "no field '" + target->member + "'");
  return FieldTarget{target->component, std::move(field)};
}
}  // namespace

namespace {
/// The engine's own clock setting, addressed like a field: "Time.timeScale".
constexpr std::string_view kTimeScale = "Time.timeScale";
/// The device's local date and time in the round-trip form, read-only: a scenario moves it
/// with its "clock" step.
constexpr std::string_view kDeviceNow = "DeviceTime.now";
}  // namespace

std::optional<Value> GetMember(Engine& engine, const std::string& address, std::string* why) {
  if (address == kTimeScale) return Value(static_cast<double>(engine.timeScale()));
  if (address == kDeviceNow) return Value(DeviceTime::FormatRoundTrip(DeviceTime::Now()));
  auto target = ResolveField(engine, address, why);
  if (!target) return std::nullopt;
  try {
    return target->field->get(*target->component);
  } catch (const std::exception& e) {
    return Fail(why, e.what());
  }
}

bool SetMember(Engine& engine, const std::string& address, const Value& value, std::string* why) {
  if (address == kDeviceNow) return Fail(why, "DeviceTime.now is read-only; a \"clock\" step sets or moves it"), false;
  if (address == kTimeScale) {
    try {
      const double scale = value.AsNumber();
      // A hundredfold is far past any use, and keeps the float and the frame's step sane.
      if (!std::isfinite(scale) || scale < 0 || scale > 100) return Fail(why, "Time.timeScale takes a number from 0 to 100"), false;
      engine.SetTimeScale(static_cast<float>(scale));
      return true;
    } catch (const std::exception& e) {
      return Fail(why, e.what()), false;
    }
  }
  auto target = ResolveField(engine, address, why);
  if (!target) return false;
  try {
    LiveResolver resolver(engine);
    target->field->set(*target->component, value, resolver);
    return true;
  } catch (const std::exception& e) {
    *why = e.what();
    return false;
  }
}

bool CallMember(Engine& engine, const std::string& address, const std::vector<Value>& args, std::string* why) {
  auto target = ResolveMember(engine, address, why);
  if (!target) return false;
  const OperationInfo* op = target->type ? target->type->FindOperation(target->member) : nullptr;
  if (!op) {
    *why = "no operation '" + target->member + "'";
    return false;
  }
  if (static_cast<int>(args.size()) != op->arity) {
    *why = target->member + " takes " + std::to_string(op->arity) + " argument(s)";
    return false;
  }
  if (!CallOperation(*target->component, target->member, args)) {
    *why = "the call failed (see the log)";
    return false;
  }
  return true;
}

}  // namespace bb
