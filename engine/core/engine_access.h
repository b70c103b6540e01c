#pragma once
/// The engine's way into the structural state of objects and transforms (flags that game code
/// reads through getters but only the engine sets). A component's own bookkeeping lives in
/// detail::ComponentState instead.
#include "platform/objects.h"

namespace bb {

struct EngineAccess {
  static bool& Awakened(GameObject& o) { return o.awakened_; }
  static bool& Destroyed(GameObject& o) { return o.destroyed_; }
  static bool& Survives(GameObject& o) { return o.survives_; }
  static bool& IsTemplate(GameObject& o) { return o.template_; }
  static bool& ActiveSelf(GameObject& o) { return o.activeSelf_; }
  static bool& Staged(GameObject& o) { return o.staged_; }
  static std::vector<std::shared_ptr<Component>>& Components(GameObject& o) { return o.components_; }
  static std::vector<GameObject*>& Children(Transform& t) { return t.children_; }
  static GameObject*& Parent(Transform& t) { return t.parent_; }
};

}  // namespace bb
