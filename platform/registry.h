#pragma once
/// The type registry: every component type registers its name, its public fields (get and set
/// by name) and its operations callable by name. Scene files set fields and wire buttons and
/// event lists through it; delayed calls and the scenario runner use it too.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"

namespace bb {

/// A plain value as scene files and scenarios write it: null, bool, integer, number, text,
/// list or map (keys in the order given).
class Value {
 public:
  using List = std::vector<Value>;
  using Map = std::vector<std::pair<std::string, Value>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(std::int64_t{i}) {}
  Value(std::int64_t i) : v_(i) {}
  Value(float d) : v_(double{d}) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(List l) : v_(std::move(l)) {}
  Value(Map m) : v_(std::move(m)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsNumber() const { return IsInt() || std::holds_alternative<double>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsList() const { return std::holds_alternative<List>(v_); }
  bool IsMap() const { return std::holds_alternative<Map>(v_); }

  /// These raise FieldError when the value is of another kind.
  bool AsBool() const;
  std::int64_t AsInt() const;
  double AsNumber() const;
  const std::string& AsText() const;
  const List& AsList() const;
  const Map& AsMap() const;
  /// A member of a map, or nullptr.
  const Value* Find(std::string_view key) const;
  /// A short readable rendering, for error lines.
  std::string Describe() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Map> v_;
};

/// A value that does not fit the field it is meant for; the message names what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Turns the references that scene files write (paths, "A/B/C") into objects while a scene is
/// built or a template is copied.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// The object a reference value names; nullptr for null. Raises FieldError when a non-null
  /// reference names nothing.
  virtual GameObject* ResolveObject(const Value& ref) = 0;
  /// The object whose field is being set (the default target of event calls).
  virtual GameObject* Self() = 0;
};

/// Encoding of field types to and from Value. Specialise for new field types.
template <class T, class Enable = void>
struct ValueCodec;

/// Encodes an object reference: {"ref": id, "name": "…"} or null.
Value EncodeObjectRef(const GameObject* object);

template <>
struct ValueCodec<bool> {
  static Value Encode(bool v) { return v; }
  static void Decode(const Value& v, bool& out, RefResolver&) { out = v.AsBool(); }
};
template <>
struct ValueCodec<int> {
  static Value Encode(int v) { return v; }
  static void Decode(const Value& v, int& out, RefResolver&);
};
template <>
struct ValueCodec<float> {
  static Value Encode(float v) { return v; }
  static void Decode(const Value& v, float& out, RefResolver&) { out = static_cast<float>(v.AsNumber()); }
};
template <>
struct ValueCodec<double> {
  static Value Encode(double v) { return v; }
  static void Decode(const Value& v, double& out, RefResolver&) { out = v.AsNumber(); }
};
template <>
struct ValueCodec<std::string> {
  static Value Encode(const std::string& v) { return v; }
  static void Decode(const Value& v, std::string& out, RefResolver&) { out = v.AsText(); }
};
template <>
struct ValueCodec<Vec2> {
  static Value Encode(Vec2 v) { return Value::List{v.x, v.y}; }
  static void Decode(const Value& v, Vec2& out, RefResolver&);
};
template <>
struct ValueCodec<Vec3> {
  static Value Encode(Vec3 v) { return Value::List{v.x, v.y, v.z}; }
  static void Decode(const Value& v, Vec3& out, RefResolver&);
};
template <>
struct ValueCodec<Color> {
  static Value Encode(Color c) { return Value::List{c.r, c.g, c.b, c.a}; }
  /// [r, g, b] or [r, g, b, a] in 0..1, or a text "#rrggbb" / "#rrggbbaa".
  static void Decode(const Value& v, Color& out, RefResolver&);
};
template <class T>
struct ValueCodec<std::vector<T>> {
  static Value Encode(const std::vector<T>& list) {
    Value::List out;
    for (const auto& item : list) out.push_back(ValueCodec<T>::Encode(item));
    return out;
  }
  static void Decode(const Value& v, std::vector<T>& out, RefResolver& r) {
    const auto& list = v.AsList();
    std::vector<T> decoded(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      try {
        ValueCodec<T>::Decode(list[i], decoded[i], r);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(decoded);
  }
};
template <>
struct ValueCodec<Ref<GameObject>> {
  static Value Encode(const Ref<GameObject>& ref) { return EncodeObjectRef(ref.get()); }
  static void Decode(const Value& v, Ref<GameObject>& out, RefResolver& r) { out = r.ResolveObject(v); }
};
/// A reference to a component: the scene file names the object that carries it.
template <class T>
struct ValueCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static Value Encode(const Ref<T>& ref) {
    return EncodeObjectRef(ref.get() ? &ref.get()->gameObject() : nullptr);
  }
  static void Decode(const Value& v, Ref<T>& out, RefResolver& r) {
    GameObject* object = r.ResolveObject(v);
    if (!object) {
      out = nullptr;
      return;
    }
    T* found = object->GetComponent<T>();
    if (!found) throw FieldError("object '" + object->Path() + "' has no component of the asked type");
    out = found;
  }
};

/// One field of a registered type.
struct FieldInfo {
  std::string name;
  std::function<Value(Component&)> get;
  std::function<void(Component&, const Value&, RefResolver&)> set;
  /// A property with only a getter: `set` refuses with a FieldError, and copies of an object
  /// leave it alone (it follows from the other fields).
  bool readOnly = false;
  /// For reference fields: the referenced component or object, for nested access
  /// ("HealthBar.value"). Empty for plain fields.
  std::function<Component*(Component&)> component;
  std::function<GameObject*(Component&)> object;
};

/// One operation callable by name, with its argument count.
struct OperationInfo {
  std::string name;
  int arity = 0;
  std::function<void(Component&, const std::vector<Value>&)> call;
};

class TypeRegistry;

/// Everything the registry knows of one component type.
struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  /// The registered C++ base class whose members this type also answers to (typeid(void):
  /// none). Looked up when asked, so the base may be registered before or after this type.
  std::type_index base = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  /// The hooks the type overrides (kHook* bits), so the engine calls only those.
  std::uint32_t hooks = kAllHooks;
  /// The type's own members; FindField, FindOperation and AllFields add the base's.
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  /// Fields named at run time instead of registered (an animator's parameters): the field
  /// `name` of `component`, or nullopt. Asked only after every registered field, up the bases.
  std::function<std::optional<FieldInfo>(Component&, std::string_view)> dynamicField;
  /// Static instance of the type, when it has one (the scenario runner addresses it first).
  /// Not inherited: a base's instance need not be of this type.
  std::function<Component*()> instance;
  /// The registry that holds this type, for the base's lookup.
  const TypeRegistry* registry = nullptr;

  /// A field or operation by name: the type's own first, then its base's, and so on up.
  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  /// The field `n` of one component: a registered one, else one its type (or a base) makes at
  /// run time.
  std::optional<FieldInfo> FieldOf(Component& component, std::string_view n) const;
  /// Every field the type answers to, its own first; a base's field of a name the type
  /// registers itself is left out.
  std::vector<const FieldInfo*> AllFields() const;
  /// The registered base type, or nullptr.
  const TypeInfo* Base() const;
  /// Whether this type is `other` or derives from it through registered bases.
  bool IsA(const TypeInfo& other) const;
};

template <class C>
class TypeBuilder;

/// The process-wide registry of component types.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  /// Registers (or re-registers) `C` under `name` and returns a builder for its members.
  template <class C>
  TypeBuilder<C> Register(std::string name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& type) const { return Find(std::type_index(type)); }
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* FindFor(const Component& component) const { return Find(typeid(component)); }
  std::vector<const TypeInfo*> All() const;

  TypeInfo& Add(TypeInfo info);

 private:
  std::map<std::string, TypeInfo, std::less<>> byName_;
  std::map<std::type_index, std::string> byType_;
};

namespace detail {
template <class A>
A ArgAs(const std::vector<Value>& args, std::size_t i) {
  if (i >= args.size()) throw FieldError("missing argument " + std::to_string(i + 1));
  A out{};
  struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Value&) override { throw FieldError("references are not arguments"); }
    GameObject* Self() override { return nullptr; }
  } noRefs;
  ValueCodec<std::decay_t<A>>::Decode(args[i], out, noRefs);
  return out;
}
}  // namespace detail

/// Fluent registration of the members of `C`.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A public field, read and written directly.
  template <class T>
  TypeBuilder& Field(std::string name, T C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [member](Component& c) { return ValueCodec<T>::Encode(static_cast<C&>(c).*member); };
    f.set = [member](Component& c, const Value& v, RefResolver& r) {
      ValueCodec<T>::Decode(v, static_cast<C&>(c).*member, r);
    };
    if constexpr (std::is_same_v<T, Ref<GameObject>>) {
      f.object = [member](Component& c) { return (static_cast<C&>(c).*member).get(); };
    } else if constexpr (requires(T t) { { t.get() } -> std::convertible_to<Component*>; }) {
      f.component = [member](Component& c) -> Component* { return (static_cast<C&>(c).*member).get(); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Makes the registered members of the base class `B` members of `C` too, without
  /// registering them again (`B` is registered on its own, before or after `C`).
  template <class B>
    requires(std::is_base_of_v<B, C> && !std::is_same_v<B, C> && std::is_base_of_v<Component, B>)
  TypeBuilder& Base() {
    info_.base = typeid(B);
    return *this;
  }

  /// A field reached through a getter and a setter (a setter may keep the value in range).
  /// Without a setter it is read-only.
  template <class T>
  TypeBuilder& Property(std::string name, std::function<T(const C&)> getter,
                        std::function<void(C&, T)> setter = nullptr) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [getter](Component& c) { return ValueCodec<T>::Encode(getter(static_cast<const C&>(c))); };
    if (setter) {
      f.set = [setter](Component& c, const Value& v, RefResolver& r) {
        T value{};
        ValueCodec<T>::Decode(v, value, r);
        setter(static_cast<C&>(c), value);
      };
    } else {
      f.readOnly = true;
      f.set = [n = f.name](Component&, const Value&, RefResolver&) {
        throw FieldError("field '" + n + "' is read-only");
      };
    }
    // A reference read through a getter leads on to what it refers to, as a plain field does.
    if constexpr (std::is_same_v<T, Ref<GameObject>>) {
      f.object = [getter](Component& c) { return getter(static_cast<const C&>(c)).get(); };
    } else if constexpr (requires(T t) { { t.get() } -> std::convertible_to<Component*>; }) {
      f.component = [getter](Component& c) -> Component* { return getter(static_cast<const C&>(c)).get(); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// An operation without arguments; a routine-returning one is started on the component.
  /// The method may be inherited from a base class of `C`.
  template <class R, class B>
    requires std::is_base_of_v<B, C>
  TypeBuilder& Op(std::string name, R (B::*fn)()) {
    return Add(std::move(name), 0, [fn](C& c, const std::vector<Value>&) {
      if constexpr (std::is_void_v<R>)
        (c.*fn)();
      else
        Finish(c, (c.*fn)());
    });
  }
  /// An operation with one int, float, bool or text argument.
  template <class R, class B, class A>
    requires std::is_base_of_v<B, C>
  TypeBuilder& Op(std::string name, R (B::*fn)(A)) {
    return Add(std::move(name), 1, [fn](C& c, const std::vector<Value>& args) {
      if constexpr (std::is_void_v<R>)
        (c.*fn)(detail::ArgAs<std::decay_t<A>>(args, 0));
      else
        Finish(c, (c.*fn)(detail::ArgAs<std::decay_t<A>>(args, 0)));
    });
  }
  /// Fields that exist per component at run time (see TypeInfo::dynamicField).
  TypeBuilder& DynamicFields(std::function<std::optional<FieldInfo>(C&, std::string_view)> make) {
    info_.dynamicField = [make](Component& c, std::string_view n) { return make(static_cast<C&>(c), n); };
    return *this;
  }
  /// The type's static instance, for callers that address the type by name.
  TypeBuilder& Instance(std::function<C*()> instance) {
    info_.instance = [instance]() -> Component* { return instance(); };
    return *this;
  }

 private:
  /// A returned routine is started on the component; other results are dropped.
  template <class R>
  static void Finish(C& c, R&& result) {
    if constexpr (std::is_same_v<std::decay_t<R>, Routine>) c.StartRoutine(std::move(result));
  }

  TypeBuilder& Add(std::string name, int arity, std::function<void(C&, const std::vector<Value>&)> fn) {
    OperationInfo op;
    op.name = std::move(name);
    op.arity = arity;
    op.call = [fn](Component& c, const std::vector<Value>& args) { fn(static_cast<C&>(c), args); };
    info_.operations.push_back(std::move(op));
    return *this;
  }
  TypeInfo& info_;
};

template <class C>
TypeBuilder<C> TypeRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, C>, "only components are registered");
  TypeInfo info;
  info.name = std::move(name);
  info.cppType = typeid(C);
  info.hooks = HooksOf<C>();
  if constexpr (std::is_default_constructible_v<C>) info.create = [] { return std::make_shared<C>(); };
  return TypeBuilder<C>(Add(std::move(info)));
}

/// One call of an event list: an operation of a component on some object, with fixed
/// arguments.
struct EventCall {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string operation;
  std::vector<Value> args;
};

/// A list of calls set up in a scene (buttons' clicks, the hooks' lists), plus listeners added
/// by code. Running it makes the calls in order; a call whose target is gone is logged and
/// skipped.
class EventList {
 public:
  std::vector<EventCall> calls;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  bool empty() const { return calls.empty() && listeners_.empty(); }
  /// Makes the calls, then runs the listeners. A list that is already running (a button whose
  /// click presses itself) is not run again from inside: one error line, and the outer run goes
  /// on.
  void Invoke() const;

 private:
  /// Whether Invoke is running now; not copied with the list.
  struct RunningFlag {
    bool on = false;
    RunningFlag() = default;
    RunningFlag(const RunningFlag&) {}
    RunningFlag& operator=(const RunningFlag&) { return *this; }
  };
  std::vector<std::function<void()>> listeners_;
  mutable RunningFlag running_;
};

/// In scene files an event list is a list of {"target": path (default: the object itself),
/// "component": type name, "op": operation, "args": [..]}. The component "GameObject" names
/// the target object itself, whose one operation is "SetActive" with [true] or [false].
template <>
struct ValueCodec<EventList> {
  static Value Encode(const EventList& list);
  static void Decode(const Value& v, EventList& out, RefResolver& r);
};

/// Calls the registered operation `operation` on `component`, with `args`. Returns false (and
/// logs an error naming what is missing or wrong) instead of raising.
bool CallOperation(Component& component, std::string_view operation, const std::vector<Value>& args = {});

}  // namespace bb
