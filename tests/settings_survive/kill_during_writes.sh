#!/usr/bin/env bash
# Kills the settings writer with SIGKILL at random moments while it writes,
# COUNT times (default 1000), and after each kill checks that the settings
# file is the old or the new whole file: never empty, cut short or mixed, its
# high score never going back.
#   tests/settings_survive/kill_during_writes.sh SETTINGS_WRITER [COUNT]
set -uo pipefail
writer=${1:?usage: kill_during_writes.sh SETTINGS_WRITER [COUNT]}
count=${2:-1000}
source "$(dirname "$0")/../e2e/script_support.sh"
make_work
export XDG_CONFIG_HOME=$work

# A first whole round of values to start from.
"$writer" write & pid=$!
for _ in $(seq 500); do
  last=$("$writer" check 0) && break
  sleep 0.01
done
kill -9 "$pid"; wait "$pid" 2> /dev/null
last=$("$writer" check 0) || { echo "FAILED before the first kill: $last"; exit 1; }
first=$last

for ((i = 1; i <= count; i++)); do
  "$writer" write &
  pid=$!
  # 0 to 40 ms: the writer spends nearly all of it inside the store's writes.
  sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
  kill -9 "$pid"
  wait "$pid" 2> /dev/null
  if ! now=$("$writer" check "$last"); then
    echo "FAILED after kill $i: $now"
    cp "$work/nibblestar/settings.reg" "/tmp/settings-after-kill-$i.reg" 2> /dev/null
    exit 1
  fi
  last=$now
done
leftovers=$(find "$work/nibblestar" -name 'settings.reg.tmp*' | wc -l)
echo "kills: $count, file whole after every one; rounds written: $((last - first)); temporary files left by killed writers: $leftovers"
