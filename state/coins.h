#pragma once
/// The player's coin balance ("TotalCoins").

namespace bb {

/// Adds `amount` to the stored balance, saves it at once and returns the new balance. The
/// balance stops at the largest 32-bit value instead of wrapping round to a negative one.
/// The game never takes coins away: an amount <= 0 changes nothing (and returns the balance).
/// One step of the store, or part of the step it is called in.
int AddCoins(int amount);

}  // namespace bb
