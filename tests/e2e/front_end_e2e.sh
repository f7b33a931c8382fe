#!/usr/bin/env bash
# The real program as a player meets it, in a real X window: a first run
# shows the logo full screen on white, a click goes to the menu, the settings
# screen takes Slow, OFF and Windowed (the window comes back at 800 x 600)
# and "back" stores them; Play and Tutorial each start and Esc brings the
# menu back; Exit ends the program with exit code 0. Exits 77 (skipped)
# without Xvfb, xdotool or ImageMagick. With E2E_SHOTS=DIR, the pictures it
# took are kept there.
set -u
program=${1:?usage: front_end_e2e.sh <nibblestar> [display]}
display=${2:-:92}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo import convert compare

pid=""
clean_up() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  if [[ -n "${E2E_SHOTS:-}" ]]; then
    mkdir -p "$E2E_SHOTS" && cp "$work"/*.png "$E2E_SHOTS"/ 2>/dev/null
  fi
}
make_work

start_own_xvfb "$display" 171 179 "$work/xvfb.log" -br || fail "Xvfb did not start"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
settings=$XDG_CONFIG_HOME/nibblestar/settings.reg

window=""
size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
# A point of the 800 x 600 picture in the window: full screen scales the
# picture to fit and centres it.
click() {  # x y
  local w h
  read -r w h < <(size)
  local x y
  x=$(awk -v x="$1" -v w="$w" -v h="$h" 'BEGIN { s = (w / 800 < h / 600) ? w / 800 : h / 600; printf "%d", (w - 800 * s) / 2 + x * s }')
  y=$(awk -v y="$2" -v w="$w" -v h="$h" 'BEGIN { s = (w / 800 < h / 600) ? w / 800 : h / 600; printf "%d", (h - 600 * s) / 2 + y * s }')
  xdotool mousemove --window "$window" "$x" "$y"
  sleep 0.15
  # Held for a while, as a hand does: a press and release within one frame
  # is never seen as a click.
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}
shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
# How many pixels of two pictures differ.
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
alive() { kill -0 "$pid" 2>/dev/null; }
# A menu button: the menu plays its start sound to the end before it acts.
choose() {  # x y
  click "$1" "$2"
  sleep 1.2
}

"$program" >"$work/program.log" 2>&1 &
pid=$!
window=$(find_window Nibblestar "$pid") || fail "no window; $(cat "$work/program.log")"

# The logo: full screen on a first run, white until the picture fades in.
sleep 0.5
read -r w h < <(size)
[[ "$w $h" == "1024 768" ]] || fail "the logo is not full screen: $w x $h"
shot logo-start
[[ $(convert "$work/logo-start.png" -format "%[fx:minima > 0.98]" info:) == 1 ]] || fail "the logo does not start white"
sleep 4
shot logo
[[ $(convert "$work/logo.png" -format "%[fx:minima < 0.5]" info:) == 1 ]] || fail "the logo picture did not fade in"
echo "logo: full screen, white, then the picture"

click 400 300
shot menu
[[ $(differ logo menu) -gt 100000 ]] || fail "a click in the logo did not bring the menu"
alive || fail "the program ended in the logo"
echo "menu after a click"

choose 150 455
shot settings-before
[[ $(differ menu settings-before) -gt 100000 ]] || fail "Settings did not open the settings screen"
click 188 120   # Slow
click 483 293   # OFF
click 237 466   # Windowed
sleep 0.5
read -r w h < <(size)
[[ "$w $h" == "800 600" ]] || fail "Windowed left the window at $w x $h"
shot settings-after
click 399 559   # back
alive || fail "the program ended in the settings"
grep -q '"GameSpeed"=dword:0000000a' "$settings" || fail "GameSpeed not stored as 10: $(cat "$settings")"
grep -q '"Sound"=dword:00000000' "$settings" || fail "Sound not stored as off: $(cat "$settings")"
grep -q '"WindowedMode"=dword:00000001' "$settings" || fail "WindowedMode not stored as 1: $(cat "$settings")"
echo "settings: Slow, OFF, Windowed stored; the window is 800 x 600"

for button in play tutorial; do
  y=295
  [[ $button == tutorial ]] && y=375
  xdotool mousemove --window "$window" 150 "$y"
  sleep 0.3
  shot "menu-$button"
  choose 150 "$y"
  sleep 1
  shot "$button"
  [[ $(differ "menu-$button" "$button") -gt 100000 ]] || fail "$button did not start"
  xdotool key --window "$window" Escape
  sleep 0.8
  alive || fail "Esc in $button closed the program"
  shot "menu-after-$button"
  [[ $(differ "menu-$button" "menu-after-$button") -lt 100 ]] || fail "Esc in $button did not bring the menu back"
  echo "$button: started, Esc back to the menu"
done

choose 150 535   # Exit
wait_end "$pid" 5 || fail "Exit did not end the program"
wait "$pid"
code=$?
pid=""
[[ $code -eq 0 ]] || fail "exit code $code after Exit"
grep -q '"Copyright"="Copyright (c) Tolvane. All rights reserved."' "$settings" || fail "no copyright line stored"
grep -q '"HiScore"=dword:' "$settings" || fail "no high score stored"
echo "Exit: exit code 0; settings: $(grep -c = "$settings") values"
