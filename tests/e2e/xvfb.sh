# An X server of our own for the end-to-end scripts. Source it, then
#   start_own_xvfb <display> <first> <last> <log> [Xvfb options...]
# starts Xvfb on the display asked for when it is free, else on the first
# free one of first..last, and exports DISPLAY; stop_own_xvfb ends it and
# waits until it is gone. Needs Xvfb and xwininfo.
#
# E2E_DISPLAYS="first last", when set, replaces the numbers asked for: a
# run that has been given its own range of displays stays inside it.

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
