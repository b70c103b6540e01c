#pragma once
/// The engine's way into the private state of objects and components.
#include "platform/objects.h"

namespace bb {

struct EngineAccess {
  static bool& Awakened(GameObject& o) { return o.awakened_; }
  static bool& Destroyed(GameObject& o) { return o.destroyed_; }
  static bool& Survives(GameObject& o) { return o.survives_; }
  static bool& IsTemplate(GameObject& o) { return o.template_; }
  static bool& ActiveSelf(GameObject& o) { return o.activeSelf_; }
  static std::vector<std::shared_ptr<Component>>& Components(GameObject& o) { return o.components_; }
  static std::vector<GameObject*>& Children(Transform& t) { return t.children_; }
  static GameObject*& Parent(Transform& t) { return t.parent_; }

  static bool& Awakened(Component& c) { return c.awakened_; }
  static bool& Enabled(Component& c) { return c.enabled_; }
  static bool& Started(Component& c) { return c.started_; }
  static bool& Destroyed(Component& c) { return c.destroyed_; }
  static GameObject*& Owner(Component& c) { return c.owner_; }
  static std::vector<Routine::Handle>& Routines(Component& c) { return c.routines_; }
};

}  // namespace bb
