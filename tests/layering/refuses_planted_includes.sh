#!/usr/bin/env bash
# The include check must refuse an engine header and a library header in game code, and an
# include up the game folders' order or sideways between folders of one rank; it must accept
# platform/, standard headers and a game folder's include of one below it.
# Usage: refuses_planted_includes.sh CHECK
set -uo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/services" "$tree/state"
printf '#include "platform/objects.h"\n#include "state/pref_keys.h"\n#include <vector>\n' > "$tree/state/good.h"
"$check" "$tree" >/dev/null 2>&1 || { echo "a clean tree was refused"; exit 1; }
for bad in '#include "engine/core/engine.h"' '#include <SDL.h>' '#include <nlohmann/json.hpp>' '# include "app/session.h"'; do
  printf '%s\n' "$bad" > "$tree/services/bad.cpp"
  if "$check" "$tree" >/dev/null 2>&1; then echo "not refused: $bad"; exit 1; fi
done
rm -f "$tree/services/bad.cpp"

# Down the order is fine: the match uses the fighters, the menu uses the stored coins.
mkdir -p "$tree/arena" "$tree/fighters" "$tree/match" "$tree/frontend" "$tree/rewards"
printf '#include "fighters/player_movement.h"\n#include "arena/banana_spawner.h"\n' > "$tree/match/down.cpp"
printf '#include "state/coins.h"\n#include "services/reward_callback.h"\n' > "$tree/frontend/down.cpp"
"$check" "$tree" >/dev/null 2>&1 || { echo "an include down the order was refused"; exit 1; }

# Up the order, and sideways between the two top folders: each refused, and the refusal names
# the file, the line and both folders.
for planted in 'fighters/up.cpp|match/game_manager.h|match|fighters' \
               'arena/up.cpp|fighters/player_movement.h|fighters|arena' \
               'state/up.h|services/reward_callback.h|services|state' \
               'rewards/side.cpp|frontend/main_menu.h|frontend|rewards' \
               'frontend/side.cpp|rewards/daily_rewards.h|rewards|frontend'; do
  IFS='|' read -r file header above below <<< "$planted"
  printf '#include <vector>\n#include "%s"\n' "$header" > "$tree/$file"
  if out="$("$check" "$tree" 2>&1)"; then echo "not refused: $file including $header"; exit 1; fi
  for part in "$file:2:" "$above/" "$below/"; do
    [[ "$out" == *"$part"* ]] || { echo "the refusal of $file including $header does not name $part: $out"; exit 1; }
  done
  rm -f "$tree/$file"
done
"$check" "$tree" >/dev/null 2>&1 || { echo "the tree was refused once the planted includes were gone"; exit 1; }
echo "include check: planted includes refused"
