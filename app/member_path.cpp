#include "app/member_path.h"

#include <sstream>

namespace bb {
namespace {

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

Component* FirstActiveOfType(Engine& engine, const TypeInfo& type) {
  for (GameObject* o : engine.Objects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (std::type_index(typeid(*c)) == type.cppType) return c.get();
  }
  return nullptr;
}

}  // namespace

std::optional<MemberTarget> ResolveMember(Engine& engine, const std::string& address, std::string* why) {
  std::string rest = address;
  GameObject* pinned = nullptr;
  if (rest.rfind("path:", 0) == 0) {
    rest = rest.substr(5);
    auto colon = rest.rfind(':');
    if (colon == std::string::npos) {
      *why = "expected path:A/B/C:Class.member";
      return std::nullopt;
    }
    std::string path = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
    pinned = engine.FindAny(path);
    if (!pinned) {
      *why = "no object '" + path + "'";
      return std::nullopt;
    }
  }
  auto parts = Split(rest, '.');
  if (parts.size() < 2) {
    *why = "expected Class.member";
    return std::nullopt;
  }
  const TypeInfo* type = TypeRegistry::Global().Find(parts[0]);
  if (!type) {
    *why = "no class '" + parts[0] + "'";
    return std::nullopt;
  }
  Component* component = nullptr;
  if (pinned) {
    for (auto& c : pinned->components())
      if (std::type_index(typeid(*c)) == type->cppType) component = c.get();
  } else {
    if (type->instance) component = type->instance();
    if (!component) component = FirstActiveOfType(engine, *type);
  }
  if (!component) {
    *why = "no live " + parts[0];
    return std::nullopt;
  }
  // Walk the reference fields: "HealthBar.value" goes from the owner into the referenced Slider.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    const TypeInfo* t = TypeRegistry::Global().FindFor(*component);
    const FieldInfo* field = t ? t->FindField(parts[i]) : nullptr;
    if (!field) {
      *why = "no field '" + parts[i] + "' on " + (t ? t->name : std::string("component"));
      return std::nullopt;
    }
    Component* next = field->component ? field->component(*component) : nullptr;
    if (!next && field->object) {
      // Through an object reference the next part names a component type on that object.
      GameObject* o = field->object(*component);
      if (o && i + 2 < parts.size()) {
        next = o->GetComponent(parts[i + 1]);
        ++i;
      }
    }
    if (!next) {
      *why = "'" + parts[i] + "' refers to nothing";
      return std::nullopt;
    }
    component = next;
  }
  return MemberTarget{component, parts.back()};
}

namespace {
/// The field a resolved address names, with the component that holds it.
struct FieldTarget {
  Component* component;
  const FieldInfo* field;
};

std::optional<FieldTarget> ResolveField(Engine& engine, const std::string& address, std::string* why) {
  auto target = ResolveMember(engine, address, why);
  if (!target) return std::nullopt;
  const TypeInfo* t = TypeRegistry::Global().FindFor(*target->component);
  const FieldInfo* field = t ? t->FindField(target->member) : nullptr;
  if (!field) {
    *why = "no field '" + target->member + "'";
    return std::nullopt;
  }
  return FieldTarget{target->component, field};
}
}  // namespace

std::optional<Value> GetMember(Engine& engine, const std::string& address, std::string* why) {
  auto target = ResolveField(engine, address, why);
  if (!target) return std::nullopt;
  try {
    return target->field->get(*target->component);
  } catch (const std::exception& e) {
    *why = e.what();
    return std::nullopt;
  }
}

bool SetMember(Engine& engine, const std::string& address, const Value& value, std::string* why) {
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
  const TypeInfo* t = TypeRegistry::Global().FindFor(*target->component);
  const OperationInfo* op = t ? t->FindOperation(target->member) : nullptr;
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
