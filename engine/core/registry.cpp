// The type registry: component types, their fields and operations, by name.
#include "platform/registry.h"

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "platform/log.h"

namespace bb {

// Searches from the derived type towards its bases, so a derived field hides a base field of the
// same name.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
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

// Declared fields anywhere in the chain win over dynamic ones. The result is a copy, since a
// dynamic field is made for this call and has no entry to point to.
std::optional<FieldInfo> TypeInfo::FieldOf(Component& component, std::string_view n) const {
  if (const FieldInfo* f = FindField(n)) return *f;
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t->dynamicField)
      if (auto f = t->dynamicField(component, n)) return f;
  return std::nullopt;
}

// Comparing addresses tells a hidden field from a visible one: if derived and base both declare
// "speed", FindField returns the derived entry, so the base's fails the test and is left out.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& f : t->fields)
      if (FindField(f.name) == &f) out.push_back(&f);  // not shadowed by a derived type's own
  return out;
}

// `void` stands for no base. The base is looked up at each call, so it may be registered after the
// derived type.
const TypeInfo* TypeInfo::Base() const {
  if (base == typeid(void) || !registry) return nullptr;
  return registry->Find(base);
}

// Compares addresses, so `other` must be the registry's own entry; a copy of it never matches.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  std::string name = info.name;
  // A name taken over by another C++ type: the old type no longer answers to it, or its
  // components would be read through the new type's fields.
  if (auto old = byName_.find(name); old != byName_.end() && old->second.cppType != info.cppType) {
    auto t = byType_.find(old->second.cppType);
    // The old type may since have been registered under another name, and that newer link must
    // survive.
    if (t != byType_.end() && t->second == name) byType_.erase(t);
  }
  // Has to come before the move of `info` below.
  byType_.insert_or_assign(info.cppType, name);
  info.registry = this;
  auto [it, inserted] = byName_.insert_or_assign(name, std::move(info));
  return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

// Goes through the name, so a type registered twice answers with its latest name's entry.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [_, info] : byName_) out.push_back(&info);
  return out;
}

// Returns false for an unknown operation, a wrong argument count or a call that throws.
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
      // Notes the failure for the return value, then rethrows so that Guard still receives the
      // exception.
      ok = false;
      throw;
    }
  });
  return ok;
}

}  // namespace bb
