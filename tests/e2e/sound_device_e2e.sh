#!/usr/bin/env bash
# The real program's sound output, heard through SDL's disk audio driver,
# which plays the output into a file as a sound card would (in real time):
# nothing is opened before the first sound; a hover opens the output, which
# rests two seconds after the sound has ended and opens again for the next
# hover; a game with Sound off never opens it, a game with Sound on keeps it
# open. Without a sound device (ALSA and no card) the program says so in one
# line of its own, once, and ALSA says nothing. Exits 77 (skipped) without
# Xvfb or xdotool.
set -u
program=${1:?usage: sound_device_e2e.sh <nibblestar> [display]}
display=${2:-:93}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo

pid=""
clean_up() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; }
make_work

start_own_xvfb "$display" 201 209 "$work/xvfb.log" -br || fail "Xvfb did not start"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=x11
settings=$XDG_CONFIG_HOME/nibblestar/settings.reg
out=$work/output.raw

alive() { kill -0 "$pid" 2>/dev/null; }
size() { stat -c %s "$out" 2>/dev/null || echo none; }
# Whether the output plays: the file changes within half a second (SDL
# writes a buffer every 23 ms while the device is open, and starts the file
# afresh each time it opens it).
playing() {
  local before
  before=$(size)
  sleep 0.5
  [[ $(size) != "$before" ]]
}
# Starts the program with Sound stored as given and brings the menu.
start() {  # sound
  windowed_settings "$XDG_CONFIG_HOME"
  printf '"Sound"=dword:%08x\n' "$1" >>"$settings"
  rm -f "$out"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$out "$program" >"$work/program.log" 2>&1 &
  pid=$!
  window=$(find_window Nibblestar "$pid") || fail "no window; $(cat "$work/program.log")"
  sleep 4.5   # the logo
  hover 700 80
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 1
  alive || fail "the program ended in the logo: $(cat "$work/program.log")"
}
# A point of the 800 x 600 picture in the window (full screen on a first
# run: the picture scaled to fit and centred).
hover() {  # x y
  local w h
  read -r w h < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  xdotool mousemove --window "$window" \
    "$(awk -v x="$1" -v w="$w" -v h="$h" 'BEGIN { s = (w / 800 < h / 600) ? w / 800 : h / 600; printf "%d", (w - 800 * s) / 2 + x * s }')" \
    "$(awk -v y="$2" -v w="$w" -v h="$h" 'BEGIN { s = (w / 800 < h / 600) ? w / 800 : h / 600; printf "%d", (h - 600 * s) / 2 + y * s }')"
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=""
}

start 1
[[ $(size) == none ]] || fail "the output was opened before any sound"
hover 150 295
sleep 0.3
playing || fail "the hover sound did not open the output"
hover 700 80
sleep 2.5
playing && fail "the output still plays 2.5 s after the hover sound"
hover 150 375
sleep 0.2
playing || fail "the next hover did not open the output again"
echo "menu: the output opens for a hover and rests two seconds after it"

hover 150 295
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 4
alive || fail "the game with Sound on ended"
playing || fail "a game with Sound on does not play"
sleep 2
playing || fail "a game with Sound on let its output rest"
echo "a game with Sound on: the output plays"
stop

# Sound off: the menu and the game are silent, and the output is never opened.
start 0
hover 150 295
sleep 0.3
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 4
alive || fail "the game with Sound off ended"
[[ $(size) == none ]] || fail "with Sound off the output was opened"
echo "Sound off: the output was never opened"
stop

# No sound device: ALSA on a machine without a card (where there is one,
# this part says so and is left out).
windowed_settings "$XDG_CONFIG_HOME"
SDL_AUDIODRIVER=alsa "$program" >"$work/alsa.log" 2>&1 &
pid=$!
window=$(find_window Nibblestar "$pid") || fail "no window with ALSA; $(cat "$work/alsa.log")"
sleep 4.5
hover 700 80
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
sleep 1
for y in 295 375 455 295 375; do
  hover 150 "$y"
  sleep 0.4
  hover 700 80
  sleep 0.2
done
alive || fail "the program ended without a sound device: $(cat "$work/alsa.log")"
stop
if grep -q "no sound output" "$work/alsa.log"; then
  grep -q "ALSA lib" "$work/alsa.log" && fail "ALSA's own lines were printed: $(cat "$work/alsa.log")"
  [[ $(grep -c "no sound output" "$work/alsa.log") -eq 1 ]] || fail "said more than once: $(cat "$work/alsa.log")"
  echo "no sound device: one line of its own ($(grep "no sound output" "$work/alsa.log"))"
else
  echo "no sound device: not tried, ALSA has an output here"
fi
