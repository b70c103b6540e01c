#!/usr/bin/env bash
# Does every level end? The autoplay bot plays LEVELS levels in a row headless from the first
# level of a set, once per seed, and the table says for each seed how many of them it won, lost
# and left unfinished. A lost level has ended (the failed panel came up); a level still being
# played LIMIT seconds of play after it began has not, and makes the script exit 1.
#
#   bench/autoplay_levels_soak.sh [-s SEEDS] [-l LEVELS] [-t LIMIT] [-j JOBS] [-c SCENE] BINARY
#
# SEEDS is how many seeds, 1..SEEDS (default 20); LEVELS the levels per seed (10); LIMIT the
# seconds of play a level may take (300, ten times a slow level); JOBS the runs at once (1);
# SCENE 2 for the jungle (default), 4 for the city, or 0 for the way a fresh install goes (the
# consent screen, the splash, the menu and the tutorial, then the jungle; the tutorial is not
# counted). Each run is given LEVELS x LIMIT seconds of play (and two minutes more for the way in
# from scene 0), so a level that has not ended by then has been played for at least LIMIT seconds.
set -euo pipefail
seeds=20 levels=10 limit=300 jobs=1 scene=2
usage="usage: autoplay_levels_soak.sh [-s SEEDS] [-l LEVELS] [-t LIMIT] [-j JOBS] [-c SCENE] BINARY"
while getopts "s:l:t:j:c:" opt; do
  case $opt in
    s) seeds=$OPTARG ;;
    l) levels=$OPTARG ;;
    t) limit=$OPTARG ;;
    j) jobs=$OPTARG ;;
    c) scene=$OPTARG ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# == 1)) || { echo "$usage" >&2; exit 2; }
binary=$1
for n in "$seeds" "$levels" "$limit" "$jobs"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "autoplay_levels_soak.sh: '$n' is not a whole number above 0" >&2; exit 2; }
done
[[ $scene == 0 || $scene == 2 || $scene == 4 ]] || { echo "autoplay_levels_soak.sh: scene $scene is not 0, 2 or 4" >&2; exit 2; }
[[ -x $binary ]] || { echo "autoplay_levels_soak.sh: $binary is not an executable" >&2; exit 2; }
lead=0
[[ $scene != 0 ]] || lead=120
# The run's own seconds stop at a day.
((levels * limit + lead <= 86400)) || { echo "autoplay_levels_soak.sh: $levels levels of $limit s is more than a day of play" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One seed: the bot from the set's first level, with the level summaries in $work/<seed>.out.
play() {
  local seed=$1 start=$SECONDS
  local rc=0
  "$binary" --headless --autoplay --scene "$scene" --level 1 --seed "$seed" --seconds $((levels * limit + lead)) \
    --data-dir "$work/data$seed" >"$work/$seed.out" 2>"$work/$seed.err" || rc=$?
  echo "$rc $((SECONDS - start))" >"$work/$seed.rc"
  rm -rf "$work/data$seed"
}

for ((seed = 1; seed <= seeds; ++seed)); do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  play "$seed" &
done
wait

printf "%5s %4s %5s %11s %16s %7s\n" seed won lost unfinished "longest level s" "wall s"
failed=0
for ((seed = 1; seed <= seeds; ++seed)); do
  read -r rc wall <"$work/$seed.rc"
  # The first LEVELS summaries of arena levels (the tutorial does not count).
  mapfile -t lines < <(grep "^Autoplay: level " "$work/$seed.out" | head -n "$levels")
  won=0 lost=0 unfinished=0 longest=0
  for line in "${lines[@]}"; do
    played=$(sed -E 's/.* ([0-9.]+) s of play.*/\1/' <<<"$line")
    longest=$(awk -v a="$longest" -v b="$played" 'BEGIN { print (b > a) ? b : a }')
    case $line in
      *": won in "*) won=$((won + 1)) ;;
      *": lost in "*) lost=$((lost + 1)) ;;
      # Still being played when the run's time was up: past the limit, by the way the run's
      # length is chosen.
      *) unfinished=$((unfinished + 1)) ;;
    esac
  done
  # A run that ended early (a crash) or never started a level leaves levels unplayed.
  unfinished=$((unfinished + levels - ${#lines[@]}))
  note=""
  if ((rc != 0)); then
    note=" (exit $rc: $(tail -n 1 "$work/$seed.err"))"
  fi
  ((unfinished == 0 && rc == 0)) || failed=1
  printf "%5s %4s %5s %11s %16s %7s%s\n" "$seed" "$won" "$lost" "$unfinished" "$longest" "$wall" "$note"
done
if ((failed)); then
  echo "some levels did not end (or a run failed)"
  exit 1
fi
echo "every level ended"
