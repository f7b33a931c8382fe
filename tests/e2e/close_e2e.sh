#!/usr/bin/env bash
# How the real program ends when it is not closed from its window, a table of
# cases, each run on an X server of its own:
#   - SIGHUP, SIGTERM and SIGINT in the logo, the menu, the settings screen,
#     a game and the tutorial: it closes as Exit does, within 2 s, exit code
#     0, with the window's size (changed just before) stored in the front
#     end's scenes and the high score stored in a game;
#   - the X server killed in each of those scenes: it ends within 2 s with
#     exit code 1, no crash, one line on standard error, and the same stored;
#   - started with SIGHUP ignored (nohup), it stays ignored;
#   - SIGTERM during start-up, at several moments and while start-up is stuck
#     (an X server that never answers, a settings file that is a FIFO): it
#     ends within 3 s, by exit code 0 or by the signal, never hanging.
# Exits 77 (skipped) without Xvfb, xdotool or xwininfo.
set -u
program=${1:?usage: close_e2e.sh <nibblestar> [display]}
display=${2:-:95}

source "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo

pid=""
listener=""
clean_up() {
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
  [[ -n "$listener" ]] && kill "$listener" 2>/dev/null
}
make_work
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

failures=0
report() {  # case outcome...
  local name=$1
  shift
  printf '%-22s %s\n' "$name" "$*"
}
bad() {  # case reason
  report "$1" "FAILED: $2"
  failures=$((failures + 1))
}

# A fresh user for each case: its own settings (a window of 800 x 600) and
# runtime folder.
fresh_user() {  # case
  export XDG_CONFIG_HOME=$work/$1/config XDG_RUNTIME_DIR=$work/$1/runtime
  mkdir -p "$XDG_CONFIG_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  windowed_settings "$XDG_CONFIG_HOME"
  settings=$XDG_CONFIG_HOME/nibblestar/settings.reg
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# Waits up to `ms` for the program to end: false when it still runs, else
# ended_ms is how long it took and ended_code its exit code.
await_end() {  # ms
  local start limit
  start=$(now_ms)
  limit=$((start + $1))
  while kill -0 "$pid" 2>/dev/null; do
    [[ $(now_ms) -le $limit ]] || return 1
    sleep 0.02
  done
  wait "$pid"
  ended_code=$?
  ended_ms=$(($(now_ms) - start))
  pid=""
}

click() {  # x y, in a window of 800 x 600
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# Brings the program to a scene.
go_to() {  # scene
  sleep 0.5
  [[ $1 == logo ]] && return
  click 400 300  # the logo gives way to the menu
  case $1 in
    settings) click 150 455; sleep 1.2 ;;
    play) click 150 295; sleep 2 ;;
    tutorial) click 150 375; sleep 2 ;;
  esac
}

# One case of a scene: the program started, brought to the scene, its window
# made 700 x 500, then `how` (a signal name, or "display" for the X server
# killed).
scene_case() {  # scene how
  local scene=$1 how=$2 name="$2 in $1"
  fresh_user "$scene-$how"
  start_own_xvfb "$display" 161 169 "$work/xvfb.log" >/dev/null || { bad "$name" "Xvfb did not start"; return; }
  # As from a terminal: a job in the background of a script would start
  # with SIGINT ignored.
  env --default-signal=INT "$program" >"$work/$scene-$how/log" 2>&1 &
  pid=$!
  if ! window=$(find_window Nibblestar "$pid"); then
    bad "$name" "no window: $(cat "$work/$scene-$how/log")"
    clean_up; pid=""; stop_own_xvfb
    return
  fi
  go_to "$scene"
  xdotool windowsize "$window" 700 500
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { bad "$name" "ended on its way to the scene"; stop_own_xvfb; return; }
  local ended=1
  if [[ $how == display ]]; then
    stop_own_xvfb
    await_end 2000 || ended=""
  else
    kill "-$how" "$pid"
    await_end 2000 || ended=""
    stop_own_xvfb
  fi
  local log=$work/$scene-$how/log
  if [[ -z $ended ]]; then
    bad "$name" "still running 2 s after; $(head -c 300 "$log")"
    clean_up; pid=""
    return
  fi
  local ms=$ended_ms code=$ended_code want=0
  [[ $how == display ]] && want=1
  [[ $code -eq $want ]] || { bad "$name" "exit code $code, not $want; $(head -c 300 "$log")"; return; }
  local stored="window size stored"
  case $scene in
    play)
      # Only the end of a game stores the high score.
      grep -q '"HiScore"=dword:' "$settings" ||
        { bad "$name" "the high score was not stored: $(tr '\n' ' ' <"$settings")"; return; }
      stored="high score stored" ;;
    tutorial) stored="" ;;
    *)
      grep -q '"WindowWidth"=dword:000002bc' "$settings" && grep -q '"WindowHeight"=dword:000001f4' "$settings" ||
        { bad "$name" "the window size 700 x 500 was not stored: $(tr '\n' ' ' <"$settings")"; return; } ;;
  esac
  if [[ $how == display ]]; then
    [[ $(grep -c "connection to the display was lost" "$log") -eq 1 ]] ||
      { bad "$name" "no one line about the lost display: $(head -c 300 "$log")"; return; }
  fi
  report "$name" "ended in $ms ms, exit code $code${stored:+, $stored}"
}

# One case of start-up: SIGTERM `delay` seconds after the start, with the
# display and the settings file as set up by the caller (or to the program
# already started as $pid).
start_case() {  # name delay
  local name=$1 delay=$2
  if [[ -z $pid ]]; then
    "$program" >"$work/$name.log" 2>&1 &
    pid=$!
  fi
  sleep "$delay"
  kill -TERM "$pid" 2>/dev/null
  if ! await_end 3000; then
    bad "$name" "still running 3 s after SIGTERM; $(head -c 300 "$work/$name.log")"
    clean_up; pid=""
    return
  fi
  local ms=$ended_ms code=$ended_code
  [[ $code -eq 0 || $code -eq 143 ]] || { bad "$name" "exit code $code; $(head -c 300 "$work/$name.log")"; return; }
  report "$name" "ended in $ms ms after SIGTERM, exit code $code"
}

for scene in logo menu settings play tutorial; do
  for how in HUP display; do
    scene_case "$scene" "$how"
  done
done
for scene in menu play; do
  for how in TERM INT; do
    scene_case "$scene" "$how"
  done
done

start_own_xvfb "$display" 161 169 "$work/xvfb.log" >/dev/null || fail "Xvfb did not start"

# Started with SIGHUP ignored (nohup), the program keeps it ignored.
fresh_user nohup
nohup "$program" >"$work/nohup.log" 2>&1 &
pid=$!
if find_window Nibblestar "$pid" >/dev/null; then
  kill -HUP "$pid"
  sleep 0.5
  if kill -0 "$pid" 2>/dev/null; then
    start_case "HUP ignored (nohup)" 0
  else
    bad "HUP ignored (nohup)" "SIGHUP ended a program that was started with it ignored"
  fi
else
  bad "HUP ignored (nohup)" "no window: $(cat "$work/nohup.log")"
fi

for delay in 0.05 0.2 0.5; do
  fresh_user "start-$delay"
  start_case "TERM at ${delay} s" "$delay"
done

fresh_user start-fifo
rm -f "$settings"
mkfifo "$settings"
start_case "TERM, settings a FIFO" 1

# A display whose server takes the connection and never answers.
if command -v python3 >/dev/null; then
  fresh_user start-silent
  python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
print(s.getsockname()[1], flush=True)
held = []
while True:
    held.append(s.accept()[0])
' >"$work/listener.port" &
  listener=$!
  for _ in $(seq 50); do [[ -s $work/listener.port ]] && break; sleep 0.1; done
  port=$(cat "$work/listener.port")
  DISPLAY=127.0.0.1:$((port - 6000)) start_case "TERM, silent X server" 1
  kill "$listener" 2>/dev/null
  listener=""
fi

[[ $failures -eq 0 ]] || fail "$failures cases"
echo "all cases passed"
