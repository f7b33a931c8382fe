#!/usr/bin/env bash
# The real program in a real X window: it opens "Nibblestar" with an
# 800 x 600 client area, a second start exits 0 and leaves one window, and
# Esc closes it with exit code 0. Exits 77 (skipped) without Xvfb or xdotool.
set -u
program=${1:?usage: window_e2e.sh <nibblestar> [display]}
display=${2:-:91}

for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xvfb=""
first=""
cleanup() {
  [[ -n "$first" ]] && kill "$first" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

# A display of our own: the number asked for when it is free, else the
# first free one (other test runs may hold it).
if [[ -e "/tmp/.X${display#:}-lock" ]]; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
else
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  echo "${display#:}" >"$work/display"
fi
xvfb=$!
for _ in $(seq 300); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
for _ in $(seq 300); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -root >/dev/null 2>&1 || { cat "$work/xvfb.log"; fail "Xvfb did not start on $DISPLAY"; }
echo "display $DISPLAY"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy

windows() { xdotool search --name '^Nibblestar$' 2>/dev/null; }
wait_for_windows() {  # count, then up to 10 s
  for _ in $(seq 100); do
    [[ $(windows | wc -l) -eq $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

"$program" &
first=$!
wait_for_windows 1 || fail "no window titled Nibblestar"
window=$(windows)
read -r width height < <(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[[ "$width" == 800 && "$height" == 600 ]] || fail "client area is ${width} x ${height}"
echo "window $window: ${width} x ${height}"

timeout 10 "$program"
second=$?
[[ $second -eq 0 ]] || fail "the second start exited with $second"
sleep 0.5
[[ $(windows | wc -l) -eq 1 ]] || fail "$(windows | wc -l) windows after the second start"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
echo "second start: exit 0, one window"

[[ -n "${E2E_SCREENSHOT:-}" ]] && import -window root "$E2E_SCREENSHOT"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Escape
for _ in $(seq 100); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first" 2>/dev/null && fail "Esc did not close the program"
wait "$first"
code=$?
first=""
[[ $code -eq 0 ]] || fail "exit code $code after Esc"
[[ $(windows | wc -l) -eq 0 ]] || fail "a window is left after Esc"
echo "Esc: closed with exit code 0"
