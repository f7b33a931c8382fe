#!/usr/bin/env bash
# The real program in a real X window: stored as windowed, it opens
# "Nibblestar" with an 800 x 600 client area showing the logo's white first
# picture, a second start exits
# 0 and leaves one window, and Esc closes it with exit code 0. Exits 77 (skipped) without Xvfb or xdotool.
set -u
program=${1:?usage: window_e2e.sh <nibblestar> [display]}
display=${2:-:91}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo

first=""
clean_up() { [[ -n "$first" ]] && kill "$first" 2>/dev/null; }
make_work

# A display of our own: the number asked for when it is free, else one of
# 191..199 (far from the numbers other test runs pick). A black root, so a
# window that nobody paints shows black.
start_own_xvfb "$display" 191 199 "$work/xvfb.log" -br || fail "Xvfb did not start"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
windowed_settings "$XDG_CONFIG_HOME"
export SDL_VIDEODRIVER=x11  # never a silent fall-back to a driver without a window
export SDL_AUDIODRIVER=dummy

windows() { xdotool search --name '^Nibblestar$' 2>/dev/null; }

"$program" >"$work/first.log" 2>&1 &
first=$!
if ! window=$(find_window Nibblestar "$first"); then
  state="still running"
  kill -0 "$first" 2>/dev/null || { wait "$first"; state="ended with $?"; first=""; }
  fail "$(windows | wc -l) windows titled Nibblestar; the program $state; $(cat "$work/first.log")"
fi
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[[ "$width" == 800 && "$height" == 600 ]] || fail "client area is ${width} x ${height}"
echo "window $window: ${width} x ${height}"

# The logo's first two seconds are white, before the picture fades in: the
# whole client area is white, 254 or 255 in every channel (checked where ImageMagick is there to read it).
if command -v import >/dev/null && command -v convert >/dev/null; then
  white=""
  for _ in $(seq 15); do
    import -window "$window" "$work/first.png" 2>/dev/null &&
      [[ $(convert "$work/first.png" -format "%wx%h %[fx:minima > 0.98]" info:) == "800x600 1" ]] &&
      { white=1; break; }
    sleep 0.1
  done
  [[ -n "$white" ]] || fail "the window is not all white: $(convert "$work/first.png" -format "%wx%h, darkest %[fx:minima]" info: 2>&1)"
  echo "window picture: 800 x 600, all white"
fi

timeout 10 "$program"
second=$?
[[ $second -eq 0 ]] || fail "the second start exited with $second"
sleep 0.5
[[ $(windows | wc -l) -eq 1 ]] || fail "$(windows | wc -l) windows after the second start"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
echo "second start: exit 0, one window"

[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

# Esc in the logo goes to the menu; Esc in the menu closes the program.
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Escape
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "Esc in the logo closed the program"
xdotool key --window "$window" Escape
wait_end "$first" || fail "Esc did not close the program"
wait "$first"
code=$?
first=""
[[ $code -eq 0 ]] || fail "exit code $code after Esc"
[[ $(windows | wc -l) -eq 0 ]] || fail "a window is left after Esc"
echo "Esc: closed with exit code 0"
