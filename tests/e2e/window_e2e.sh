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
  # Wait for the server to be gone: one still closing down removes the
  # socket of the next server on its number.
  [[ -n "$xvfb" ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

# A display of our own: the number asked for when it is free, else one of
# 191..199 (far from the numbers other test runs pick). A number can be lost
# to an X server starting at the same moment; then the next one is tried.
start_xvfb() {  # display
  # -noreset: by default the server resets whenever its last client leaves,
  # and drops whoever connects during the reset.
  Xvfb "$1" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=$1
  for _ in $(seq 300); do
    kill -0 "$xvfb" 2>/dev/null || return 1
    if xwininfo -root >/dev/null 2>&1; then
      # Answering is not enough: a server that lost the race for the
      # number dies while the winner answers.
      sleep 0.3
      kill -0 "$xvfb" 2>/dev/null
      return
    fi
    sleep 0.1
  done
  return 1
}
started=""
for number in "${display#:}" $(seq 191 199); do
  # Taken: a lock file here, or a server answering (one in another /tmp
  # shares the socket's abstract name).
  [[ -e "/tmp/.X${number}-lock" ]] && continue
  DISPLAY=:$number xwininfo -root >/dev/null 2>&1 && continue
  start_xvfb ":$number" && { started=1; break; }
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=""
done
[[ -n "$started" ]] || { cat "$work/xvfb.log" 2>/dev/null; fail "Xvfb did not start"; }
echo "display $DISPLAY"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=x11  # never a silent fall-back to a driver without a window
export SDL_AUDIODRIVER=dummy

windows() { xdotool search --name '^Nibblestar$' 2>/dev/null; }
wait_for_windows() {  # count, then up to 10 s
  for _ in $(seq 100); do
    [[ $(windows | wc -l) -eq $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

"$program" >"$work/first.log" 2>&1 &
first=$!
if ! wait_for_windows 1; then
  state="still running"
  kill -0 "$first" 2>/dev/null || { wait "$first"; state="ended with $?"; first=""; }
  fail "$(windows | wc -l) windows titled Nibblestar; the program $state; $(cat "$work/first.log")"
fi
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

timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Escape
for _ in $(seq 100); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first" 2>/dev/null && fail "Esc did not close the program"
wait "$first"
code=$?
first=""
[[ $code -eq 0 ]] || fail "exit code $code after Esc"
[[ $(windows | wc -l) -eq 0 ]] || fail "a window is left after Esc"
echo "Esc: closed with exit code 0"
