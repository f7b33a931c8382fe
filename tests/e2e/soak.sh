#!/usr/bin/env bash
# The real program in a window under Xvfb for MINUTES of scripted visits: the
# menu's buttons pointed at, a game steered with random arrows and given up,
# the settings screen opened and left, twenty seconds of the tutorial; over
# and over. Resident memory and processor time (all threads) are sampled
# after every visit; the program must never show an error box nor end before
# the closing Esc, and must then end with exit code 0.
#   tests/e2e/soak.sh NIBBLESTAR OUT_DIR [MINUTES [DISPLAY]]
# Writes OUT_DIR/samples.tsv (seconds, visits, resident KiB, processor
# seconds) and a picture of each visit's game under OUT_DIR/shots/. Exits 77
# without Xvfb, xdotool, xwininfo or ImageMagick.
{
set -uo pipefail
program=${1:?usage: soak.sh NIBBLESTAR OUT_DIR [MINUTES [DISPLAY]]}
out=${2:?usage: soak.sh NIBBLESTAR OUT_DIR [MINUTES [DISPLAY]]}
minutes=${3:-30}
display=${4:-:134}
source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo import
mkdir -p "$out/shots"
out=$(cd "$out" && pwd)
pid=""
clean_up() { [[ -n $pid ]] && kill -9 "$pid" 2> /dev/null; }
make_work
step=start
fail() {
  import -window root "$out/failure.png" 2> /dev/null
  echo "FAILED after $(( $(date +%s) - started )) s, visit $visits, $step: $* (picture: $out/failure.png)"
  exit 1
}
start_own_xvfb "$display" 134 139 "$out/xvfb.log" > /dev/null || { echo "FAILED: Xvfb did not start"; exit 1; }

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
windowed_settings "$XDG_CONFIG_HOME"

"$program" > "$out/stdout" 2> "$out/stderr" &
pid=$!
started=$(date +%s)
visits=0
window=$(find_window Nibblestar "$pid") || fail "no window"

alive() { kill -0 "$pid" 2> /dev/null; }
# Fails on an error box or a program that ended; otherwise sleeps.
wait_for() {  # seconds, in tenths at the finest
  local steps
  steps=$(awk -v s="$1" 'BEGIN {print int(s * 5 + 0.5)}')
  for ((i = 0; i < steps; i++)); do
    alive || fail "the program ended: $(tail -3 "$out/stderr")"
    xwininfo -root -tree 2> /dev/null | grep -q '"Error"' && fail "an error box: $(tail -3 "$out/stderr")"
    sleep 0.2
  done
}
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown "${3:-1}" sleep 0.1 mouseup "${3:-1}" 2> /dev/null; }
key() { xdotool key "$1" 2> /dev/null; xdotool keyup "$1" 2> /dev/null; }
# Between its buttons the menu shows its cream panel, where a game or the
# tutorial shows the pond.
cream() {  # x y in the window
  local origin colour
  origin=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
  read -r ox oy <<< "$origin"
  colour=$(import -window root -crop "1x1+$((ox + $1))+$((oy + $2))" txt:- 2> /dev/null | grep -o 'srgb([0-9,]*)')
  [[ $colour =~ srgb\(([0-9]+),([0-9]+),([0-9]+)\) ]] && ((BASH_REMATCH[1] > 200 && BASH_REMATCH[2] > 200))
}
in_menu() { cream 150 335 && cream 150 495; }
wait_for_menu() {  # seconds
  for _ in $(seq $(($1 * 2))); do
    in_menu && return 0
    wait_for 0.4
  done
  fail "the menu did not come back"
}
sample() {
  local rss cpu ticks
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  cpu=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", t / hz}')
  printf '%s\t%s\t%s\t%s\n' "$(($(date +%s) - started))" "$visits" "$rss" "$cpu" >> "$out/samples.tsv"
}

printf 'seconds\tvisits\tresident_kib\tprocessor_s\n' > "$out/samples.tsv"
wait_for 2
key Return  # past the logo
wait_for_menu 10
sample
arrows=(Up Right Down Left)
while [[ $(($(date +%s) - started)) -lt $((minutes * 60)) ]]; do
  visits=$((visits + 1))
  step=menu
  for y in 295 375 455 535; do  # every button pointed at
    xdotool mousemove --window "$window" 150 "$y" 2> /dev/null
    wait_for 0.3
  done
  step=game
  click 150 295  # Play
  wait_for 2
  key Up
  for _ in $(seq 15); do
    wait_for 1
    key "${arrows[RANDOM % 4]}"
  done
  import -window root -resize 25% "$out/shots/visit-$visits.png" 2> /dev/null
  # Backspace gives up a game, but not while a lost worm dissolves: again
  # until the menu is back (the fade, or the game-over picture of a last worm).
  for _ in $(seq 6); do
    xdotool keydown BackSpace; sleep 0.3; xdotool keyup BackSpace
    wait_for 3.5
    in_menu && break
  done
  wait_for_menu 10
  step=settings
  click 150 455  # Settings
  wait_for 2
  click 400 300 3  # a right click goes back
  wait_for_menu 10
  step=tutorial
  click 150 375  # Tutorial
  wait_for 20
  in_menu || key Escape
  wait_for_menu 10
  sample
done
sample
key Escape  # the menu's Esc closes the program
wait_end "$pid" || fail "Esc on the menu did not close the program"
wait "$pid"
code=$?
pid=""
[[ $code -eq 0 ]] || fail "exit code $code"
echo "minutes: $minutes, visits: $visits, exit code 0"
awk -F'\t' 'NR == 2 {first = $3} END {print "resident memory: " first " KiB at the start, " $3 " KiB at the end; processor time " $4 " s"}' \
  "$out/samples.tsv"
exit 0
}
