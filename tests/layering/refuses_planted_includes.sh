#!/usr/bin/env bash
# The include check must refuse an engine header and a library header in game code, and
# accept platform/, game-folder and standard headers. Usage: refuses_planted_includes.sh CHECK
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
echo "include check: planted includes refused"
