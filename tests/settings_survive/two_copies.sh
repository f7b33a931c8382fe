#!/usr/bin/env bash
# Two copies of the real program started at the same moment, COUNT times
# (default 100), under Xvfb: every time exactly one window opens and the
# other copy ends with exit code 0; the one left is then closed with Esc
# (logo, then menu) and must end with 0 as well.
#   tests/settings_survive/two_copies.sh NIBBLESTAR [COUNT [DISPLAY]]
# Exits 77 (skipped) without Xvfb, xdotool or xwininfo.
{
set -uo pipefail
program=${1:?usage: two_copies.sh NIBBLESTAR [COUNT [DISPLAY]]}
count=${2:-100}
display=${3:-:133}
source "$(dirname "$0")/../e2e/script_support.sh"
need_tools Xvfb xdotool xwininfo

clean_up() { for p in ${first:-} ${second:-}; do kill -9 "$p" 2> /dev/null; done; }
make_work
fail() { echo "FAILED in round $round: $*"; exit 1; }
start_own_xvfb "$display" 133 139 "$work/xvfb.log" > /dev/null || { echo "FAILED: Xvfb did not start"; exit 1; }

# One user's session: the copies share the runtime folder (where the lock
# lives) and the settings, in a window.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
windowed_settings "$XDG_CONFIG_HOME"

windows() { xdotool search --name '^Nibblestar$' 2> /dev/null | wc -l; }
alive() { kill -0 "$1" 2> /dev/null; }
started=$(date +%s)
for ((round = 1; round <= count; round++)); do
  "$program" > "$work/first.log" 2>&1 &
  first=$!
  "$program" > "$work/second.log" 2>&1 &
  second=$!
  # One copy gives way at once; the other opens its window.
  loser="" winner=""
  for _ in $(seq 100); do
    if ! alive "$first"; then loser=$first winner=$second; break; fi
    if ! alive "$second"; then loser=$second winner=$first; break; fi
    sleep 0.05
  done
  [[ -n $loser ]] || fail "both copies still run after 5 s; $(windows) windows"
  wait "$loser"
  code=$?
  [[ $code -eq 0 ]] || fail "the copy that gave way ended with $code: $(cat "$work/first.log" "$work/second.log")"
  # The count is checked once things have settled.
  find_window Nibblestar "$winner" 5 > /dev/null
  sleep 0.5
  [[ $(windows) -eq 1 ]] || fail "$(windows) windows"
  alive "$winner" || fail "the copy with the window ended"
  # Esc skips the logo, Esc on the menu closes the program.
  for _ in 1 2 3 4 5 6; do
    alive "$winner" || break
    xdotool key Escape 2> /dev/null
    sleep 0.5
  done
  wait_end "$winner" 5 || fail "Esc did not close the copy with the window"
  wait "$winner"
  code=$?
  [[ $code -eq 0 ]] || fail "the copy with the window ended with $code"
  first="" second=""
done
echo "rounds: $count, one window and the other copy ending with 0 every time; seconds: $(($(date +%s) - started))"
exit 0
}
