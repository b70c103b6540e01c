#!/usr/bin/env bash
# The windowed game's frame rate in a fight, under a fresh Xvfb for every run:
#   window_fight.sh [-n RUNS] [-l LEVEL] [-f FROM] [-t TO] BINARY...
# Each BINARY (say build/plain/bananabrawl) plays `--autoplay --scene 2 --level LEVEL` in its
# own 540 x 960 window (the game's own size) with a data folder of its own. The binaries run in
# turn, RUNS rounds of them interleaved (so a busy spell of a shared machine falls on all of
# them alike), after one warm-up round that is not counted. Frames are counted from FROM to TO
# seconds after the first frame (start-up and loading left out) by a shim preloaded into the
# game that counts its buffer swaps. Prints, per binary, min / median / max of:
#   frames/s      frames handed to the screen per second
#   CPU ms/frame  the process's CPU time (all threads) per frame drawn
# Needs Xvfb and a C compiler.
set -euo pipefail
runs=5 level=3 from=3 to=13
while getopts "n:l:f:t:" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    l) level=$OPTARG ;;
    f) from=$OPTARG ;;
    t) to=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] [-l LEVEL] [-f FROM] [-t TO] BINARY..." >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=fresh_display.sh
. "$here/fresh_display.sh"
work=$(mktemp -d /tmp/bb-window-fight.XXXXXX)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/shim.so" "$here/frame_count_shim.c" -ldl

# One run of binary number $1 on a display of its own; appends "frames seconds cpu" to its results.
run_one() {
  local i=$1 game
  start_display
  rm -rf "$work/data$i"
  DISPLAY=:$DISPLAY_NUMBER LD_PRELOAD="$work/shim.so" BB_FIGHT_FROM=$from BB_FIGHT_TO=$to BB_FIGHT_OUT="$work/result$i" \
    "${binaries[$i]}" --autoplay --scene 2 --level "$level" --data-dir "$work/data$i" >/dev/null 2>&1 &
  game=$!
  # Start-up, then the counted span, then a little slack for the frame that closes it.
  local waited=0
  while [ "$waited" -lt $(( (to + 15) * 10 )) ] && kill -0 $game 2>/dev/null; do
    [ -s "$work/result$i" ] && [ "$(wc -l <"$work/result$i")" -gt "$2" ] && break
    sleep 0.1
    waited=$((waited + 1))
  done
  kill $game 2>/dev/null || true
  wait $game 2>/dev/null || true
  stop_display
}

binaries=("$@")
for i in "${!binaries[@]}"; do : >"$work/result$i"; run_one "$i" 0; done  # warm-up: page cache
for i in "${!binaries[@]}"; do : >"$work/result$i"; done
for r in $(seq "$runs"); do
  for i in "${!binaries[@]}"; do run_one "$i" $((r - 1)); done
done

# min / median / max of awk expression $2 over the lines of file $1.
stats() {
  awk "{ print $2 }" "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (!NR) { print "n/a"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.2f / %.2f / %.2f", v[1], m, v[NR] }'
}
echo "min / median / max of $runs runs, level $level, frames from ${from} s to ${to} s after the first"
for i in "${!binaries[@]}"; do
  echo "${binaries[$i]}"
  echo "  frames/s:      $(stats "$work/result$i" '$1 / $2')"
  echo "  CPU ms/frame:  $(stats "$work/result$i" '$1 ? 1000 * $3 / $1 : -1')"
  echo "  runs counted:  $(wc -l <"$work/result$i")"
done
