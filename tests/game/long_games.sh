#!/usr/bin/env bash
# Long games under AddressSanitizer (with its leak checker) and
# UndefinedBehaviorSanitizer: random-key play sessions of many seeds until
# the steps add up to STEPS, and the tutorial TUTORIALS times, JOBS at a time.
#   tests/game/long_games.sh OUT_DIR [STEPS [JOBS [TUTORIALS [SESSION_STEPS]]]]
# Defaults: 10,000,000 steps, 4 jobs, 20 tutorials, at most 100,000 steps a
# play session. Every session must end with its session_end line, exit 0 and
# write nothing to standard error; the sessions' logs stay in OUT_DIR. The
# sanitized build is made in build-sanitized/ of the source tree (or
# $NIBBLE_SANITIZED_BUILD).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
out=$1
steps=${2:-10000000}
jobs=${3:-4}
tutorials=${4:-20}
session_steps=${5:-100000}
build=${NIBBLE_SANITIZED_BUILD:-$source_dir/build-sanitized}
mkdir -p "$out"
out=$(cd "$out" && pwd)

"$here/sanitized_build.sh" "$source_dir" "$build"
driver=$build/nibblestar-driver

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# One line a session: its name and its arguments.
list=$out/sessions.txt
: > "$list"
sessions=$(( (steps + session_steps - 1) / session_steps ))
for ((s = 1; s <= sessions; s++)); do
  echo "play-$s --mode play --random-keys $s --seed $s --ticks $session_steps" >> "$list"
done
for ((t = 1; t <= tutorials; t++)); do
  echo "tutorial-$t --mode tutorial --seed $t" >> "$list"
done

run_one() {
  local name=$1
  shift
  local rc=0
  nice "$driver" "$@" > "$out/$name.jsonl" 2> "$out/$name.err" || rc=$?
  echo "$rc" > "$out/$name.rc"
}
export -f run_one
export driver out
started=$(date +%s)
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ < "$list"

failed=0
total=0
while read -r name _; do
  rc=$(cat "$out/$name.rc")
  last=$(tail -1 "$out/$name.jsonl")
  ticks=$(sed -n 's/.*"what":"session_end","ticks":\([0-9]*\).*/\1/p' <<< "$last")
  if [[ "$rc" != 0 || -s "$out/$name.err" || -z "$ticks" ]]; then
    echo "FAILED $name: exit $rc; $(head -c 2000 "$out/$name.err")"
    failed=$((failed + 1))
    continue
  fi
  total=$((total + ticks))
done < "$list"
echo "sessions: $(wc -l < "$list"), steps: $total, failed: $failed, seconds: $(( $(date +%s) - started ))"
[[ $failed -eq 0 ]]
