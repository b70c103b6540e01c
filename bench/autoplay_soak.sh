#!/usr/bin/env bash
# Peak memory of the autoplay bot playing level after level headless, for growing lengths of
# play: flat figures mean nothing piles up from level to level. Each length runs RUNS times,
# interleaved, and prints min / median / max of the peak resident set (MB) and the levels
# played.
#
#   bench/autoplay_soak.sh [-n RUNS] BINARY [SECONDS...]     (default lengths: 30 150 300 600)
set -euo pipefail
runs=3
if [[ "${1:-}" == "-n" ]]; then runs=$2; shift 2; fi
binary=${1:?usage: autoplay_soak.sh [-n RUNS] BINARY [SECONDS...]}
shift
lengths=("$@")
[[ ${#lengths[@]} -gt 0 ]] || lengths=(30 150 300 600)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A peaks levels
for ((r = 0; r < runs; ++r)); do
  for s in "${lengths[@]}"; do
    rm -rf "$work/data"
    /usr/bin/time -f "%M" -o "$work/peak" "$binary" --headless --autoplay --level 1 --seconds "$s" \
      --seed 1 --data-dir "$work/data" >"$work/out" 2>/dev/null
    peaks[$s]+="$(cat "$work/peak") "
    levels[$s]=$(grep -c "^Autoplay: .*\(won\|lost\) in" "$work/out" || true)
  done
done
printf "%8s %7s %10s %10s %10s\n" seconds levels "min MB" "median MB" "max MB"
for s in "${lengths[@]}"; do
  read -r -a kb <<<"${peaks[$s]}"
  sorted=($(printf "%s\n" "${kb[@]}" | sort -n))
  n=${#sorted[@]}
  mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
  printf "%8s %7s %10s %10s %10s\n" "$s" "${levels[$s]}" "$(mb "${sorted[0]}")" "$(mb "${sorted[$((n / 2))]}")" \
    "$(mb "${sorted[$((n - 1))]}")"
done
