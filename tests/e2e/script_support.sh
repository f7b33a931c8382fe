# What the end-to-end scripts share. Source it, then
#   need_tools tool...  exits 77 ("skipped: tool is missing") unless every
#                       tool named is on the PATH; missing_tool tool... prints
#                       the first one that is not, and is false when none is;
#   make_work           makes $work, a fresh temporary folder, and the clean-up
#                       at exit: the script's own function clean_up when it
#                       has one, then stop_own_xvfb, then the folder goes;
#   fail message...     says "FAILED: message" and exits 1 (a script with
#                       more to say defines its own after sourcing this);
#   find_window title [pid [seconds]]
#                       waits for the one window of that whole title and
#                       prints its id (see below);
#   wait_end pid [seconds]
#                       waits (10 s unless told) for the process to end, and
#                       is false when it still runs then;
#   windowed_settings config
#                       writes config/nibblestar/settings.reg asking for a
#                       window (config is what XDG_CONFIG_HOME names);
#   shown_screen window png
#                       prints which screen the window shows (logo, menu,
#                       game or black; none when it cannot be taken), from
#                       a screenshot kept in png (needs ImageMagick);
#   start_own_xvfb <display> <first> <last> <log> [Xvfb options...]
# starts Xvfb on the display asked for when it is free, else on the first
# free one of first..last, and exports DISPLAY; stop_own_xvfb ends it and
# waits until it is gone. Needs Xvfb and xwininfo, and find_window xdotool.
#
# E2E_DISPLAYS="first last", when set, replaces the numbers asked for: a
# run that has been given its own range of displays stays inside it.

missing_tool() {  # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
  done
  return 1
}

need_tools() {  # tool...
  local tool
  if tool=$(missing_tool "$@"); then
    echo "skipped: $tool is missing"
    exit 77
  fi
}

fail() { echo "FAILED: $*"; exit 1; }

make_work() {
  work=$(mktemp -d)
  trap remove_work EXIT
}

remove_work() {
  if declare -F clean_up >/dev/null; then clean_up; fi
  stop_own_xvfb
  rm -rf "$work"
}

# Waits (10 s unless told) until exactly one window has the title, matched
# whole, and prints its id. False when it does not come to one window in
# that time, or, with a pid, as soon as that process has ended.
find_window() {  # title [pid [seconds]]
  local title=$1 pid=${2:-} seconds=${3:-10} found
  for _ in $(seq $((seconds * 10))); do
    found=$(xdotool search --name "^$title\$" 2>/dev/null)
    if [[ -n $found && $found != *$'\n'* ]]; then
      echo "$found"
      return 0
    fi
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

wait_end() {  # pid [seconds]
  local pid=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}

windowed_settings() {  # config folder
  mkdir -p "$1/nibblestar"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tolvane\\Nibblestar]\n"WindowedMode"=dword:00000001\n' \
    >"$1/nibblestar/settings.reg"
}

# From the window's picture shrunk to 80 x 60 grey levels: the logo is
# white all over, the menu has its light panel on teal water, the game is
# the dark pond floor.
shown_screen() {  # window png
  import -window "$1" "$2" 2>/dev/null || { echo none; return; }
  convert "$2" -resize '80x60!' -colorspace Gray -depth 8 gray:- | od -An -v -tu1 -w80 |
    awk 'function mean(x0, y0, x1, y1,   x, y, sum) {
           for (y = y0; y < y1; ++y) for (x = x0; x < x1; ++x) sum += level[y, x]
           return sum / ((x1 - x0) * (y1 - y0)) / 255 }
         { for (x = 1; x <= NF; ++x) { level[NR - 1, x - 1] = $x; all += $x } }
         END {
           panel = mean(56, 33, 74, 50); water = mean(2, 24, 6, 30)
           if (all / (80 * 60 * 255) < 0.05) print "black"
           else if (panel < 0.6) print "game"
           else if (water > 0.8) print "logo"
           else print "menu" }'
}

own_xvfb=""

# Taken: a lock file here, or a server answering (one in another /tmp shares
# the socket's abstract name). An answering server is never ours to use.
xvfb_number_taken() {  # number
  [[ -e "/tmp/.X$1-lock" ]] && return 0
  DISPLAY=:$1 xwininfo -root >/dev/null 2>&1
}

xvfb_try() {  # number log [options...]
  local number=$1 log=$2
  shift 2
  # -noreset: by default the server resets whenever its last client leaves,
  # and drops whoever connects during the reset.
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset "$@" >"$log" 2>&1 &
  own_xvfb=$!
  for _ in $(seq 300); do
    kill -0 "$own_xvfb" 2>/dev/null || return 1
    if DISPLAY=:$number xwininfo -root >/dev/null 2>&1; then
      # Answering is not enough: a server that lost the race for the
      # number dies while the winner answers.
      sleep 0.3
      kill -0 "$own_xvfb" 2>/dev/null
      return
    fi
    sleep 0.1
  done
  return 1
}

start_own_xvfb() {  # display first last log [options...]
  local display=$1 first=$2 last=$3 log=$4 number
  shift 4
  local numbers
  numbers=("${display#:}" $(seq "$first" "$last"))
  if [[ -n "${E2E_DISPLAYS:-}" ]]; then
    # Each script starts at its own place in the range (from the number it
    # asked for), so scripts run side by side do not race for one number.
    read -r first last <<<"$E2E_DISPLAYS"
    local width=$((last - first + 1)) start
    start=$((first + ${display#:} % width))
    numbers=($(seq "$start" "$last") $(seq "$first" $((start - 1))))
    display=:$start
  fi
  for number in "${numbers[@]}"; do
    if xvfb_number_taken "$number"; then
      echo "display :$number is taken"
      continue
    fi
    if xvfb_try "$number" "$log" "$@"; then
      export DISPLAY=:$number
      echo "display $DISPLAY"
      return 0
    fi
    stop_own_xvfb
  done
  cat "$log" 2>/dev/null
  echo "no free display among $display and :$first..:$last"
  return 1
}

# Waits for the server to be gone: one still closing down removes the socket
# of the next server on its number.
stop_own_xvfb() {
  [[ -n "$own_xvfb" ]] || return 0
  kill "$own_xvfb" 2>/dev/null
  wait "$own_xvfb" 2>/dev/null
  own_xvfb=""
}
