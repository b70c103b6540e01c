#pragma once
/// The player's coin balance ("TotalCoins").
#include "state/callback_list.h"

namespace bb {

/// Adds `amount` to the stored balance, saves it at once and returns the new balance. The
/// balance stops at the largest 32-bit value instead of wrapping round to a negative one.
/// The game never takes coins away: an amount <= 0 changes nothing (and returns the balance).
/// One step of the store, or part of the step it is called in.
int AddCoins(int amount);

/// Raised with the new balance when coins come from outside the screen that shows them (the
/// calendar's claims in the menu), so that screen refreshes its own labels. AddCoins does not
/// raise it: a screen that adds coins itself shows them its own way.
CallbackList<int>& CoinTotalChanged();

}  // namespace bb
