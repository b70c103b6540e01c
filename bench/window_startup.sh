#!/usr/bin/env bash
# The windowed game's cost as a whole process, under a fresh Xvfb for every run:
#   window_startup.sh [-n RUNS] [-t HOLD_SECONDS] COMMAND...
# Each COMMAND is one quoted command line (say "build/plain/bananabrawl --config my.toml").
# The commands run in turn, RUNS rounds of them interleaved (so a busy spell of a shared
# machine falls on all of them alike), after one warm-up round that is not counted. Each gets
# its own data folder. Prints, per command, min / median / max of:
#   first frame  ms from start until the screen shows a frame (32+ colours)
#   peak memory  MB, the process's peak resident set after HOLD seconds
#   idle CPU     cores busy from 1 s after the first frame to HOLD (user + system / wall)
# Needs Xvfb, a C compiler and Xlib (libx11-dev).
set -euo pipefail
runs=5 hold=6
while getopts "n:t:" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    t) hold=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] [-t HOLD_SECONDS] COMMAND..." >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=fresh_display.sh
. "$here/fresh_display.sh"
work=$(mktemp -d /tmp/bb-window-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/probe" "$here/first_frame_probe.c" -lX11

# One run of command number $1 on a display of its own; appends "ms kb cores" to its results.
run_one() {
  local i=$1
  start_display
  # shellcheck disable=SC2086  # each command is a command line, split on purpose
  DISPLAY=:$DISPLAY_NUMBER "$work/probe" "$hold" ${commands[$i]} --data-dir "$work/data$i" >>"$work/result$i" || true
  stop_display
}

commands=("$@")
for i in "${!commands[@]}"; do run_one "$i"; done  # warm-up: page cache, data folders
for i in "${!commands[@]}"; do : >"$work/result$i"; done
for _ in $(seq "$runs"); do
  for i in "${!commands[@]}"; do run_one "$i"; done
done

# min / median / max of column $2 of file $1, scaled by $3.
stats() {
  awk -v c="$2" -v k="$3" '$c >= 0 { print $c * k }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (!NR) { print "n/a"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.0f / %.0f / %.0f", v[1], m, v[NR] }'
}
stats2() {
  awk -v c="$2" '$c >= 0 { print $c }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (!NR) { print "n/a"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.2f / %.2f / %.2f", v[1], m, v[NR] }'
}
echo "min / median / max of $runs runs, idle over ${hold} s"
for i in "${!commands[@]}"; do
  echo "${commands[$i]}"
  echo "  first frame ms:  $(stats "$work/result$i" 1 1)"
  echo "  peak memory MiB: $(stats "$work/result$i" 2 0.0009765625)"
  echo "  idle CPU cores:  $(stats2 "$work/result$i" 3)"
done
