#!/usr/bin/env bash
# Long games under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer: random-key play sessions of seed after seed
# until their steps add up to STEPS, and the tutorial TUTORIALS times, JOBS
# sessions at a time.
#   tests/game/long_games.sh OUT_DIR [STEPS [JOBS [TUTORIALS [SESSION_STEPS [FIRST_SEED]]]]]
# Defaults: 10,000,000 steps, 4 jobs, 20 tutorials, at most 100,000 steps a
# play session (a game may end sooner), seeds from 1. Every session must end
# with its session_end line, exit 0 and write nothing to standard error; the
# sessions' logs stay in OUT_DIR. The sanitized build is made in
# build-sanitized/ of the source tree (or $NIBBLE_SANITIZED_BUILD).
# The whole script is one block, read before it runs.
{
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
out=$1
steps=${2:-10000000}
jobs=${3:-4}
tutorials=${4:-20}
session_steps=${5:-100000}
seed=$((${6:-1} - 1))
build=${NIBBLE_SANITIZED_BUILD:-$source_dir/build-sanitized}
mkdir -p "$out"
out=$(cd "$out" && pwd)

"$here/sanitized_build.sh" "$source_dir" "$build"
driver=$build/nibblestar-driver

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run_one() {  # name, then the driver's arguments
  local name=$1
  shift
  local rc=0
  echo "$name $*" >> "$out/sessions.txt"
  nice "$driver" "$@" > "$out/$name.jsonl" 2> "$out/$name.err" || rc=$?
  echo "$rc" > "$out/$name.rc"
}
ticks_of() {  # name
  tail -1 "$out/$1.jsonl" | sed -n 's/.*"what":"session_end","ticks":\([0-9]*\).*/\1/p'
}
# The steps of the play sessions that have ended.
played() {
  local sum=0 file ticks
  for file in "$out"/play-*.rc; do
    [[ -e $file ]] || continue
    ticks=$(ticks_of "$(basename "$file" .rc)")
    sum=$((sum + ${ticks:-0}))
  done
  echo "$sum"
}

started=$(date +%s)
: > "$out/sessions.txt"
tutorial=0
active=0
# New sessions while the steps played and those still running (counted at
# their most) fall short of STEPS; then the tutorials.
while :; do
  while ((active < jobs)); do
    if (($(played) + active * session_steps < steps)); then
      seed=$((seed + 1))
      run_one "play-$seed" --mode play --random-keys "$seed" --seed "$seed" --ticks "$session_steps" &
    elif ((tutorial < tutorials)); then
      tutorial=$((tutorial + 1))
      run_one "tutorial-$tutorial" --mode tutorial --seed "$tutorial" &
    else
      break
    fi
    active=$((active + 1))
  done
  ((active > 0)) || break
  wait -n || true
  active=$((active - 1))
done

failed=0
while read -r name _; do
  rc=$(cat "$out/$name.rc")
  ticks=$(ticks_of "$name")
  if [[ "$rc" != 0 || -s "$out/$name.err" || -z "$ticks" ]]; then
    echo "FAILED $name: exit $rc; $(head -c 2000 "$out/$name.err")"
    failed=$((failed + 1))
  fi
done < "$out/sessions.txt"
echo "sessions: $(wc -l < "$out/sessions.txt") (play seeds up to $seed, $tutorial tutorials)," \
  "play steps: $(played), failed: $failed, seconds: $(($(date +%s) - started))"
[[ $failed -eq 0 ]]
}
