#pragma once
/// What the inspector shows and edits, kept apart from its widgets so that it can be used (and
/// tested) without a window: the object tree of the running scene, and each component's
/// registered fields read and written through the type registry by name, as scene files and
/// scenarios reach them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "platform/registry.h"

namespace bb::dev {

/// How a field is shown: the editable kinds get their own widget; references and values of
/// other shapes (lists, event lists, gradients) are shown as text and not edited.
enum class FieldKind { Bool, Int, Number, Text, Vec2, Vec3, Color, Reference, Other };

/// One field of one component, as read now.
struct FieldView {
  std::string name;
  FieldKind kind = FieldKind::Other;
  Value value;
  /// Whether the inspector may write it: an editable kind and not read-only.
  bool editable = false;
  /// The value as text, for the kinds shown read-only.
  std::string text;
};

/// One component of an object, with its registered type name ("?" for an unregistered one).
struct ComponentView {
  Component* component = nullptr;
  std::string type;
  std::vector<FieldView> fields;
};

/// The kind a value of field `field` is shown as. Numbers written as whole numbers are an int
/// field's; a list of two or three fractional numbers a vector, of four a colour (the codecs
/// write Vec2, Vec3 and Color so; a list of ints stays a list).
FieldKind KindOf(const FieldInfo& field, const Value& value);

/// The top-level objects of the scene (and those kept across loads), in creation order; objects
/// of a scene still being built for a later switch are left out.
std::vector<GameObject*> RootObjects(Engine& engine);

/// Every registered field of every component of `object`, read now.
std::vector<ComponentView> ReadComponents(GameObject& object);

/// Writes `value` to the field `field` of `component` through the registry. Returns "" when
/// written, else why not (an unknown or read-only field, a value the field does not take);
/// the component is then as it was.
std::string WriteField(Component& component, std::string_view field, const Value& value);

}  // namespace bb::dev
