#!/usr/bin/env bash
# A game controller in a real X window: the whole program with SDL's virtual
# controller (padplay). A skips the logo; the left stick moves the pointer;
# A chooses Play under the pointer; in the game Back gives up through the
# keyboard device; a controller plugged in anew in the menu lights Exit with
# the pad and chooses it with A, and the program ends with 0. Which screen shows is told from the window's picture. Exits 77
# (skipped) without Xvfb, xdotool or ImageMagick.
set -u
padplay=${1:?usage: pad_e2e.sh <padplay> [display]}
display=${2:-:146}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo import convert

game=""
clean_up() {
  exec 3>&- 2>/dev/null
  [[ -n "$game" ]] && kill "$game" 2>/dev/null
}
make_work
fail() { echo "FAILED: $*"; [[ -f $work/shot.png ]] && [[ -n ${E2E_SCREENSHOT:-} ]] && cp "$work/shot.png" "$E2E_SCREENSHOT"; exit 1; }

start_own_xvfb "$display" 147 149 "$work/xvfb.log" || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
mkdir -m 700 "$XDG_RUNTIME_DIR"

mkfifo "$work/pad"
"$padplay" <"$work/pad" >"$work/pad.out" 2>&1 &
game=$!
exec 3>"$work/pad"
pad() { echo "$*" >&3; }
press() { pad button "$1" 1; sleep 0.2; pad button "$1" 0; }  # held over several frames, as a thumb does

window=$(find_window Nibblestar "$game") || fail "no window: $(cat "$work/pad.out")"

screen() { shown_screen "$window" "$work/shot.png"; }
wait_for() {  # screen, for some 20 s
  local now=""
  for _ in $(seq 20); do
    now=$(screen)
    [[ $now == "$1" ]] && return 0
    sleep 0.2
  done
  fail "waited for the $1, the window shows: $now"
}
# Puts the real mouse at a point of the 800 x 600 picture, which fills the
# window (full screen or not, whatever it is now).
mouse_to() {
  local width height
  read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  xdotool mousemove --window "$window" $(($1 * width / 800)) $(($2 * height / 600))
}
pointer() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }

pad plug
for _ in $(seq 50); do grep -q plugged "$work/pad.out" && break; sleep 0.1; done
grep -q '^plugged' "$work/pad.out" || fail "the virtual controller did not plug in: $(cat "$work/pad.out")"

# A skips the logo (it is Enter, and the logo goes on at Enter): pressed
# once the logo's picture has begun to fade in on the white, so the logo
# scene is surely running (a slow or emulated machine takes seconds to get
# there).
for _ in $(seq 100); do
  [[ $(screen) == logo && $(convert "$work/shot.png" -format "%[fx:minima<0.8]" info:) == 1 ]] && break
  sleep 0.1
done
press a
wait_for menu
echo "logo: A went on to the menu"

mouse_to 400 300
sleep 0.3
read -r x0 y0 < <(pointer)
pad axis leftx 20000
pad axis lefty 20000
sleep 0.4
pad axis leftx 0
pad axis lefty 0
sleep 0.3
read -r x1 y1 < <(pointer)
((x1 > x0 + 20 && y1 > y0 + 20)) || fail "the stick leaning right and down moved the pointer from $x0,$y0 to $x1,$y1"
echo "menu: the stick moved the pointer from $x0,$y0 to $x1,$y1"

mouse_to 150 296  # on "Play"
sleep 0.3
press a
wait_for game
echo "menu: A chose Play under the pointer"

# Back is Backspace on the keyboard device: the game is given up, and after
# its last fade the menu is back.
sleep 1
press back
wait_for menu
echo "game: Back gave the game up"

pad unplug
for _ in $(seq 50); do grep -q unplugged "$work/pad.out" && break; sleep 0.1; done
pad plug
for _ in $(seq 50); do [[ $(grep -c '^plugged' "$work/pad.out") -ge 2 ]] && break; sleep 0.1; done
# The pointer is still on Play: up from it round to Exit, and A chooses it.
press dpup
press a
wait_end "$game" || fail "the pad's up and A did not choose Exit (a controller plugged in anew)"
wait "$game"
code=$?
game=""
[[ $code -eq 0 ]] || fail "exit code $code"
echo "menu: a controller plugged in anew lit Exit with the pad and chose it with A; exit code 0"
