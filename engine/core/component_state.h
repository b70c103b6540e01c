#pragma once
/// The engine's bookkeeping for one component: where it stands in its lifecycle, its place in
/// the engine's order, the hooks its class overrides, and the routines it runs.
#include <cstdint>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

namespace bb::detail {

/// One running routine. Routines are known by id, never by frame address: a routine that ends
/// and a new one started right after may well get the same address.
struct RoutineEntry {
  std::uint64_t id;
  Routine::Handle handle;
};

/// Bits of a component's order taken by its index on its object (the rest is the object's id).
constexpr int kComponentIndexBits = 20;
/// The order of the `index`th component added to the object with id `objectId`.
constexpr std::uint64_t OrderOf(std::uint64_t objectId, std::uint64_t index) {
  return (objectId << kComponentIndexBits) | index;
}
/// The lowest order any object created from now on can have.
std::uint64_t NextObjectOrder();

struct ComponentState {
  explicit ComponentState(Component& self) : self(&self) {}

  /// Sets the owner when the component is added to an object.
  static void SetOwner(Component& c, GameObject* owner) { c.owner_ = owner; }
  static GameObject* Owner(const Component& c) { return c.owner_; }

  Component* self;
  /// Position in the engine's order: the owner's creation id, then the order of adding.
  std::uint64_t order = 0;
  /// The hooks its class overrides (kHook* bits).
  std::uint32_t hooks = kAllHooks;
  bool awakened = false;
  bool enabled = false;  // OnEnable ran and OnDisable has not run since
  bool started = false;
  bool destroyed = false;
  std::vector<RoutineEntry> routines;

  bool Has(std::uint32_t hook) const { return (hooks & hook) != 0; }
};

}  // namespace bb::detail
