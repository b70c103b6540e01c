#pragma once
/// Where an eaten banana lives: its trigger child sits under the root object that is hidden,
/// moved and shown again.
#include "platform/physics.h"

namespace bb::fighters {

/// The root of the banana or bunch whose trigger is `other` (its parent). A trigger without a
/// parent is a scene mistake: one error line names it, and the result is nullptr.
GameObject* BananaRoot(const Collider& other);

}  // namespace bb::fighters
