#!/usr/bin/env bash
# The engine's loop check must refuse two folders that include each other, and a loop of three,
# naming the include lines; and accept includes that go one way.
# Usage: refuses_engine_loops.sh CHECK
set -uo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/core" "$tree/engine/render" "$tree/engine/ui" "$tree/engine/window"
printf '#include "engine/core/engine.h"\n' > "$tree/engine/render/a.cpp"
printf '#include "engine/core/engine.h"\n#include "engine/render/a.h"\n' > "$tree/engine/window/w.cpp"
"$check" "$tree" >/dev/null 2>&1 || { echo "a tree without a loop was refused"; exit 1; }

printf '#include "engine/render/a.h"\n' > "$tree/engine/core/back.h"
said="$("$check" "$tree" 2>&1)" && { echo "not refused: core and render include each other"; exit 1; }
[[ "$said" == *"core -> render (engine/core/back.h:1)"* ]] || { echo "the loop's lines are not named: $said"; exit 1; }
rm "$tree/engine/core/back.h"

printf '#include "engine/ui/u.h"\n' > "$tree/engine/render/b.cpp"
printf '#include "engine/window/w.h"\n' > "$tree/engine/ui/u.cpp"
"$check" "$tree" >/dev/null 2>&1 && { echo "not refused: render -> ui -> window -> render"; exit 1; }
echo "the engine's loop check refuses planted loops"
