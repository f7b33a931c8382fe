#!/usr/bin/env bash
# The picture in a real X window when the window changes size, and the
# start without a display:
# - without a display the program says so and ends with a non-zero code,
#   leaving nothing that stops the next start;
# - the game screen's still picture, dragged to twice its size, is every
#   pixel of the 1:1 picture twice over, and at 1920 x 1080 it sits between
#   black bars;
# - a click in a window of twice the size arrives at the picture's half;
# - the program keeps the size the window was dragged to and opens at it.
# Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u
program=${1:?usage: present_e2e.sh <nibblestar> <screendemo> <mediashow> [display]}
demo=${2:?}
show=${3:?}
display=${4:-:121}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo import convert compare

running=""
clean_up() { [[ -n "$running" ]] && kill "$running" 2>/dev/null; }
make_work

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config TMPDIR=$work
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy

# No display: a message, a non-zero exit, at once.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" >"$work/nodisplay.log" 2>&1
code=$?
[[ $code -ne 0 && $code -ne 124 ]] || fail "without a display the program exited with $code"
grep -q "no display" "$work/nodisplay.log" || fail "no message without a display: $(cat "$work/nodisplay.log")"
echo "ok: without a display, exit $code: $(cat "$work/nodisplay.log")"

start_own_xvfb "$display" 121 129 "$work/xvfb.log" -screen 0 2560x1440x24 || fail "Xvfb did not start"
export SDL_VIDEODRIVER=x11  # never a silent fall-back to a driver without a window

client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
resize() {  # window width height: waits until the window has the size
  xdotool windowmove "$1" 0 0
  xdotool windowsize "$1" "$2" "$3"
  for _ in $(seq 50); do [[ $(client_size "$1") == "$2x$3" ]] && break; sleep 0.1; done
}

# The game screen's still last frame at 1:1, at twice the size, and full-HD.
"$demo" --frames 50 --hold 30 >"$work/demo.log" 2>&1 &
running=$!
window=$(find_window "Nibblestar screen demo" "$running") || fail "no screen demo window"
for _ in $(seq 100); do grep -q "frames shown" "$work/demo.log" && break; sleep 0.1; done
grep -q "frames shown" "$work/demo.log" || fail "demo did not finish: $(cat "$work/demo.log")"
sleep 0.5
import -window "$window" "$work/one.png" || fail "no screenshot"
# Each check is tried until it holds or 5 s have passed: the window is
# repainted when the program has seen its new size.
doubled() {
  import -window "$window" "$work/two.png" 2>/dev/null || return 1
  [[ $(convert "$work/two.png" -format "%wx%h" info:) == "1600x1200" ]] || return 1
  convert "$work/two.png" -sample 50% "$work/two-sampled.png"
  differ=$(compare -metric AE "$work/one.png" "$work/two-sampled.png" null: 2>&1)
  [[ "$differ" == 0 ]]
}
letterboxed() {
  import -window "$window" "$work/hd.png" 2>/dev/null || return 1
  [[ $(convert "$work/hd.png" -format "%wx%h" info:) == "1920x1080" ]] || return 1
  bars=$(convert "$work/hd.png" \( +clone -crop 240x1080+0+0 \) \( -clone 0 -crop 240x1080+1680+0 \) -delete 0 \
         -append -format "%[fx:maxima]" info:)
  picture=$(convert "$work/hd.png" -crop 1440x1080+240+0 +repage -format "%[fx:mean > 0.05]" info:)
  [[ "$bars" == 0 && "$picture" == 1 ]]
}
holds() {  # check
  for _ in $(seq 50); do "$1" && return 0; sleep 0.1; done
  return 1
}
resize "$window" 1600 1200
holds doubled || fail "the window at twice the size is not the 1:1 picture twice over (${differ:-no picture} pixels differ)"
echo "ok: at 1600 x 1200 every pixel is the 1:1 picture's, twice over"
resize "$window" 1920 1080
holds letterboxed || fail "at 1920 x 1080: bars ${bars:-?} (brightest), picture between them ${picture:-?}"
echo "ok: at 1920 x 1080 the picture is 1440 x 1080 between black bars"
[[ -n "${E2E_SCREENSHOT:-}" ]] && cp "$work/hd.png" "$E2E_SCREENSHOT"
kill "$running"; wait "$running" 2>/dev/null; running=""

# A click in a window of twice the size.
"$show" --seconds 30 >"$work/show.log" 2>&1 &
running=$!
window=$(find_window Nibblestar "$running") || fail "no media show window"
resize "$window" 1600 1200
xdotool mousemove --window "$window" 801 601 click 1
for _ in $(seq 50); do grep -q "^click" "$work/show.log" && break; sleep 0.1; done
grep -q "^click 400,300$" "$work/show.log" || fail "the click came as: $(grep click "$work/show.log")"
echo "ok: a click at (801, 601) of 1600 x 1200 is (400, 300) of the picture"
kill "$running"; wait "$running" 2>/dev/null; running=""

# The program keeps the windowed size it was dragged to.
windowed_settings "$XDG_CONFIG_HOME"
"$program" >"$work/first.log" 2>&1 &
running=$!
window=$(find_window Nibblestar "$running") || fail "the program opened no window: $(cat "$work/first.log")"
[[ $(client_size "$window") == "800x600" ]] || fail "the first window is $(client_size "$window")"
resize "$window" 1000 700
# Esc leaves the logo for the menu, and Esc in the menu closes the program.
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in 1 2 3; do
  kill -0 "$running" 2>/dev/null || break
  xdotool key --window "$window" Escape
  sleep 1
done
wait_end "$running" || fail "Esc did not close the program"
# The key that ended the program can be left held on the X server (xdotool
# meets a window that is gone before it lets go); held, it would repeat into
# the next start and close that one too.
xdotool keyup Escape 2>/dev/null || true
running=""
grep -q '"WindowWidth"=dword:000003e8' "$XDG_CONFIG_HOME/nibblestar/settings.reg" &&
  grep -q '"WindowHeight"=dword:000002bc' "$XDG_CONFIG_HOME/nibblestar/settings.reg" ||
  fail "the size was not kept: $(cat "$XDG_CONFIG_HOME/nibblestar/settings.reg")"
"$program" >"$work/second.log" 2>&1 &
running=$!
# (Looked for until it answers: the search can meet a window that is being
# replaced while the program starts.)
size=""
for _ in $(seq 50); do
  kill -0 "$running" 2>/dev/null || fail "the second start ended: $(cat "$work/second.log")"
  window=$(find_window Nibblestar "$running")
  size=$(client_size "$window" 2>/dev/null)
  [[ "$size" == "1000x700" ]] && break
  sleep 0.1
done
[[ "$size" == "1000x700" ]] || fail "the second start opened at '$size'"
echo "ok: dragged to 1000 x 700, kept, and opened at that size again"
echo "passed"
