#!/usr/bin/env bash
# The window's size in a real X window, driven with xdotool's plain clicks
# (a press and its release at once, as a touchpad's tap):
# - a window dragged to 1200 x 900 in the menu keeps that size through a game
#   (Play, Esc), one dragged during the game keeps its new size back in the
#   menu, and that is the size stored when the program closes;
# - a stored size is fitted to the screen it opens on, in the picture's
#   shape, centred: 1920 x 1080 and 16384 x 16384 on 1024 x 768 open at
#   1024 x 768, 16384 x 16384 on 1280 x 720 at 960 x 720;
# - on a 640 x 480 screen the window opens at 640 x 480 at (0, 0), and
#   Alt+Enter to full screen and back brings it there again, never off the
#   screen.
# E2E_SHOTS=DIR keeps screenshots of the root window there. Exits 77
# (skipped) without Xvfb, xdotool or ImageMagick.
set -u
program=${1:?usage: window_size_e2e.sh <nibblestar> [display]}
display=${2:-:152}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo import convert

running=""
clean_up() { [[ -n "$running" ]] && kill "$running" 2>/dev/null; }
make_work
export XDG_RUNTIME_DIR=$work/runtime SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A screen of its own for each part.
screen_of() {  # WxH
  stop_own_xvfb
  start_own_xvfb "$display" 151 159 "$work/xvfb.log" -screen 0 "${1}x24" >/dev/null || fail "Xvfb did not start"
}
settings() {  # config [width height]
  windowed_settings "$1"
  if [[ $# -eq 3 ]]; then
    printf '"WindowWidth"=dword:%08x\n"WindowHeight"=dword:%08x\n' "$2" "$3" >>"$1/nibblestar/settings.reg"
  fi
}
stored() {  # config name: the stored dword, in decimal
  local hex
  hex=$(sed -n "s/^\"$2\"=dword:\([0-9a-f]*\).*/\1/p" "$1/nibblestar/settings.reg")
  echo $((16#${hex:-0}))
}
geometry() {  # "x y width height" of the window's client area
  xwininfo -id "$window" |
    awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
         END {print x, y, w, h}'
}
expect_geometry() {  # "x y width height" what
  local now
  for _ in $(seq 20); do
    now=$(geometry)
    [[ $now == "$1" ]] && return 0
    sleep 0.1
  done
  fail "$2: the window is at $now (x y width height), not $1"
}
shot() {  # name
  [[ -n "${E2E_SHOTS:-}" ]] && mkdir -p "$E2E_SHOTS" && import -window root "$E2E_SHOTS/$1.png"
  return 0
}
start() {  # config
  XDG_CONFIG_HOME=$1 "$program" >"$work/program.log" 2>&1 &
  running=$!
  window=$(find_window Nibblestar "$running") || fail "no window: $(cat "$work/program.log")"
}
focus() { timeout 5 xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true; }
key() { focus; xdotool key --window "$window" "$1"; sleep 0.5; }
# A plain click at a point of the 800 x 600 picture, which fills the window.
click_at() {  # x y
  local x y width height
  read -r x y width height < <(geometry)
  focus
  xdotool mousemove --window "$window" $(($1 * width / 800)) $(($2 * height / 600)) click 1
}
wait_for() {  # screen
  local now=""
  for _ in $(seq 40); do
    now=$(shown_screen "$window" "$work/shot.png")
    [[ $now == "$1" ]] && return 0
    sleep 0.2
  done
  fail "waited for the $1, the window shows: $now"
}
finish() {  # the menu's Esc ends the program (sent to the focus: the window is gone before the release)
  focus
  xdotool key Escape
  wait_end "$running" || fail "Esc in the menu did not close the program"
  wait "$running" || fail "the program exited with $?"
  running=""
}

# --- The player's size through a game ------------------------------------
screen_of 1600x1200
config=$work/drag
settings "$config"
start "$config"
expect_geometry "400 300 800 600" "at the start"
key Escape  # the logo's Esc: to the menu
wait_for menu
xdotool windowsize "$window" 1200 900
expect_geometry "400 300 1200 900" "dragged in the menu"
click_at 150 295  # Play
wait_for game
shot drag-game
expect_geometry "400 300 1200 900" "in the game"
xdotool windowsize "$window" 1000 750
sleep 0.5
key Escape
wait_for menu
shot drag-menu
expect_geometry "400 300 1000 750" "back in the menu after a drag in the game"
finish
[[ "$(stored "$config" WindowWidth) x $(stored "$config" WindowHeight)" == "1000 x 750" ]] ||
  fail "stored $(stored "$config" WindowWidth) x $(stored "$config" WindowHeight)"
echo "the player's size: kept through Play and Esc, 1000 x 750 stored"

# --- A stored size fitted to the screen ----------------------------------
fitted() {  # screen stored-width stored-height "x y width height"
  screen_of "$1"
  config=$work/fit-$1-$2
  settings "$config" "$2" "$3"
  start "$config"
  expect_geometry "$4" "$2 x $3 stored, on $1"
  key Escape
  wait_for menu
  shot "fit-$1-$2x$3"
  local rss
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$running/status")
  ((rss < 200000)) || fail "$2 x $3 on $1: $((rss / 1024)) MB resident"
  finish
  echo "$2 x $3 stored, on $1: $4 (x y width height)"
}
fitted 1024x768 1920 1080 "0 0 1024 768"
fitted 1024x768 16384 16384 "0 0 1024 768"
fitted 1280x720 16384 16384 "160 0 960 720"
fitted 1024x768 700 500 "162 134 700 500"

# --- Alt+Enter on a small screen -----------------------------------------
screen_of 640x480
config=$work/small
settings "$config"
start "$config"
expect_geometry "0 0 640 480" "opened on 640 x 480"
key Escape
wait_for menu
key alt+Return
expect_geometry "0 0 640 480" "full screen"
key alt+Return
wait_for menu
shot small-back
expect_geometry "0 0 640 480" "back from full screen on 640 x 480"
finish
echo "640 x 480: the window stays on the screen through Alt+Enter both ways"
echo "PASSED"
