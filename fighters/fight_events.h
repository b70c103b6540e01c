#pragma once
/// What the fighters tell the arena's match manager, and what it lends them. The fighters sit
/// below the managers: they raise these events and read the lent effect, and the manager of
/// the arena that is playing listens and lends, so no fighter needs to know which manager
/// runs the arena.
#include <functional>

#include "platform/objects.h"
#include "state/callback_list.h"

namespace bb::fighters {

/// Raised after every blow the player takes, whatever its health bar holds: the manager
/// decides whether this one ended the match. Nothing listens in a scene without a manager (a
/// practice arena, a test scene), and the fight plays on.
CallbackList<>& PlayerBlowTaken();
/// Raised when the player's blow knocks a rival out: the manager tests for a win.
CallbackList<>& RivalKnockedOut();

/// The effect template a knocked-out rival leaves where it falls, as the arena's manager lends
/// it; unset, or giving nullptr, where none is lent (the city has no such effect).
std::function<GameObject*()>& KnockOutEffect();

}  // namespace bb::fighters
