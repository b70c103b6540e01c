#pragma once
/// What a blow costs, by the player's size class: the player grows into a harder hitter, and
/// its size also decides how much a rival's blow takes from it.

namespace bb::fighters {

/// The player's size class: `size` of the scene's growth component, or the size a fighter
/// starts at when the scene has none.
float PlayerSize();
/// Health a rival's blow takes from the player of size class `size`.
float DamageToPlayer(float size);
/// Health a player's blow takes from a rival when the player is of size class `size`.
float DamageToRival(float size);

}  // namespace bb::fighters
