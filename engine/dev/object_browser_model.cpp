/*
 * Turns live components into plain field views and writes single edited values back, both through
 * the type registry, so the widgets need to know nothing of component types. Reading calls each
 * field's getter and sorts the value by its encoding. Writing looks the field up afresh by name
 * and hands back each refusal, or exception from the setter, as a message. Nothing is remembered
 * between calls.
 */
#include "engine/dev/object_browser_model.h"

#include "engine/core/engine_access.h"

namespace bb::dev {
namespace {

/// Edits from the inspector never name objects: only plain values are written.
struct NoReferences : RefResolver {
  GameObject* ResolveObject(const Value& ref) override {
    if (ref.IsNull()) return nullptr;
    throw FieldError("the inspector does not set references");
  }
  GameObject* Self() override { return nullptr; }
};

/// Whether `value` is a list of `n` numbers that are not all whole (a float vector's encoding).
bool FractionList(const Value& value, std::size_t n) {
  // One item held as an int rules out the whole list: [0.5, 2] with an int 2 comes out of KindOf
  // as Other, shown as text, and not as a Vec2.
  if (!value.IsList() || value.AsList().size() != n) return false;
  for (const Value& item : value.AsList())
    if (!item.IsNumber() || item.IsInt()) return false;
  return true;
}

bool Editable(FieldKind kind) { return kind != FieldKind::Reference && kind != FieldKind::Other; }

}  // namespace

FieldKind KindOf(const FieldInfo& field, const Value& value) {
  if (field.component || field.object) return FieldKind::Reference;
  if (value.IsBool()) return FieldKind::Bool;
  // Asked before IsNumber, which would otherwise claim the ints as well.
  if (value.IsInt()) return FieldKind::Int;
  if (value.IsNumber()) return FieldKind::Number;
  if (value.IsText()) return FieldKind::Text;
  if (FractionList(value, 2)) return FieldKind::Vec2;
  if (FractionList(value, 3)) return FieldKind::Vec3;
  if (FractionList(value, 4)) return FieldKind::Color;
  // A reference that is not a field of its own (one read through a getter of another shape).
  if (value.IsMap() && value.Find("ref")) return FieldKind::Reference;
  return FieldKind::Other;
}

std::vector<GameObject*> RootObjects(Engine& engine) {
  std::vector<GameObject*> roots;
  for (GameObject* o : engine.Objects())
    if (!o->isDestroyed() && !o->transform().parent() && !EngineAccess::Staged(*o)) roots.push_back(o);
  return roots;
}

std::vector<ComponentView> ReadComponents(GameObject& object) {
  std::vector<ComponentView> out;
  for (const auto& c : object.components()) {
    ComponentView view;
    // Borrowed from the object, which goes on owning it: a view must not be used after its
    // component is gone.
    view.component = c.get();
    const TypeInfo* type = TypeRegistry::Global().FindFor(*c);
    view.type = type ? type->name : "?";
    if (type)
      for (const FieldInfo* f : type->AllFields()) {
        FieldView field;
        field.name = f->name;
        try {
          field.value = f->get(*c);
        } catch (const std::exception& e) {
          // The kind stays Other and editable stays false, as FieldView starts out, so one failing
          // getter costs one row and the remaining fields are still read.
          field.text = std::string("(cannot be read: ") + e.what() + ")";
          view.fields.push_back(std::move(field));
          continue;
        }
        field.kind = KindOf(*f, field.value);
        field.editable = Editable(field.kind) && !f->readOnly;
        if (!Editable(field.kind)) field.text = field.value.Describe();
        view.fields.push_back(std::move(field));
      }
    out.push_back(std::move(view));
  }
  return out;
}

std::string WriteField(Component& component, std::string_view name, const Value& value) {
  const TypeInfo* type = TypeRegistry::Global().FindFor(component);
  if (!type) return "the component's type is not registered";
  const std::optional<FieldInfo> field = type->FieldOf(component, name);
  if (!field) return type->name + " has no field '" + std::string(name) + "'";
  if (field->readOnly) return type->name + "." + field->name + " is read-only";
  if (field->component || field->object) return type->name + "." + field->name + " is a reference, shown only";
  try {
    // With this resolver a value that asks for a non-null object throws inside set, and the catch
    // below turns that into the returned text.
    NoReferences refs;
    field->set(component, value, refs);
  } catch (const std::exception& e) {
    return type->name + "." + field->name + ": " + e.what();
  }
  return {};
}

}  // namespace bb::dev
