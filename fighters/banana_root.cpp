/*
 * Finds the object that a touched banana trigger hangs under, so that the caller can hide and
 * return the whole banana.
 */
#include "fighters/banana_root.h"

#include <string>

#include "platform/log.h"

namespace bb::fighters {

GameObject* BananaRoot(const Collider& other) {
  const GameObject& trigger = other.gameObject();
  GameObject* root = trigger.transform().parent();
  if (!root)
    Log::Error("'" + trigger.Path() + "' is tagged " + trigger.tag() +
               " but has no banana root above it; the pickup is ignored");
  return root;
}

}  // namespace bb::fighters
